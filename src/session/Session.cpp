#include "session/Session.h"

#include <utility>

#include "records/CodePage.h"
#include "records/FileError.h"

namespace zabel {

namespace {

// Raises a flag for as long as it lives, then puts back what the flag was (a close
// may run inside another one's box: the outer one's flag stays).
class Raised {
 public:
  explicit Raised(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
  ~Raised() { flag_ = was_; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

// The form's click handlers by control, as the rules name them.
void (Game::*ClickHandler(Ctl c))() {
  switch (c) {
    case Ctl::bouken_b: return &Game::bouken_bClick;
    case Ctl::re: return &Game::reClick;
    case Ctl::magic_b: return &Game::magic_bClick;
    case Ctl::tokkun_b: return &Game::tokkun_bClick;
    case Ctl::shop_b: return &Game::shop_bClick;
    case Ctl::Button2: return &Game::Button2Click;
    case Ctl::Button3: return &Game::Button3Click;
    case Ctl::BitBtn1: return &Game::BitBtn1Click;
    default: return nullptr;
  }
}

void (Game::*TickHandler(Timer t))() { return t == Timer::Timer2 ? &Game::Timer2Timer : &Game::Timer3Timer; }

std::string ErrorMessageOf(const std::exception& e) {
  if (const auto* f = dynamic_cast<const FileError*>(&e)) return f->message();
  std::string text;
  // Text that can't be converted is shown with its bytes unchanged, so the error box still has
  // something to say.
  if (!TryToCp932(e.what(), text)) text = e.what();
  return text;
}

// The gate's hooks are the session's: an error box through the front end's window, a
// drain the front end schedules from its loop (without that hook, at once: the page
// holds its clicks itself), the close the front end runs (without it, the rules' close
// alone), and the window's close after a close that had to wait. The session starts from the control
// table's own state, as the window does, so that it knows what is shown before the
// first order.
Session::Session(GameFolders folders, GameWindow& window, Random& run, Random& clock, Hooks hooks)
    : out_(window),
      liveFolders_(folders),
      run_(run),
      clock_(clock),
      hooks_(std::move(hooks)),
      game_(state_, *this, run_, clock_, folders),
      gate_(HandlerGate::Hooks{
          [this](const std::exception& e) { out_.ShowError(ErrorMessageOf(e)); },
          [this] {
            if (hooks_.schedule) hooks_.schedule();
            else gate_.Drain();
          },
          [this] {
            const Raised closing(closing_);  // the close that Close() must not refuse
            return hooks_.close ? hooks_.close() : (game_.FormClose(), true);
          },
          [this] {
            if (hooks_.closeWindow) hooks_.closeWindow();
          },
      }),
      history_(folders.RecordFile("history.dat")) {
  for (const ControlRow& r : FormControls()) {
    shown_[Index(r.ctl)] = r.shown;
    enabled_[Index(r.ctl)] = r.enabled;
  }
  timerOn_ = {TimerStartsOn(Timer::Timer2), TimerStartsOn(Timer::Timer3)};
  game_.onRunStart = [this] { BeginRun(); };
}

// FormCreate runs as a handler does: its error box is the gate's, and a click made
// during it waits.
void Session::Start() {
  gate_.Run([this] { game_.FormCreate(); });
  history_.Load();
}

bool Session::TakesClick(Ctl c) const {
  if (!Shown(c) || !Enabled(c)) return false;
  return !RowOf(c).inBox || (Shown(Ctl::entry_box) && Enabled(Ctl::entry_box));
}

bool Session::Reachable(Ctl c) const {
  return TakesClick(c) &&
         Uncovered(c, [this](Ctl d) { return Shown(d) && (!RowOf(d).inBox || Shown(Ctl::entry_box)); });
}

// A click checked twice: now, and when its turn comes after waiting in the gate, since
// the handler before it may have hidden or disabled its control.
void Session::Click(Ctl c) {
  void (Game::*handler)() = ClickHandler(c);
  if (!handler || !TakesClick(c) || playback_) return;  // a playback locks the buttons
  gate_.Click(
      [this, handler, c] {
        AddStep(ReplayStep::ClickOn(c));
        (game_.*handler)();
      },
      [this, c] { return TakesClick(c) && !playback_; });
}

void Session::Tick(Timer t) {
  if (t == Timer::Timer2) {
    if (playback_) return;  // a playback runs the recorded ticks only
    gate_.Tick([this] { RecordedTick(); });
    return;
  }
  gate_.Tick([this] { game_.Timer3Timer(); });
}

void Session::Drain() {
  gate_.Drain();
  if (!playback_ || !playback_->stepWanted || gate_.Busy()) return;
  playback_->stepWanted = false;
  if (playback_->stopping || !PlayNextStep()) {
    EndPlayback();
    return;
  }
  SchedulePlaybackStep();
}

bool Session::RequestClose() { return gate_.RequestClose(); }

std::optional<Session::After> Session::AfterHandlers() {
  if (gate_.Busy()) return std::nullopt;  // inside a handler: its end comes later
  return WatchRun();
}

// The run watch reads the state the orders left (the refresh timer, the new-record
// box), never a widget; what it saw goes into the history at once.
Session::After Session::WatchRun() {
  After a;
  a.events = runWatch_.AfterHandler(state_, {TimerOn(Timer::Timer2), Shown(Ctl::entry_box)});
  if (a.events.started) log_.Clear();  // each run has a log of its own
  if (a.events.ended && runSeed_) a.events.ended->seed = runSeed_;
  // A run played back in the window is no run of the player's: nothing is kept.
  if (playback_ && !playback_->keepHistory) return a;
  if (a.events.ended) {
    RunRecord r = *a.events.ended;
    if (hooks_.now) r.date = hooks_.now();
    history_.Append(r);
    if (recordingOn_) {
      recording_.outcome = ReplayOutcome{r.date, r.score, r.record};
      keptFile_.clear();
      KeepReplay();
      awaitingRecordName_ = r.record;
      // A run without a record is over: what follows is no part of it. A record's
      // replay goes on to the name its OK !!! stores.
      recordingOn_ = r.record;
    }
  }
  if (a.events.recordName) {
    history_.NameLastRun(*a.events.recordName);
    if (awaitingRecordName_) {
      KeepReplay();  // again, now with the name
      awaitingRecordName_ = false;
      recordingOn_ = false;
    }
  }
  a.wroteHistory = a.events.ended || a.events.recordName;
  return a;
}

Session::After Session::StoreOpenRecord() {
  After seen;
  if (!Shown(Ctl::entry_box)) return seen;
  seen = WatchRun();
  // While OK !!! runs for the close, an empty name becomes the box's start name
  // (EntryText below): a record the player earned is never lost to an empty field.
  storingAtClose_ = true;
  struct Leave {
    bool& storing;
    ~Leave() { storing = false; }
  } leave{storingAtClose_};
  AddStep(ReplayStep::ClickOn(Ctl::Button2));  // as a click on OK !!! would be
  game_.Button2Click();  // a failed save throws past the second look: nothing to name yet
  const After named = WatchRun();
  seen.events.recordName = named.events.recordName;
  seen.wroteHistory = seen.wroteHistory || named.wroteHistory;
  return seen;
}

Session::Closing Session::Close(bool storeRecord) {
  Closing c;
  // A handler or a reveal runs: the close would cut it short. The close the gate runs
  // for RequestClose comes through Hooks::close with closing_ raised, and goes on.
  if (Busy() && !closing_) {
    c.busy = true;
    return c;
  }
  // A playback in the window ends first: the close saves the player's own records.
  if (playback_ && playback_->playerRecord) EndPlayback();
  const Raised closing(closing_);
  // Every error is caught here, so the gate's own guard never sees one: what it
  // would show in its error box, the front end shows in the close's own.
  gate_.Run([&] {
    bool storing = storeRecord;
    try {
      if (storeRecord) c.seen = StoreOpenRecord();
      storing = false;
      game_.FormClose();
    } catch (const std::exception& e) {
      c.error = ErrorMessageOf(e);
      c.storeFailed = storing;
    }
    // A record that the close saved at last gets its name (a failed try changes
    // nothing the watch sees, but for a record that it stored before it failed).
    const After after = WatchRun();
    if (after.events.started) c.seen.events.started = true;
    if (after.events.ended) c.seen.events.ended = after.events.ended;
    if (after.events.recordName) c.seen.events.recordName = after.events.recordName;
    c.seen.wroteHistory = c.seen.wroteHistory || after.wroteHistory;
  });
  // The close box names the record that would be lost by closing without saving.
  if (c.error && state_.record_unsaved)
    c.unsavedRecord = state_.tmy.name + sj("さん　") + GroupedNumberText(state_.tmy.hiscore) + sj("点");
  return c;
}

bool Session::StoreRecordNow() {
  if (Busy() || !Shown(Ctl::entry_box)) return false;
  gate_.Run([this] {
    try {
      StoreOpenRecord();
    } catch (const std::exception&) {
      // The record stays unsaved: the next save, or the close, tries it again.
    }
  });
  return true;
}

std::string Session::EntryText() const {
  // EntryText is const for the rules; the replay is the session's own business.
  auto* self = const_cast<Session*>(this);
  if (playback_) {
    const auto step = self->PlayTicksThen(ReplayStep::Kind::Name);
    return step ? step->name : std::string();
  }
  std::string name = out_.EntryText();
  if (name.empty() && storingAtClose_) name = sj(RowOf(Ctl::entry_l).text);
  self->AddStep(ReplayStep::Named(name));
  return name;
}

Answer Session::AskYesNo(const std::string& question) {
  if (playback_) {
    if (playback_->restarting) return Answer::Yes;  // the playback's own restart
    const auto step = PlayTicksThen(ReplayStep::Kind::Answer);
    return step ? step->answer : Answer::No;  // a replay that does not fit changes nothing more
  }
  const Answer a = out_.AskYesNo(question);
  AddStep(ReplayStep::Answered(a));
  return a;
}

void Session::ShowMessage(const std::string& text) {
  out_.ShowMessage(text);
  if (playback_) PlayTicksThen(ReplayStep::Kind::Box);
  else AddStep(ReplayStep::Of(ReplayStep::Kind::Box));
}

void Session::ShowError(const std::string& message) {
  out_.ShowError(message);
  if (playback_) PlayTicksThen(ReplayStep::Kind::Box);
  else AddStep(ReplayStep::Of(ReplayStep::Kind::Box));
}

void Session::ShowText(const std::string& text) {
  gate_.BeginReveal();
  struct Leave {
    HandlerGate& gate;
    ~Leave() { gate.EndReveal(); }
  } leave{gate_};
  // Logged as the reveal begins, with the day, colour and picture the message comes with.
  log_.Add(state_.tmy.days, text, messageColour_, cgPicture_);
  out_.ShowText(text);
}

void Session::LoadPicture(const std::string& file) {
  out_.LoadPicture(file);
  cgPicture_ = file;  // a failed load throws before: the log keeps the picture cg still shows
}

void Session::SetMessageColour(uint32_t colour) {
  messageColour_ = colour;
  out_.SetMessageColour(colour);
}

void Session::PaintTitleFrame(int r) {
  lastTitleFrame_ = r < 0 || r > 2 ? 0 : r;  // the frame the window paints
  out_.PaintTitleFrame(r);
}

// Reduced flashing swaps a black frame for the title frame painted last; before the
// first title frame there is none to repeat, and black stays black.
void Session::PaintBlackFrame() {
  if (reducedFlashing_ && lastTitleFrame_) {
    ++calmedFrames_;
    out_.PaintTitleFrame(*lastTitleFrame_);
    return;
  }
  out_.PaintBlackFrame();
}

// The orders that change what takes a click or runs: kept, then passed on.
void Session::SetEnabled(Ctl control, bool enabled) {
  // Recorded before it is passed on, so a front end that asks the session during the order sees
  // the new state.
  enabled_[Index(control)] = enabled;
  out_.SetEnabled(control, enabled);
}

void Session::SetVisible(Ctl control, bool visible) {
  shown_[Index(control)] = visible;
  out_.SetVisible(control, visible);
}

void Session::SetTimerEnabled(Timer timer, bool enabled) {
  timerOn_[timer == Timer::Timer2 ? 0 : 1] = enabled;
  out_.SetTimerEnabled(timer, enabled);
}

}  // namespace zabel
