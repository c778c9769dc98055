// The main form of the browser edition: the same window as the desktop's, drawn by
// the page (frontends/web/site/*.js). It implements GameWindow over the page's controls
// and hands every click, timer tick and close to the session (session/Session.h), which
// runs the rules and passes their orders back; whether a handler runs is the session's
// gate's to say, and the form keeps no count of its own.
//
// The page runs the form's loop: each turn (Pump) takes the page's events in order,
// runs the due timer ticks and tells the page when the next tick is due; the page calls
// the next turn then, or at once when an event comes. An idle turn thus costs no
// Asyncify sleep; a handler that waits (a reveal, a box) sleeps through Asyncify inside
// its turn, and the page calls no turn until that one has ended. A
// reveal holds the game still, as on the desktop: clicks made meanwhile stay queued
// and are handled after it, in order, and the timer ticks wait. A box (question,
// message, error) waits in a loop of its own that keeps the timers ticking, as a
// modal dialog's message loop does.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "game/Clock.h"
#include "game/FormTexts.h"
#include "game/GameWindow.h"
#include "game/Random.h"
#include "session/Replay.h"
#include "session/Session.h"
#include "session/SettingsRows.h"

namespace zabel::web {

constexpr int kCtlCount = static_cast<int>(Ctl::Label13) + 1;

// The reveal's clock: sleeps through Asyncify, nothing else runs in the form. A wait
// called soon after the previous one was due keeps the previous one's pace, so the
// steps of a reveal do not drift by the time each repaint takes.
class WebClock : public Clock {
 public:
  void Sleep(int ms) override;

 private:
  double due_ = -1;
};

class WebForm : public GameWindow {
 public:
  WebForm(std::filesystem::path gameDir, uint64_t seed);

  // The rules' start, then the first turn of the form's loop.
  void Run();
  // One turn of the form's loop: the queued events, the due ticks; then the page hears
  // when the next turn is due.
  void Pump();

  // The window is going away (the page is hidden): the session's close now. 0: closed.
  // 1: not closed: a handler runs (the page queues a close for when it is over), or the
  // close failed (a close event is queued here, to show the error box once the page is
  // back). `leaving`: the page is unloaded for good, so a record whose new-record box is
  // still open is stored first under the name in the box, as OK !!! would (as the
  // desktop's close).
  int CloseNow(bool leaving = false);
  // A record whose new-record box is open is stored now under the name in the box (the
  // default name when the box is empty), as the close stores it, and the box goes:
  // before an import replaces the records. False when no box is open or a handler runs.
  bool StoreOpenRecord();
  // Whether a click can reach control `ctl` now, as the session decides it.
  bool Reachable(int ctl) const {
    return ctl >= 0 && ctl < kCtlCount && session_.Reachable(static_cast<Ctl>(ctl));
  }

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

  // A label's caption as the page lays it out (Tokens()): the page fetches it when it
  // paints a label whose change it was only told of.
  std::string CaptionTokens(int ctl) const;

  // The history of finished runs, as JSON: what the tests read back (the records panel
  // draws RecordsJson).
  std::string HistoryJson() const;
  // The message speed the page's extras chose (a value of the settings rows; another
  // is ignored): from the next reveal on.
  void SetMessageSpeed(int speed);
  // The session's message log from the entry after number `after` on, and the records
  // window's rows, as JSON for the page's panels (Bridge.h: LogJson, RecordsJson).
  std::string LogJson(uint64_t after) const;
  std::string RecordsJson() const;
  // The page's switch of reduced flashing changed: the session passes the title's
  // black frames on as title frames while it is on.
  void SetReducedFlashing(bool on) { session_.SetReducedFlashing(on); }
  // The black frames passed on as title frames so far.
  uint64_t CalmedFrames() const { return session_.CalmedFrames(); }

  // --- seeds and replays ---
  // A run from the seed the player typed (UTF-8), in the form's turn after the clicks
  // before it: ＲｅＳＴＡＲＴ as the player's click, seeded; a text that is no seed gets
  // the game's message box instead.
  void QueueSeed(std::string typed);
  // The seed of the day of the local date `year`-`month`-`day`, as the player would type it.
  static std::string DailySeedText(int year, int month, int day);
  // A replay to play in the window, in the form's turn: the empty text, or why it
  // cannot be played (one line, UTF-8).
  std::string QueuePlayback(std::string_view bytes);
  std::string QueueKeptPlayback(const std::string& file);
  void StopPlayback();
  bool PlayingBack() const { return session_.PlayingBack(); }
  // A game has been played in this session: a playback would drop the run in play.
  bool Played() const { return session_.state().played; }
  // The kept replays as JSON for the page's records window, newest first: [{file, date,
  // seed, seedText, score, scoreText, record, name}] (the seed as a decimal text: a
  // number of the page cannot hold every seed).
  std::string KeptReplaysJson() const;
  bool RemoveKeptReplay(const std::string& file);
  // An imported replay's bytes kept among the replays: the kept file's name, or the
  // empty text when they are no replay or could not be written.
  std::string KeepReplay(std::string_view bytes);

  // The number of the sound opened last (0: none yet).
  int wave = 0;

 private:
  struct TimerState {
    bool on = false;
    double intervalMs = 10;
    double due = 0;
  };
  struct GaugeState {
    int32_t max = 100;
    int32_t progress = 30;
    bool coloured = false;
    uint32_t bar = 0;
    uint32_t back = 0;
    double width = -1;  // in the page's pixels; -1: not asked yet
    int drawn = -1;     // the bar's width as the page last drew it
  };

  // Runs `handler` (one that goes through the session's gate, which guards it), then,
  // after the outermost one, the run watch and the store of the record files. `tick`: a
  // timer's tick, which writes no record file of its own.
  void Handle(const std::function<void()>& handler, bool tick = false);
  void Dispatch(int event);
  // The page hears when a playback begins and when it ends.
  void NotePlayback();
  void Click(Ctl c);
  void Import();
  // Runs the timer ticks that are due; the time until the next one (or `idleMs`).
  double RunDueTimers(double idleMs);
  // A box's own loop: the timers tick until the page has an answer.
  int WaitForBox();
  void UpdateBusy();
  // The page redraws a gauge only when its bar changes by a pixel: no call for the rest.
  void SendGauge(Ctl gauge);
  // After the outermost handler: the session's run watch, which writes the history; the
  // page hears of a run that began, and a problem with the history file shows its box.
  // True when the history was written.
  bool WatchRun();

  std::filesystem::path gameDir_;
  SeededRandom random_;       // the run's draws, seeded at each restart
  SeededRandom clockRandom_;  // the title's frames and the score label's flicker
  uint64_t seedBase_;         // the seeds of the runs the player does not seed count from it
  WebClock clock_;
  Session session_;
  std::array<std::string, kCtlCount> captions_;
  std::array<bool, kCtlCount> enabled_{};
  std::array<bool, kCtlCount> visible_{};
  std::array<GaugeState, kCtlCount> gauges_{};
  TimerState timer2_;
  TimerState timer3_;
  int messageSpeed_ = SettingRowOf(Setting::MessageSpeed).byDefault;
  std::deque<std::string> typedSeeds_;  // waiting for their turn (kSeedEvent)
  std::optional<Replay> nextPlayback_;  // waiting for its turn (kPlayEvent)
  bool playing_ = false;                // as the page was last told
};

using zabel::IntroText;   // the start texts of moji_l and state_l
using zabel::TeaserText;

}  // namespace zabel::web
