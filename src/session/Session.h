// The session: what lies between the rules and a front end's widgets, written once for
// every front end. It owns the game's state, the rules (Game), the handler gate, the
// run watch and the history of runs, the message log, reduced flashing, the records
// window's rows and the close. A front end hands it the player's clicks, its timers'
// ticks and the close request, carries out the orders it passes on and draws what it
// keeps; it asks the front end nothing but what the player supplies.
//
// The rules give their orders to the session, which passes each on to the front end's
// window and keeps what it needs to know itself: which timers run, which controls are
// shown and enabled. So a click that waited in line is dropped when its control no
// longer takes it, and the run watch learns that a run ended, without asking a widget.
//
// The session knows no toolkit and no clock: the date of a finished run comes from
// the front end (Hooks::now), the reveal's pace from the front end's window.
#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/Game.h"
#include "game/GameState.h"
#include "game/GameWindow.h"
#include "game/Random.h"
#include "game/RunEnd.h"
#include "records/GameFolders.h"
#include "records/RunHistory.h"
#include "session/FormControls.h"
#include "session/HandlerGate.h"
#include "session/MessageLog.h"
#include "session/RecordsRows.h"
#include "session/Replay.h"

namespace zabel {

// The intervals of the form's timers: the status refresh's and the title animation's.
inline constexpr int kTimerIntervalMs[2] = {10, 5};
inline int TimerIntervalMs(Timer t) { return kTimerIntervalMs[t == Timer::Timer2 ? 0 : 1]; }
// Timer3 (the title animation) runs from the start; Timer2 waits for the restart.
inline bool TimerStartsOn(Timer t) { return t == Timer::Timer3; }

// The rules' handler of a click on `c`; nullptr for a control that takes no click.
void (Game::*ClickHandler(Ctl c))();
// The rules' handler of a tick of `t`.
void (Game::*TickHandler(Timer t))();

// The text of the error box for an exception that ended a handler: a file error's own
// message, else what() in the code page.
std::string ErrorMessageOf(const std::exception& e);

class Session : private GameWindow {
 public:
  struct Hooks {
    // Calls Session::Drain() soon from the front end's loop, not from inside the caller.
    std::function<void()> schedule;
    // Runs the close (Session::Close, with the front end's box when it fails): true when
    // the window may close.
    std::function<bool()> close;
    // Closes the window for good, after a close that had to wait succeeded.
    std::function<void()> closeWindow;
    // The local date and time for the history, "yyyy-MM-dd HH:mm".
    std::function<std::string()> now;
    // A seed from the clock, for a run the player did not seed. Empty: the session
    // takes one from its own count of runs (tests).
    std::function<uint64_t()> clockSeed{};
  };

  // `window` carries out the orders. `run` draws what decides the run and is seeded
  // (Random::Seed) at each restart; `clock` draws what the clock paces (the title's
  // frames, the score label's flicker). The history is history.dat of the records'
  // folder, the kept replays its subfolder replays/.
  Session(GameFolders folders, GameWindow& window, Random& run, Random& clock, Hooks hooks);
  // One generator for both (tests that script every draw).
  Session(GameFolders folders, GameWindow& window, Random& random, Hooks hooks)
      : Session(std::move(folders), window, random, random, std::move(hooks)) {}
  // Everything in and under one game folder.
  Session(const std::filesystem::path& gameDir, GameWindow& window, Random& run, Random& clock, Hooks hooks)
      : Session(GameFolders::Beside(gameDir), window, run, clock, std::move(hooks)) {}
  Session(const std::filesystem::path& gameDir, GameWindow& window, Random& random, Hooks hooks)
      : Session(GameFolders::Beside(gameDir), window, random, random, std::move(hooks)) {}

  // FormCreate, then the history. An error of the history is left for TakeHistoryError.
  void Start();

  // A click on a control: its handler through the gate, if the control takes it (now,
  // or when its turn comes after waiting in line).
  void Click(Ctl c);
  // A tick of one of the form's timers.
  void Tick(Timer t);
  // A close request. True: the window may close now. False: it stays open for now;
  // when the close had to wait, Hooks::closeWindow follows once it succeeds.
  bool RequestClose();
  // Runs what waited in the gate (Hooks::schedule calls for it), then, while a replay
  // plays back, its next step.
  void Drain();

  // --- seeds ---
  // The next ＲｅＳＴＡＲＴ's run starts from `seed`, and ＲｅＳＴＡＲＴ is clicked now
  // (through the gate, as the player's click; its question as ever: a No keeps the
  // game in play and drops the seed). Refused (nothing happens) during playback.
  void StartSeeded(uint64_t seed);
  // The seed of the run in play (also of a finished run, until the next restart);
  // nothing before the first restart.
  std::optional<uint64_t> RunSeed() const { return runSeed_; }

