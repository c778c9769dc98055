// The main form: the one window of the game. It holds the menu bar and below it the
// game area (every control of the layout table), the two timers and the wave mixer,
// implements GameWindow over the controls (FormWindow.cpp), takes its folder's lock
// and runs the close (FolderLockAndClose.cpp), and hands every click,
// tick and close request to the session (session/Session.h), which decides when they
// reach the rules and passes the rules' orders back. Around the game it keeps the message log, the history of runs, the
// settings and the windows of the menu (records, log, help); none of them changes the
// game area.
//
// The reveal holds the game still: while ShowText runs, clicks and keys wait and are
// handled after it in order and the game's own timer ticks are skipped. A close
// request ends a running reveal at once and runs as soon as the action is over.
#pragma once
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "desktop/form/FormLayout.h"
#include "desktop/base/Placement.h"
#include "desktop/extras/Settings.h"
#include "desktop/sound/WaveMix.h"
#include "game/Clock.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/GameWindow.h"
#include "game/Random.h"
#include "game/RunEnd.h"
#include "records/FolderLock.h"
#include "records/RunHistory.h"
#include "session/Session.h"

class QLabel;
class QMenuBar;
class QPushButton;

namespace zabel::app {

class EventLoopClock;
class GameMenu;
class Gauge;
class HelpWindow;
class MessageLogModel;
class MessageLogWindow;
class RecordsWindow;
class RunningGameServer;
class SidePlacer;
class ModalCloseFilter;
class NameEdit;
class PictureImage;
class TextLabel;

class TForm1 : public QWidget, public GameWindow {
  Q_OBJECT

 public:
  // `gameDir` holds dat/ and cg/. Without a clock the form waits in its own event
  // loop; without a seed the generator is seeded from the clock. the rules' start runs
  // here, before the window is shown.
  //
  // The form first takes the game folder's lock. When another game already runs on
  // the folder, it reads and writes nothing: showing it asks the running game to bring
  // its window forward and ends the application's event loop with exit code 0 once it
  // did; when the running game cannot be reached, it shows one box that says so
  // instead, and then ends the event loop with exit code 1. The game holding the lock
  // answers those requests (RunningGame.h).
  explicit TForm1(std::filesystem::path gameDir, Clock* clock = nullptr,
                  std::optional<uint64_t> seed = std::nullopt, QWidget* parent = nullptr);
  // The data read from `folders.data`, the player's files kept in its other folders.
  explicit TForm1(GameFolders folders, Clock* clock = nullptr, std::optional<uint64_t> seed = std::nullopt,
                  QWidget* parent = nullptr);
  // On the way out: frees the sound opened last.
  ~TForm1() override;

  // --- GameWindow (FormWindow.cpp) ---
  void ShowText(const std::string& text) override;
  void PlayWave(const std::string& file) override;
  void LoadPicture(const std::string& file) override;
  void LoadTitlePicture(const std::string& file) override;
  void SetPictureStretch(bool on) override;
  void PaintTitleFrame(int r) override;
  void PaintBlackFrame() override;
  void SetMessageColour(uint32_t colour) override;
  void SetCaption(Ctl label, const std::string& text) override;
  void SetGaugeMax(Ctl gauge, int32_t max) override;
  void SetGaugeProgress(Ctl gauge, int32_t progress) override;
  void SetGaugeColours(Ctl gauge, uint32_t bar, uint32_t back) override;
  void SetEnabled(Ctl control, bool enabled) override;
  void SetVisible(Ctl control, bool visible) override;
  void PlaceEntryBox() override;
  void SetTimerEnabled(Timer timer, bool enabled) override;
  Answer AskYesNo(const std::string& question) override;
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& message) override;
  std::string EntryText() const override;

  // --- the controls, by their form names ---
  // The game area: the 454 x 349 widget below the menu bar that holds every control;
  // what stands around the game lies outside it.
  QWidget* GameArea() const { return area_; }
  QMenuBar* MenuBar() const { return menuBar_; }
  GameMenu* Menu() const { return menu_; }
  QWidget* Control(Ctl c) const { return controls_[static_cast<size_t>(c)]; }
  TextLabel* Label(Ctl c) const;        // nullptr when c is no label
  Gauge* GaugeOf(Ctl c) const;          // nullptr when c is no gauge
  PictureImage* Image(Ctl c) const;     // cg or bak
  QPushButton* Button(Ctl c) const;     // nullptr when c is no button
  NameEdit* Edit() const;
  QTimer* TimerOf(Timer t) { return t == Timer::Timer2 ? &timer2_ : &timer3_; }

