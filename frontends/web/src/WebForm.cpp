#include "WebForm.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>

#include "Bridge.h"
#include "game/Reveal.h"
#include "records/CodePage.h"
#include "records/FileError.h"
#include "records/RecordFiles.h"
#include "records/TextWriter.h"
#include "session/Endings.h"
#include "session/Seeds.h"

namespace zabel::web {

namespace {

constexpr double kCatchUpMs = 100;  // ticks due longer ago than this are not caught up
constexpr double kChainMs = 10;     // a wait this soon after the last was due keeps its pace
constexpr double kIdleWaitMs = 1000;  // no timer runs: wake now and then all the same
// A playback's steps that need no reveal follow each other in one turn for at most this
// long; then the page has its turn (a click on 「停止」, a paint) before the next.
constexpr double kPlaybackSliceMs = 8;

int Id(Ctl c) { return static_cast<int>(c); }

bool IsLabel(Ctl c) { return RowOf(c).kind == Kind::Label; }

bool IsGauge(Ctl c) { return RowOf(c).kind == Kind::Gauge; }

std::string ReadWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace


void WebClock::Sleep(int ms) {
  js::WaitAsked(ms);
  const double now = js::Now();
  const bool chained = due_ >= 0 && now >= due_ && now - due_ < kChainMs;
  due_ = (chained ? due_ : now) + ms;
  const double remaining = due_ - now;
  if (remaining >= 0.5) js::Sleep(remaining);
}

WebForm::WebForm(std::filesystem::path gameDir, uint64_t seed)
    : gameDir_(std::move(gameDir)),
      random_(seed),
      clockRandom_(seed),
      seedBase_(seed),
      session_(gameDir_, *this, random_, clockRandom_,
               Session::Hooks{
                   // No click waits in the gate (the page holds them until the turn is
                   // over); a playback's next step comes as an event of the page's queue.
                   [] { js::QueueEvent(kDrainEvent); },
                   {},  // the page closes through CloseNow, never through the gate's close
                   {},  // so no close waits in the gate, and none closes the window after it
                   [] {
                     const std::time_t now = std::time(nullptr);
                     char date[32] = "";
                     if (const std::tm* local = std::localtime(&now))
                       std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", local);
                     return std::string(date);
                   },
                   [this] { return ClockSeedOf(seedBase_++); },
               }) {
  js::ShareState();
  session_.SetReducedFlashing(js::ReducedFlashing());
  // The page starts each control as the control table has it (the markup is written
  // from the same table).
  for (const ControlRow& r : FormControls()) {
    enabled_[Id(r.ctl)] = r.enabled;
    visible_[Id(r.ctl)] = r.shown;
    if (r.kind == Kind::Gauge) gauges_[Id(r.ctl)].max = r.max;
    if (r.kind != Kind::Label) continue;
    if (r.ctl == Ctl::moji_l) SetCaption(r.ctl, IntroText());
    else if (r.ctl == Ctl::state_l) SetCaption(r.ctl, TeaserText());
    else SetCaption(r.ctl, sj(r.text));
  }
  for (Timer t : {Timer::Timer2, Timer::Timer3}) {
    TimerState& s = t == Timer::Timer2 ? timer2_ : timer3_;
    s.intervalMs = TimerIntervalMs(t);
    s.on = TimerStartsOn(t);
    if (s.on) s.due = js::Now() + s.intervalMs;
  }
}

void WebForm::Run() {
  Handle([this] { session_.Start(); });
  Pump();
}

void WebForm::Pump() {
  const double start = js::Now();
  for (int ev = js::NextEvent(); ev != kNoEvent; ev = js::NextEvent()) {
    Dispatch(ev);
    // The events left wait for the next turn, which comes as soon as the page has had its own.
    if (ev == kDrainEvent && js::Now() - start > kPlaybackSliceMs) break;
  }
  js::PumpDone(RunDueTimers(kIdleWaitMs));
}

// The page reads the word only while the form sleeps (a reveal's step, a box's wait) or
// idles between turns: it is set before each sleep and after each handler, from the
// session's gate, which knows whether a handler or a reveal runs.
void WebForm::UpdateBusy() { js::SetBusy(session_.Busy()); }

void WebForm::Handle(const std::function<void()>& handler, bool tick) {
  handler();  // through the session's gate, which guards it
  UpdateBusy();
  NotePlayback();
  // A tick inside a box of a handler: the handler's own end looks at the run.
  if (session_.Busy()) return;
  // A timer tick writes no record file; the history may have been written by the run
  // that it ended.
  const bool wrote = WatchRun();
  if (!tick || wrote) js::PersistRecords();
}

bool WebForm::WatchRun() {
  const std::optional<Session::After> after = session_.AfterHandlers();
  if (after && after->events.started) js::RunStarted();
  // The box is a handler of its own, so that the page calls in no close meanwhile.
  if (std::optional<std::string> problem = session_.TakeHistoryError())
    session_.gate().Run([&] { ShowMessage(*problem); });
  UpdateBusy();
  return after && after->wroteHistory;
}

std::string WebForm::HistoryJson() const {
  auto quoted = [](const std::string& utf8) {
    std::string q = "\"";
    for (char c : utf8) {
      if (c == '"' || c == '\\') q += '\\';
      if (static_cast<unsigned char>(c) < 0x20) continue;
      q += c;
    }
    return q + "\"";
  };
  std::string out = "[";
  for (const RunRecord& r : session_.History().runs()) {
    if (out.size() > 1) out += ',';
    const char* ending = EndingName(r.ending);
    out += "{\"date\":" + quoted(r.date) + ",\"score\":" + std::to_string(r.score) +
           ",\"level\":" + std::to_string(r.level) + ",\"days\":" + std::to_string(r.daysUsed) +
           ",\"ending\":" + quoted(ending) + ",\"record\":" + (r.record ? "true" : "false") +
           ",\"name\":" + quoted(ToUtf8(r.name)) + "}";
  }
  return out + "]";
}

std::string WebForm::LogJson(uint64_t after) const {
  return web::LogJson(session_.Log(), after, (gameDir_ / "cg").string());
}

std::string WebForm::RecordsJson() const { return web::RecordsJson(session_.Records()); }

void WebForm::Dispatch(int ev) {
  if (ev == kCloseEvent) {
    // A close the page could not run at once, or one that failed while the page was
    // hidden: tried again now that a box can say what went wrong. The page is back, so
    // an open new-record box stays for the player to name.
    Handle([this] {
      const Session::Closing closing = session_.Close(/*storeRecord=*/false);
      if (closing.error) session_.gate().Run([&] { ShowError(*closing.error); });
    });
    return;
  }
  if (ev == kImportEvent) {
    Import();
    return;
  }
  if (ev == kDrainEvent) {
    Handle([this] { session_.Drain(); });
    return;
  }
  if (ev == kSeedEvent && !typedSeeds_.empty()) {
    const std::string typed = std::move(typedSeeds_.front());
    typedSeeds_.pop_front();
    if (const std::optional<uint64_t> seed = ParseSeed(typed))
      Handle([this, s = *seed] { session_.StartSeeded(s); });
    else
      Handle([this] { session_.gate().Run([this] { ShowMessage(sj(kNotASeedMessage)); }); });
    return;
  }
  if (ev == kPlayEvent && nextPlayback_) {
    Replay replay = std::move(*nextPlayback_);
    nextPlayback_.reset();
    Handle([&] { session_.StartPlayback(std::move(replay)); });
    return;
  }
  if (ev >= 0 && ev < kCtlCount) Click(static_cast<Ctl>(ev));
}

void WebForm::Click(Ctl c) {
  // A click waits in line in the page while an action runs; when its turn comes, a
  // control that no longer takes it (as the session knows from the orders) drops it
  // without a turn of its own.
  // A playback locks the buttons: the session refuses the click, and it is no turn.
  if (!ClickHandler(c) || !session_.TakesClick(c) || session_.PlayingBack()) return;
  js::ClickHandled();
  Handle([this, c] { session_.Click(c); });
}

void WebForm::Import() {
  // The files are checked by the game's own readers first: a damaged file is refused
  // with the reader's error and nothing in the game folder changes.
  const std::filesystem::path from("/import");
  const std::filesystem::path my = from / "my.dat", ex = from / "ex.dat", runs = from / "history.dat";
  bool ok = false;
  Handle([&] { session_.gate().Run([&] {
    PlayerRecord check;
    if (std::filesystem::exists(my)) LoadSaveFile(my, check);
    if (std::filesystem::exists(ex)) LoadAchievementFile(ex, check);
    if (std::filesystem::exists(runs)) {
      RunHistory history(runs);
      history.Load();
      if (std::optional<std::string> problem = history.TakeError()) {
        ShowError(*problem);
        return;
      }
    }
    ok = true;
  }); });
  if (ok) {
    for (const auto& p : {my, ex, runs}) {
      if (!std::filesystem::exists(p)) continue;
      const std::string bytes = ReadWhole(p);
      std::ofstream out(session_.RecordPath(p.filename().string()), std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(from, ec);
  if (ok) js::ImportDone();
}

double WebForm::RunDueTimers(double idleMs) {
  // The page calls a turn once a screen refresh: every tick due by now runs, in the
  // order they were due (timer 3 first of two due at once), each with its own draw.
  // A timer further behind than kCatchUpMs (a tab that was hidden) drops that backlog
  // and, like the toolkit's timers, fires once and keeps its interval from now.
  const double now = js::Now();
  for (TimerState* t : {&timer3_, &timer2_})
    if (t->on && now - t->due > kCatchUpMs) t->due = now;
  for (;;) {
    TimerState* t = nullptr;
    for (TimerState* c : {&timer3_, &timer2_})
      if (c->on && c->due <= now && (t == nullptr || c->due < t->due)) t = c;
    if (t == nullptr) break;
    const Timer which = t == &timer2_ ? Timer::Timer2 : Timer::Timer3;
    js::Ticked(which == Timer::Timer2 ? 2 : 3);
    t->due += std::max(t->intervalMs, 1.0);
    Handle([this, which] { session_.Tick(which); }, true);
  }
  const double after = js::Now();
  double next = idleMs;
  for (const TimerState* t : {&timer2_, &timer3_})
    if (t->on) next = std::min(next, t->due - after);
  return std::max(next, 0.0);
}

void WebForm::NotePlayback() {
  if (session_.PlayingBack() == playing_) return;
  playing_ = !playing_;
  js::PlaybackChanged(playing_);
}

void WebForm::QueueSeed(std::string typed) {
  typedSeeds_.push_back(std::move(typed));
  js::QueueEvent(kSeedEvent);
}

std::string WebForm::DailySeedText(int year, int month, int day) { return SeedText(DailySeed(year, month, day)); }

std::string WebForm::QueuePlayback(std::string_view bytes) {
  std::string error;
  std::optional<Replay> replay = ParseReplay(bytes, &error);
  if (!replay) return error;
  nextPlayback_ = std::move(*replay);
  js::QueueEvent(kPlayEvent);
  return {};
}

std::string WebForm::QueueKeptPlayback(const std::string& file) {
  std::string error;
  std::optional<Replay> replay = session_.LoadKeptReplay(file, &error);
  if (!replay) return error;
  nextPlayback_ = std::move(*replay);
  js::QueueEvent(kPlayEvent);
  return {};
}

void WebForm::StopPlayback() {
  session_.StopPlayback();
  NotePlayback();
}

std::string WebForm::KeptReplaysJson() const {
  std::string out = "[";
  for (const Session::KeptReplay& r : session_.KeptReplays()) {
    if (out.size() > 1) out += ',';
    out += "{\"file\":" + JsonQuoted(r.file) + ",\"date\":" + JsonQuoted(r.date) +
           ",\"seed\":" + JsonQuoted(SeedText(r.seed)) + ",\"seedText\":" + JsonQuoted(SeedText(r.seed)) +
           ",\"score\":" + std::to_string(r.score) + ",\"scoreText\":" + JsonQuoted(std::to_string(r.score) + "点") +
           ",\"record\":" + (r.record ? "true" : "false") + ",\"name\":" + JsonQuoted(r.name) + "}";
  }
  return out + "]";
}

bool WebForm::RemoveKeptReplay(const std::string& file) { return session_.RemoveKeptReplay(file); }

std::string WebForm::KeepReplay(std::string_view bytes) {
  const std::optional<Replay> replay = ParseReplay(bytes, nullptr);
  if (!replay) return {};
  // Under a name of its own beside the session's (which are named by their date), as
  // the file's bytes: the list reads the run's date, score and seed from them.
  const std::filesystem::path folder = session_.ReplayFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string stem = "imported-" + SeedText(replay->seed);
  std::string file = stem + ".replay";
  for (int n = 2; std::filesystem::exists(folder / file, ec); ++n) file = stem + "-" + std::to_string(n) + ".replay";
  try {
    WriteTextFile(folder / file, [&](OutputTextFile& f) { f.WriteBytes(bytes); });
  } catch (const FileError&) {
    return {};
  }
  return file;
}

void WebForm::SetMessageSpeed(int speed) {
  if (HasChoice(SettingRowOf(Setting::MessageSpeed), speed)) messageSpeed_ = speed;
}

int WebForm::CloseNow(bool leaving) {
  Session::Closing closing = session_.Close(leaving);
  if (closing.busy) return 1;
  // No box can open on a page being hidden. Where the desktop's box would offer to try
  // again after a failed store of the record, the close tries at once (the rules'
  // close saves the record left unsaved); any other failure is shown by the loop when
  // the page comes back.
  if (closing.storeFailed) closing = session_.Close(/*storeRecord=*/false);
  if (closing.error) {
    js::QueueEvent(kCloseEvent);
    return 1;
  }
  js::PersistRecords();
  return 0;
}

bool WebForm::StoreOpenRecord() { return session_.StoreRecordNow(); }

// --- presentation ---

void WebForm::ShowText(const std::string& text) {
  UpdateBusy();  // the session's gate holds the reveal
  RevealText(text, [this](const std::string& shown) { SetCaption(Ctl::moji_l, shown); }, clock_, {},
             RevealStepMs(messageSpeed_));
  js::MessageShown(ToUtf8(text));
}

void WebForm::PlayWave(const std::string& file) {
  const int h = js::PlayWave((gameDir_ / "dat" / file).string());
  if (h > 0) wave = h;
}

void WebForm::LoadPicture(const std::string& file) {
  const std::filesystem::path p = gameDir_ / "cg" / file;
  if (!js::LoadPicture(0, p.string())) throw PictureError(sj(p.string()));
}

void WebForm::LoadTitlePicture(const std::string& file) {
  const std::filesystem::path p = gameDir_ / "cg" / file;
  if (!js::LoadPicture(1, p.string())) throw PictureError(sj(p.string()));
}

void WebForm::SetPictureStretch(bool on) { js::SetStretch(on); }

void WebForm::PaintTitleFrame(int r) { js::TitleFrame(r < 0 || r > 2 ? 0 : r); }

void WebForm::PaintBlackFrame() { js::BlackFrame(); }

void WebForm::SetMessageColour(uint32_t colour) { js::SetMessageColour(colour); }

void WebForm::SetCaption(Ctl c, const std::string& text) {
  if (!IsLabel(c)) return;
  std::string& now = captions_[Id(c)];
  if (now == text) return;
  now = text;
  // While the refresh runs the score changes on every tick and the page paints it at
  // most ten times a second: it is only told, and fetches the tokens when it paints.
  if (c == Ctl::score_l && timer2_.on) {
    js::CaptionChanged(Id(c));
    return;
  }
  js::SetCaption(Id(c), Tokens(text));
}

std::string WebForm::CaptionTokens(int ctl) const {
  if (ctl < 0 || ctl >= kCtlCount || !IsLabel(static_cast<Ctl>(ctl))) return std::string();
  return Tokens(captions_[ctl]);
}

void WebForm::SendGauge(Ctl c) {
  GaugeState& g = gauges_[Id(c)];
  if (g.width < 0) g.width = js::GaugeWidth(Id(c));
  // As the page computes it: floor(width * progress / max).
  const int drawn = g.max > 0 ? static_cast<int>(std::floor(g.width * g.progress / g.max)) : 0;
  if (drawn == g.drawn) return;
  g.drawn = drawn;
  js::SetGauge(Id(c), g.max, g.progress);
}

void WebForm::SetGaugeMax(Ctl c, int32_t max) {
  if (!IsGauge(c)) return;
  GaugeState& g = gauges_[Id(c)];
  max = std::max<int32_t>(max, 0);
  const int32_t progress = std::clamp<int32_t>(g.progress, 0, max);
  if (max == g.max && progress == g.progress) return;
  g.max = max;
  g.progress = progress;
  SendGauge(c);
}

void WebForm::SetGaugeProgress(Ctl c, int32_t progress) {
  if (!IsGauge(c)) return;
  GaugeState& g = gauges_[Id(c)];
  progress = std::clamp<int32_t>(progress, 0, g.max);
  if (progress == g.progress) return;
  g.progress = progress;
  SendGauge(c);
}

void WebForm::SetGaugeColours(Ctl c, uint32_t bar, uint32_t back) {
  if (!IsGauge(c)) return;
  GaugeState& g = gauges_[Id(c)];
  if (g.coloured && g.bar == bar && g.back == back) return;
  g.coloured = true;
  g.bar = bar;
  g.back = back;
  js::SetGaugeColours(Id(c), bar, back);
}

void WebForm::SetEnabled(Ctl c, bool on) {
  if (enabled_[Id(c)] == on) return;
  enabled_[Id(c)] = on;
  js::SetEnabled(Id(c), on);
}

void WebForm::SetVisible(Ctl c, bool on) {
  if (visible_[Id(c)] == on) return;
  visible_[Id(c)] = on;
  js::SetVisible(Id(c), on);
}

void WebForm::PlaceEntryBox() { js::PlaceEntryBox(); }

void WebForm::SetTimerEnabled(Timer t, bool on) {
  TimerState& s = t == Timer::Timer2 ? timer2_ : timer3_;
  if (s.on == on) return;
  s.on = on;
  if (on) s.due = js::Now() + s.intervalMs;
  if (t == Timer::Timer2) js::SetRefreshRunning(on);
}

int WebForm::WaitForBox() {
  UpdateBusy();  // a box is always a handler's, or a handler of its own
  for (;;) {
    const BoxAnswer a = js::BoxAnswered();
    if (a != BoxAnswer::None) return static_cast<int>(a);
    js::Wait(RunDueTimers(kIdleWaitMs), true);
  }
}

Answer WebForm::AskYesNo(const std::string& question) {
  js::OpenBox(BoxKind::Confirm, ToUtf8(question));
  switch (static_cast<BoxAnswer>(WaitForBox())) {
    case BoxAnswer::Yes: return Answer::Yes;
    case BoxAnswer::No: return Answer::No;
    default: return Answer::Closed;
  }
}

void WebForm::ShowMessage(const std::string& text) {
  js::OpenBox(BoxKind::Message, ToUtf8(text));
  WaitForBox();
}

void WebForm::ShowError(const std::string& message) {
  js::OpenBox(BoxKind::Error, ToUtf8(ErrorBoxText(message)));
  WaitForBox();
}

std::string WebForm::EntryText() const {
  const std::string typed = js::EntryText();
  std::string out;
  if (!TryToCp932(typed, out)) out = sj(typed);
  return out;
}

}  // namespace zabel::web