  // --- the kept replays ---
  // The last kMaxKeptReplays finished runs, one file each in the records' folder's
  // subfolder replays/, written through the atomic writer when the run is over (with
  // its record's name, when it made one). A failed write is reported through
  // TakeHistoryError as the history's problems are, and never stops play.
  static constexpr size_t kMaxKeptReplays = 100;
  struct KeptReplay {
    std::string file;     // the file's name in replays/ ("20270102-1530-00001234.replay")
    std::string date;     // the run's date as the history writes it, "yyyy-MM-dd HH:mm"
    uint64_t seed = 0;
    int32_t score = 0;    // the run's stored score
    bool record = false;  // the run made a record
    std::string name;     // UTF-8: the record's name, else empty
  };
  // Newest first. Files that are no replay are left out.
  std::vector<KeptReplay> KeptReplays() const;
  // The replay in kept file `file` (a name from KeptReplays); nothing, with one clear
  // line (UTF-8) in `error`, when it cannot be read or is no replay.
  std::optional<Replay> LoadKeptReplay(const std::string& file, std::string* error) const;
  // Removes kept file `file`; false when there was none or it could not go. A name
  // with a folder in it is refused.
  bool RemoveKeptReplay(const std::string& file);
  // The folder of the kept replays.
  std::filesystem::path ReplayFolder() const;
  // Where a playback in the window writes what its run saves (my.dat, 結果.txt, and
  // ex.dat at its end): a folder of its own, emptied as each playback starts, so that
  // a watched run never writes the player's records; what it wrote stays there until
  // the next playback.
  std::filesystem::path PlaybackFolder() const { return ReplayFolder() / "playing"; }
  // The replay of the run in play so far (its steps up to now).
  const Replay& RecordingReplay() const { return recording_; }

  // --- playback ---
  // Plays `replay` in the window: ＲｅＳＴＡＲＴ (its question answered yes without a box)
  // seeded with the replay's seed, then step after step, each through Hooks::schedule
  // (every reveal at the window's own pace). Meanwhile the player's clicks are
  // refused, the live status refresh does not run (only the replay's ticks, at their
  // places), questions are answered and the new-record box's name is taken from the
  // replay. The title animation's ticks still run. The run plays on the records in
  // play; it is not added to the history nor kept as a replay. False (nothing done)
  // when a handler runs or a playback is under way.
  bool StartPlayback(Replay replay);
  // Stops a playback after the step under way (the game stays as it stands).
  void StopPlayback();
  bool PlayingBack() const { return playback_.has_value(); }
  // How far the playback has come: steps done of all of them.
  size_t PlaybackDone() const { return playback_ ? playback_->next : 0; }
  size_t PlaybackSteps() const { return playback_ ? playback_->replay.steps.size() : 0; }
  // Plays the whole of `replay` at once, for the headless player: as StartPlayback,
  // with every step run before it returns (the window's reveals should not pause),
  // and the run added to the history as a finished run is (no replay is kept of it).
  // True when every step found its place; false when the replay does not fit the
  // game (a step left over, or a question or a name with no step for it).
  bool PlayThrough(Replay replay);

  // After the outermost handler (never inside one, as in a tick during a question):
  // tells the run watch and writes what it saw to the history. Empty inside a handler.
  struct After {
    RunEvents events;
    bool wroteHistory = false;  // a run was added or named
  };
  std::optional<After> AfterHandlers();
  // The same look, also inside a handler (the close's own store of the record).
  After WatchRun();
  // The close's store of a record whose new-record box is still up (nothing when the
  // box is hidden), for Close before the rules' close. The run watch looks first, so
  // that the run's end is seen with the box up and the history counts the run as a
  // record, also when the close came during the run's last message; then OK !!!
  // (Button2Click) stores the record under the name in the box, or under the box's
  // start name "？？？？" when the box gives no name at all (emptied, or only characters
  // the field let go); then the watch looks again and the history names the record. A
  // save that fails leaves the record unsaved, for the rules' close to try again (look
  // once more after it): throws what the save throws.
  After StoreOpenRecord();
  // --- the close ---
  // What one try of the close leaves for the front end to show.
  struct Closing {
    // A handler or a reveal runs: nothing was done. The front end tries again once it
    // is over (a close that comes through RequestClose waits in the gate instead).
    bool busy = false;
    // What the run watch saw: the record stored, its name in the history.
    After seen;
    // The close failed: the text of the error that ended it, for the front end's box.
    // The window stays open until a try succeeds or the player closes without saving.
    std::optional<std::string> error;
    // With an error, the record the failed save left unsaved, as the box names it
    // ("name さん　n点"); empty when there is none.
    std::string unsavedRecord;
    // With an error: it came from the store of the open record, so the rules' close
    // has not run (the next try runs it, and it saves the record once more).
    bool storeFailed = false;
    bool Closed() const { return !busy && !error; }
  };
  // One try of the close: a record whose new-record box is still up stored first
  // (StoreOpenRecord; not when `storeRecord` is false: the page is only hidden, and
  // the player may still type a name), then the rules' close, FormClose, then the run
  // watch looks once more, so that a record whose save the close retried gets its name
  // in the history. A failed save leaves the record unsaved for the next try. Runs
  // inside the gate as a handler does: a click meanwhile waits. Refused while a handler
  // runs (other than the close that RequestClose runs through Hooks::close).
  Closing Close(bool storeRecord = true);
  // A record whose new-record box is still up, stored now as the close stores it, without
  // the close (before the browser's import replaces the records). False when no box is
  // up or a handler runs. A failed save leaves the record unsaved (the next save or the
  // close tries it again); the history gets the record's name either way.
  bool StoreRecordNow();