  Session& session() { return session_; }
  GameState& state() { return session_.state(); }
  Game& game() { return session_.game(); }
  HandlerGate& gate() { return session_.gate(); }
  bool Revealing() const { return session_.Revealing(); }
  // The rules' window: the orders through the session, which keeps what they leave.
  GameWindow& Orders() { return session_.Orders(); }
  // Another game runs on this folder: this one does not play.
  bool AnotherGameRuns() const { return lock_ && lock_->heldElsewhere(); }
  // This game answers a second start on its folder by coming forward.
  bool AnswersSecondStarts() const;

  // --- around the game ---
  // The zoom this start runs at, against the saved one: the zoom menu says when the
  // saved one did not fit the screen.
  void NoteStartZoom(const StartZoom& zoom);
  MessageLogModel& Log() const { return *log_; }
  MessageLogWindow* LogWindow() const { return logWindow_; }
  HelpWindow* Help() const { return helpWindow_; }
  RecordsWindow* Records() const { return recordsWindow_; }
  const RunHistory& History() const { return session_.History(); }
  const SettingsValues& Settings() const { return settings_; }

  // The handle of the sound opened last (no handle: 0).
  WaveMix::Handle wave = WaveMix::kNoHandle;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void setVisible(bool visible) override;
  bool event(QEvent* e) override;

 private:
  // --- the folder and the close (FolderLockAndClose.cpp) ---
  // Takes the folder's lock and answers second starts while it is held; false when
  // another game holds it.
  bool TakeFolder();
  // The player's folders that could not be made, a lock that could not be taken: one
  // box each at the start.
  void SayFolderProblems();
  // The close: the session's close, and when it fails the box that offers to try again
  // or to close without saving. True when the window may close.
  bool TryClose();
  // A second start asked for the window: shown, restored, raised and activated.
  void BringForward();
  // Places the window where it was last closed, kept on the screen, or when that
  // place is unknown or on no screen, with its whole frame centred on the screen.
  void Place();
  // Keeps the window's place and size, in the screen's pixels, for the next start.
  void RememberPlace();
  // Gives `w` the focus with its ring drawn, as after a Tab.
  void FocusWithRing(QWidget* w);
  // After a box of the game closed: the focus it returned to shows its ring.
  void RingAfterBox();
  // While the training button covers the shop, the shop is out of the focus chain.
  void CoverShop(bool covered);
  // The menu bar, its windows and the Enter of the new-record box.
  void BuildMenu();
  // After the outermost handler of the form returned (never inside one, as in a tick
  // during a question): tells the run watch, and feeds the log and the history.
  void AfterHandlers();
  // What the run watch saw, around the game: the log, the history's problem box, an
  // open records window.
  void Report(const Session::After& after);
  void ShowRecordsWindow();
  // Shows one of the menu's windows, placed beside the game window the first time.
  void ShowBeside(QWidget* w);
  // Saves the settings; a failure shows one box per session, unless `quietly` (the close).
  void SaveSettingsNow(bool quietly = false);
  // Whether the whole window, frame and all, fits its screen at zoom n.
  bool ZoomFits(int n) const;

  GameFolders folders_;
  std::filesystem::path gameDir_;  // the data: dat/ and cg/
  std::unique_ptr<FolderLock> lock_;  // held while the form lives: one game per folder
  RunningGameServer* runningGame_ = nullptr;  // while the lock is held
  bool askedForward_ = false;  // a second game: the running one was asked for its window
  std::unique_ptr<EventLoopClock> ownClock_;
  Clock* clock_;
  SeededRandom random_{0};       // the run's draws, seeded at each restart
  SeededRandom clockRandom_{0};  // the title's frames and the score label's flicker
  uint64_t seedBase_ = 0;        // the seeds of the runs the player does not seed count from it
  WaveMix mix_;
  Session session_;
  QTimer timer2_;
  QTimer timer3_;
  QWidget* area_ = nullptr;
  std::array<QWidget*, kControlCount> controls_{};
  // Where Place() put the window and for which frame size: placed again when the
  // frame the window manager adds becomes known, unless the window was moved.
  QPoint placedAt_;
  QSize placedFrame_;
  std::optional<QPoint> placedPixels_;  // placedAt_ in the screen's pixels, from a kept place
  std::unique_ptr<ModalCloseFilter> modalClose_;

  QMenuBar* menuBar_ = nullptr;
  GameMenu* menu_ = nullptr;
  QLabel* resetMark_ = nullptr;  // shown while the hidden reset has the focus
  SettingsValues settings_;
  bool settingsProblemShown_ = false;
  MessageLogModel* log_ = nullptr;
  MessageLogWindow* logWindow_ = nullptr;
  HelpWindow* helpWindow_ = nullptr;
  RecordsWindow* recordsWindow_ = nullptr;
  SidePlacer* sidePlacer_ = nullptr;  // where the log, records and help windows open
  bool focusToRestart_ = false;  // the new-record box closed with the focus: ＲｅＳＴＡＲＴ gets it next
};

// The window caption.
QString FormCaption();

}  // namespace zabel::app
