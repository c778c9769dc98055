// The main form: the one window of the game with every control, its two timers and
// the wave mixer. It implements GameWindow over its widgets and forwards every event
// to the rules in Game, at a boundary that turns a file error into the error box.
//
// The reveal holds the game still: while ShowText runs, clicks and keys wait and are
// handled after it in order, the game's own timer ticks are skipped (the next tick
// comes soon enough), and a close request waits until the action is over.
#pragma once
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/sound/WaveMix.h"
#include "game/Clock.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/GameWindow.h"
#include "game/Random.h"

class QAbstractButton;
class QPushButton;

namespace zabel::app {

class EntryBox;
class Gauge;
class NameEdit;
class PictureImage;
class TextLabel;

class TForm1 : public QWidget, public GameWindow {
  Q_OBJECT

 public:
  // `gameDir` holds dat/ and cg/. Without a clock the form waits in its own event
  // loop; without a seed the generator is seeded from the clock. FormCreate runs
  // here, before the window is shown.
  explicit TForm1(std::filesystem::path gameDir, Clock* clock = nullptr,
                  std::optional<uint64_t> seed = std::nullopt, QWidget* parent = nullptr);
  // FormDestroy: frees the sound opened last.
  ~TForm1() override;

  // --- GameWindow ---
  void ShowText(const std::string& text) override;
  void PlayWave(const std::string& file) override;
  void LoadPicture(const std::string& file) override;
  void LoadTitlePicture(const std::string& file) override;
  void SetPictureStretch(bool on) override;
  void PaintTitleFrame(int r) override;
  void PaintBlackFrame() override;
  void SetMessageColour(uint32_t colour) override;
  void SetCaption(Ctl label, const std::string& text) override;
  std::string Caption(Ctl label) const override;
  void SetGaugeMax(Ctl gauge, int32_t max) override;
  void SetGaugeProgress(Ctl gauge, int32_t progress) override;
  void SetGaugeColours(Ctl gauge, uint32_t bar, uint32_t back) override;
  void SetEnabled(Ctl control, bool enabled) override;
  void SetVisible(Ctl control, bool visible) override;
  void PlaceEntryBox() override;
  void SetTimerEnabled(Timer timer, bool enabled) override;
  bool TimerEnabled(Timer timer) const override;
  Answer AskYesNo(const std::string& question) override;
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& message) override;
  std::string EntryText() const override;

  // --- the controls, by their form names ---
  QWidget* Control(Ctl c) const;
  TextLabel* Label(Ctl c) const;        // nullptr when c is no label
  Gauge* GaugeOf(Ctl c) const;          // nullptr when c is no gauge
  PictureImage* Image(Ctl c) const;     // cg or bak
  QPushButton* Button(Ctl c) const;     // nullptr when c is no button
  NameEdit* Edit() const { return entry_l_; }
  QTimer* TimerOf(Timer t) { return t == Timer::Timer2 ? &timer2_ : &timer3_; }

  GameState& state() { return state_; }
  Game& game() { return game_; }
  bool Revealing() const { return revealDepth_ > 0; }

  // The handle of the sound opened last (no handle: 0).
  WaveMix::Handle wave = WaveMix::kNoHandle;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildControls();
  // Runs one handler of the rules at the boundary: a file error shows the error box.
  // During a reveal the handler waits in line instead (its button is checked again
  // when its turn comes).
  void Run(QAbstractButton* from, const std::function<void()>& handler);
  // A timer tick: skipped while a reveal runs.
  void Tick(const std::function<void()>& handler);
  void Guarded(const std::function<void()>& handler);
  void ScheduleDrain();
  void DrainPending();

  std::filesystem::path gameDir_;
  std::unique_ptr<Clock> ownClock_;
  Clock* clock_;
  GameState state_;
  SeededRandom random_{0};
  WaveMix mix_;
  Game game_;
  QTimer timer2_;
  QTimer timer3_;

  struct Pending {
    QPointer<QAbstractButton> from;
    std::function<void()> handler;
  };
  std::deque<Pending> pending_;
  int revealDepth_ = 0;
  int handlerDepth_ = 0;
  bool closePending_ = false;
  bool drainScheduled_ = false;

  TextLabel* moji_l_ = nullptr;
  TextLabel* state_l_ = nullptr;
  PictureImage* cg_ = nullptr;
  TextLabel* stage_l_ = nullptr;
  TextLabel* score_l_ = nullptr;
  TextLabel* hi_l_ = nullptr;
  Gauge* score_ll_ = nullptr;
  TextLabel* time_l_ = nullptr;
  Gauge* hp_l_ = nullptr;
  Gauge* mp_l_ = nullptr;
  PictureImage* bak_ = nullptr;
  QPushButton* bouken_b_ = nullptr;
  QPushButton* re_ = nullptr;
  QPushButton* magic_b_ = nullptr;
  EntryBox* entry_box_ = nullptr;
  QPushButton* tokkun_b_ = nullptr;
  QPushButton* shop_b_ = nullptr;
  QPushButton* BitBtn1_ = nullptr;
  TextLabel* Label10_ = nullptr;
  TextLabel* Label12_ = nullptr;
  NameEdit* entry_l_ = nullptr;
  TextLabel* Label1_ = nullptr;
  QPushButton* Button3_ = nullptr;
  QPushButton* Button2_ = nullptr;
  TextLabel* Label13_ = nullptr;
};

// The window caption.
QString FormCaption();
// The start texts of moji_l and state_l, code page 932.
std::string IntroText();
std::string TeaserText();

}  // namespace zabel::app