  // A problem with the history file since the last call, for a message box.
  // The kept replays' problems come the same way, after the history's.
  std::optional<std::string> TakeHistoryError();

  // The message log of the run, as the orders filled it (the front ends draw it).
  MessageLog& Log() { return log_; }
  const MessageLog& Log() const { return log_; }

  // Reduced flashing: while it is on, each black frame of the title animation is
  // passed on as the title frame painted last (before the first one, black as ever).
  // The timer, its draws and its paints stay as they are; only what a black frame
  // paints changes.
  void SetReducedFlashing(bool on) { reducedFlashing_ = on; }
  bool ReducedFlashing() const { return reducedFlashing_; }
  // The black frames passed on as title frames since the session began.
  uint64_t CalmedFrames() const { return calmedFrames_; }

  // What the records window shows: the record in play and the history of runs.
  RecordsRows Records() const { return RecordsRowsOf(state_.tmy, history_.runs()); }
  // Whether the history is being kept (false while a playback plays).
  bool KeepingHistory() const { return !playback_; }

  // What the orders have left: the timers, and the controls shown and enabled.
  bool TimerOn(Timer t) const { return timerOn_[t == Timer::Timer2 ? 0 : 1]; }
  bool Shown(Ctl c) const { return shown_[Index(c)]; }
  bool Enabled(Ctl c) const { return enabled_[Index(c)]; }
  // Whether a click on `c` reaches its handler now: the control and the box it lies in
  // shown and enabled.
  bool TakesClick(Ctl c) const;
  // Whether a click can reach `c` now (a key of the menu, a stand-in button of the
  // page): it takes one, and no control shown lies over it (Uncovered).
  bool Reachable(Ctl c) const;

  // The gate: a reveal runs inside it, a close hurries it.
  bool Busy() const { return gate_.Busy(); }
  bool Revealing() const { return gate_.Revealing(); }
  bool Hurry() const { return gate_.Hurry(); }
  HandlerGate& gate() { return gate_; }

  // The orders as the rules give them: through the session to the front end's window.
  GameWindow& Orders() { return *this; }

  GameState& state() { return state_; }
  const GameState& state() const { return state_; }
  Game& game() { return game_; }
  const RunHistory& History() const { return history_; }
  std::filesystem::path RecordPath(const std::string& file) const { return game_.RecordPath(file); }

 private:
  static size_t Index(Ctl c) { return static_cast<size_t>(c); }

  // --- GameWindow: every order passed on to the front end ---
  void ShowText(const std::string& text) override;
  void PlayWave(const std::string& file) override { out_.PlayWave(file); }
  void LoadPicture(const std::string& file) override;
  void LoadTitlePicture(const std::string& file) override { out_.LoadTitlePicture(file); }
  void SetPictureStretch(bool on) override { out_.SetPictureStretch(on); }
  void PaintTitleFrame(int r) override;
  void PaintBlackFrame() override;
  void SetMessageColour(uint32_t colour) override;
  void SetCaption(Ctl label, const std::string& text) override { out_.SetCaption(label, text); }
  void SetGaugeMax(Ctl gauge, int32_t max) override { out_.SetGaugeMax(gauge, max); }
  void SetGaugeProgress(Ctl gauge, int32_t progress) override { out_.SetGaugeProgress(gauge, progress); }
  void SetGaugeColours(Ctl gauge, uint32_t bar, uint32_t back) override { out_.SetGaugeColours(gauge, bar, back); }
  void SetEnabled(Ctl control, bool enabled) override;
  void SetVisible(Ctl control, bool visible) override;
  void PlaceEntryBox() override { out_.PlaceEntryBox(); }
  void SetTimerEnabled(Timer timer, bool enabled) override;
  Answer AskYesNo(const std::string& question) override;
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& message) override;
  // The name in the box; at the close's store of the record, the box's start name
  // when the box gives none.
  std::string EntryText() const override;

  // --- seeds, recording, playback ---
  // The run's generator as the rules see it: every draw counted, so that the session
  // can tell a refresh tick that drew from it.
  class CountedRandom : public Random {
   public:
    explicit CountedRandom(Random& inner) : inner_(inner) {}
    int32_t Next(int32_t n) override {
      ++draws;
      return inner_.Next(n);
    }
    void Seed(uint64_t seed) override { inner_.Seed(seed); }
    uint64_t draws = 0;

   private:
    Random& inner_;
  };
  struct Playback {
    Replay replay;
    size_t next = 0;        // the next step
    bool started = false;   // the restart has run
    bool restarting = false;  // inside that restart, before its run begins
    bool stopping = false;  // StopPlayback came: no further step
    bool misfit = false;    // a step did not fit the game
    bool stepWanted = false;  // a step waits for Drain
    bool keepHistory = false;  // the headless player's: the history takes the run
    // A playback in the window: the player's own record as it stood before, given
    // back when the playback ends (the headless player's plays on the records).
    std::optional<PlayerRecord> playerRecord;
  };
  // What a refresh tick may change of the run.
  struct Fingerprint {
    PlayerRecord tmy;
    int32_t lv3_f = 0;
    int32_t score_base = 0;
    bool played = false;
    bool record_unsaved = false;
    std::array<bool, 2> timerOn{};
    std::array<bool, kControlCount> shown{};
    std::array<bool, kControlCount> enabled{};
    uint64_t draws = 0;
    bool operator==(const Fingerprint&) const = default;
  };
  Fingerprint TakeFingerprint() const;
  // The restart's run begins (the rules' onRunStart): seeds the run's generator and
  // starts its replay.
  void BeginRun();
  void AddStep(const ReplayStep& step) {
    if (recordingOn_) recording_.steps.push_back(step);
  }
  // A live tick of Timer2, recorded when it changed the run.
  void RecordedTick();
  // Playback inside a handler: runs the recorded ticks that stand next and returns
  // the step after them when it is of `kind` (consumed); else the replay does not fit.
  std::optional<ReplayStep> PlayTicksThen(ReplayStep::Kind kind);
  // One top-level step of the playback (the restart first); false when none is left.
  bool PlayNextStep();
  void EndPlayback();
  void SchedulePlaybackStep();
  // Writes the run's replay to replays/ (its end, then again with the record's name).
  void KeepReplay();

  GameWindow& out_;
  GameFolders liveFolders_;  // the player's folders, as the session was made with them
  CountedRandom run_;
  Random& clock_;
  Hooks hooks_;
  GameState state_;
  Game game_;
  HandlerGate gate_;
  RunHistory history_;
  RunWatch runWatch_;
  std::array<bool, 2> timerOn_{};
  std::array<bool, kControlCount> shown_{};
  std::array<bool, kControlCount> enabled_{};
  bool storingAtClose_ = false;  // inside StoreOpenRecord
  bool closing_ = false;         // inside Close, or the close that RequestClose runs
  MessageLog log_;
  uint32_t messageColour_ = colour::white;  // the colour SetMessageColour set last
  std::string cgPicture_;  // the file of the last LoadPicture that did not fail
  bool reducedFlashing_ = false;
  std::optional<int> lastTitleFrame_;  // the title frame painted last
  uint64_t calmedFrames_ = 0;
  std::optional<uint64_t> armedSeed_;  // StartSeeded's, for the restart it clicks
  std::optional<uint64_t> runSeed_;
  uint64_t runsStarted_ = 0;
  Replay recording_;           // the run in play, as its replay
  bool recordingOn_ = false;   // the steps go to recording_ (a run under way, no playback)
  std::string keptFile_;       // the file of the run's replay once kept at its end
  bool awaitingRecordName_ = false;  // kept at its end with the new-record box up
  std::optional<Playback> playback_;
  std::optional<std::string> replayError_;  // a failed keep, for TakeHistoryError
  bool replayErrorTaken_ = false;
};

// The kept replays' rows, as the records windows list them.
using KeptReplay = Session::KeptReplay;

}  // namespace zabel
