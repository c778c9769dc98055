/*
 * Runs the game inside a web page: page events and timers become calls on the Game object, and
 * what the game wants shown goes out through the js bridge. Pump drains the event queue into
 * Dispatch and then runs the due timers; clicks, ticks and the close event reach the game through
 * Handle, which catches exceptions, marks the page busy and saves records. The setters keep a copy
 * of the page's state and pass on changes only. A box blocks in WaitForBox while timers go on
 * ticking, so handlers can nest, and the depth counters tell the outermost one from the rest.
 */
#include "WebForm.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>

#include "Bridge.h"
#include "game/Numbers.h"
#include "game/Reveal.h"
#include "records/CodePage.h"
#include "records/FileError.h"
#include "records/RecordFiles.h"

namespace zabel::web {

namespace {

constexpr double kChainMs = 10;     // a wait this soon after the last was due keeps its pace
constexpr double kIdleWaitMs = 1000;  // no timer runs: wake now and then all the same

int Id(Ctl c) { return static_cast<int>(c); }

// Gates SetCaption, CaptionTokens and Click: a control missing here gets no caption, whatever the
// game sends.
bool IsLabel(Ctl c) {
  switch (c) {
    case Ctl::moji_l: case Ctl::state_l: case Ctl::stage_l: case Ctl::score_l: case Ctl::hi_l:
    case Ctl::time_l: case Ctl::Label10: case Ctl::Label12: case Ctl::Label1: case Ctl::Label13:
      return true;
    default:
      return false;
  }
}

bool IsGauge(Ctl c) { return c == Ctl::hp_l || c == Ctl::mp_l || c == Ctl::score_ll; }

std::string ReadWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace


// Measures each wait from the time the last one was due, so small overruns don't add up. Sleep(5)
// at 100 is due at 105; if the next Sleep(5) comes at 107, it is due at 110 and waits only 3 ms. A
// call 10 ms or more late starts afresh from now.
void WebClock::Sleep(int ms) {
  const double now = js::Now();
  const bool chained = due_ >= 0 && now >= due_ && now - due_ < kChainMs;
  due_ = (chained ? due_ : now) + ms;
  const double remaining = due_ - now;
  // When the time is already used up, or less than half a millisecond is left, the call returns at
  // once and due_ still carries the pace forward.
  if (remaining >= 0.5) js::Sleep(remaining);
}

WebForm::WebForm(std::filesystem::path gameDir, uint64_t seed)
    : gameDir_(std::move(gameDir)),
      random_(seed),
      game_(state_, *this, random_, gameDir_),
      history_(gameDir_ / "dat" / "history.dat") {
  js::ShareState();
  // These arrays are filled directly, not through SetEnabled and SetVisible, so the page gets no
  // call for the starting values; later calls that repeat them are dropped as no change.
  enabled_.fill(true);
  visible_.fill(true);
  for (Ctl c : {Ctl::bouken_b, Ctl::magic_b, Ctl::tokkun_b, Ctl::shop_b}) enabled_[Id(c)] = false;
  for (Ctl c : {Ctl::tokkun_b, Ctl::entry_box, Ctl::bak}) visible_[Id(c)] = false;
  gauges_[Id(Ctl::score_ll)].max = 9999;
  timer2_.intervalMs = 10;
  timer3_.intervalMs = 5;
  timer3_.on = true;
  timer3_.due = js::Now() + timer3_.intervalMs;

  SetCaption(Ctl::moji_l, IntroText());
  SetCaption(Ctl::state_l, TeaserText());
  SetCaption(Ctl::score_l, kScoreStartCaption);
  SetCaption(Ctl::hi_l, "whrer is here ? Why am I here ? GO! GO! still destroy my body !!!!!!!!!!!!!!!");
  SetCaption(Ctl::Label10, sj("新記録達成！！！"));
  SetCaption(Ctl::Label12, sj("ENTRY YOUR NAME！！"));
  SetCaption(Ctl::Label1, sj("PRESENTED BY ザベル工房 ★ TEAM ZABEL"));
  SetCaption(Ctl::Label13, sj("インターネットランキングにチャレンジしよう!!"));
}

// The history is loaded first because Handle ends in WatchRun, which may append to it and also
// shows any problem that Load left behind.
void WebForm::Run() {
  history_.Load();
  Handle([this] { game_.FormCreate(); });
  Pump();
}

void WebForm::Pump() {
  for (int ev = js::NextEvent(); ev != kNoEvent; ev = js::NextEvent()) Dispatch(ev);
  js::PumpDone(RunDueTimers(kIdleWaitMs));
}

// Depths are counted rather than flagged because a tick can run while a box holds another handler
// open; the inner one ending must not clear the busy state.
void WebForm::UpdateBusy() { js::SetBusy(handlerDepth_ > 0 || revealDepth_ > 0); }

void WebForm::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const FileError& e) {
    ShowError(e.message());
  } catch (const std::exception& e) {
    // ShowError expects code page 932 text, so the exception's text is converted first and passed
    // unchanged if it has no exact equivalent.
    std::string text;
    if (!TryToCp932(e.what(), text)) text = e.what();
    ShowError(text);
  } catch (...) {
  }
}

// Only the outermost handler looks at the run and saves. A tick during a click's box takes the
// depth from 1 to 2 and back to 1, so the run is examined once, when the click itself is finished.
// Guarded catches what the handler throws, so the depth is counted down after a failure too.
void WebForm::Handle(const std::function<void()>& handler, bool tick) {
  ++handlerDepth_;
  UpdateBusy();
  Guarded(handler);
  --handlerDepth_;
  UpdateBusy();
  if (handlerDepth_ == 0) {
    // A timer tick writes no record file; the history may have been written by the run
    // that it ended.
    const bool wrote = WatchRun();
    if (!tick || wrote) js::PersistRecords();
  }
}

bool WebForm::WatchRun() {
  const RunEvents ev = runWatch_.AfterHandler(state_, {timer2_.on, visible_[Id(Ctl::entry_box)]});
  if (ev.started) js::RunStarted();
  if (ev.ended) {
    RunRecord run = *ev.ended;
    const std::time_t now = std::time(nullptr);
    char date[32] = "";
    // If no local time can be had, the date stays an empty string.
    if (const std::tm* local = std::localtime(&now)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", local);
    run.date = date;
    history_.Append(run);
  }
  // Comes after Append because the name goes to the last run in the history; if one handler both
  // ends and names a run, the other order would name the previous one.
  if (ev.recordName) history_.NameLastRun(*ev.recordName);
  const bool wrote = ev.ended || ev.recordName;
  if (std::optional<std::string> problem = history_.TakeError()) {
    // The handler has already been counted out here, yet the box lets timers tick. Without raising
    // the depth, each tick would be an outermost handler and enter WatchRun again while the box is
    // open.
    ++handlerDepth_;
    UpdateBusy();
    ShowMessage(*problem);
    --handlerDepth_;
    UpdateBusy();
  }
  return wrote;
}

std::string WebForm::HistoryJson() const {
  auto quoted = [](const std::string& utf8) {
    std::string q = "\"";
    for (char c : utf8) {
      if (c == '"' || c == '\\') q += '\\';
      // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and be
      // dropped along with the control characters.
      if (static_cast<unsigned char>(c) < 0x20) continue;
      q += c;
    }
    return q + "\"";
  };
  std::string out = "[";
  for (const RunRecord& r : history_.runs()) {
    if (out.size() > 1) out += ',';
    const char* ending = r.ending == RunEnding::Died ? "力尽きた"
                         : r.ending == RunEnding::FinalWon ? "ボスに勝ち寿命" : "ボスに敗れた";
    // The stored name is in code page 932 and needs ToUtf8; the ending is a literal from this
    // source and does not.
    out += "{\"date\":" + quoted(r.date) + ",\"score\":" + std::to_string(r.score) +
           ",\"level\":" + std::to_string(r.level) + ",\"days\":" + std::to_string(r.daysUsed) +
           ",\"ending\":" + quoted(ending) + ",\"record\":" + (r.record ? "true" : "false") +
           ",\"name\":" + quoted(ToUtf8(r.name)) + "}";
  }
  return out + "]";
}

void WebForm::Dispatch(int ev) {
  if (ev == kCloseEvent) {
    Handle([this] { game_.FormClose(); });
    return;
  }
  if (ev == kImportEvent) {
    Import();
    return;
  }
  // Control events carry the Ctl value itself; numbers outside the range are ignored.
  if (ev >= 0 && ev < kCtlCount) Click(static_cast<Ctl>(ev));
}

void WebForm::Click(Ctl c) {
  // A click waits in line while an action runs; when its turn comes, a button that
  // has been disabled or hidden meanwhile no longer takes it.
  if (!enabled_[Id(c)] || !visible_[Id(c)]) return;
  if (c == Ctl::entry_box || IsLabel(c) || IsGauge(c)) return;
  // These two buttons also depend on the entry box: while it is hidden or disabled, their clicks
  // are dropped.
  if ((c == Ctl::Button2 || c == Ctl::Button3) &&
      (!enabled_[Id(Ctl::entry_box)] || !visible_[Id(Ctl::entry_box)]))
    return;
  void (Game::*handler)() = nullptr;
  switch (c) {
    case Ctl::bouken_b: handler = &Game::bouken_bClick; break;
    case Ctl::re: handler = &Game::reClick; break;
    case Ctl::magic_b: handler = &Game::magic_bClick; break;
    case Ctl::tokkun_b: handler = &Game::tokkun_bClick; break;
    case Ctl::shop_b: handler = &Game::shop_bClick; break;
    case Ctl::Button2: handler = &Game::Button2Click; break;
    case Ctl::Button3: handler = &Game::Button3Click; break;
    case Ctl::BitBtn1: handler = &Game::BitBtn1Click; break;
    default: return;
  }
  Handle([this, handler] { (game_.*handler)(); });
}

void WebForm::Import() {
  // The files are checked by the game's own readers first: a damaged file is refused
  // with the reader's error and nothing in the game folder changes.
  const std::filesystem::path from("/import");
  const std::filesystem::path my = from / "my.dat", ex = from / "ex.dat", runs = from / "history.dat";
  bool ok = false;
  Handle([&] {
    // A scratch record takes the loaded values, so the check leaves the running game's state
    // alone.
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
    // Reached only if every file present was read: a reader's exception ends in Guarded and the
    // return above leaves just the lambda, so ok stays false in both cases. Missing files are
    // skipped.
    ok = true;
  });
  if (ok) {
    for (const auto& p : {my, ex, runs}) {
      if (!std::filesystem::exists(p)) continue;
      const std::string bytes = ReadWhole(p);
      std::ofstream out(game_.DatPath(p.filename().string()), std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  }
  // The import folder is emptied after a refusal as well, so a refused file isn't met again by the
  // next import.
  std::error_code ec;
  std::filesystem::remove_all(from, ec);
  if (ok) js::ImportDone();
}

// Runs whichever timers are due and returns the milliseconds until the next one, between 0 and
// idleMs. Pump and WaitForBox both use the result as their waiting time.
double WebForm::RunDueTimers(double idleMs) {
  const double now = js::Now();
  auto tick = [&](TimerState& t, void (Game::*handler)()) {
    if (!t.on || now < t.due) return;
    js::Ticked(&t == &timer2_ ? 2 : 3);
    // Like the toolkit's timers, a late timer fires once and keeps its interval from now.
    t.due = std::max(t.due + t.intervalMs, now + 1);
    // The next due time is set before the handler runs, since the handler may open a box whose
    // loop comes back here; with the old time the same tick would fire again at once. With a 10 ms
    // interval due at 100, a tick at 103 is next due at 110, and one at 150 at 151.
    Handle([this, handler] { (game_.*handler)(); }, true);
  };
  tick(timer3_, &Game::Timer3Timer);
  tick(timer2_, &Game::Timer2Timer);
  // The clock is read again because the handlers may have taken a while.
  const double after = js::Now();
  double next = idleMs;
  for (const TimerState* t : {&timer2_, &timer3_})
    if (t->on) next = std::min(next, t->due - after);
  return std::max(next, 0.0);
}

// Returns 0 when the game has closed and its records are saved, 1 when it could not be done now.
// It calls FormClose without Handle, since Handle would answer a file error with a box.
int WebForm::CloseNow() {
  if (handlerDepth_ > 0 || revealDepth_ > 0) return 1;
  // No box can open now: a failure to write is shown by the loop when the page comes back.
  try {
    game_.FormClose();
  } catch (const FileError&) {
    // Queued so that Dispatch runs the close again through Handle, which can show the error.
    js::QueueEvent(kCloseEvent);
    return 1;
  }
  js::PersistRecords();
  return 0;
}

// --- presentation ---

void WebForm::ShowText(const std::string& text) {
  ++revealDepth_;
  UpdateBusy();
  RevealText(text, [this](const std::string& shown) { SetCaption(Ctl::moji_l, shown); }, clock_);
  --revealDepth_;
  UpdateBusy();
  // The page is given the days used, counted back from the days left.
  js::MessageShown(ToUtf8(text), numbers::kStartDays - state_.tmy.days);
}

void WebForm::PlayWave(const std::string& file) {
  const int h = js::PlayWave((gameDir_ / "dat" / file).string());
  // A result of zero or less leaves the earlier handle in place.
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

// Any frame number outside 0 to 2 paints frame 0.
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

// Lets the page fetch a caption it was only told about; a number out of range or a control that is
// no label gives an empty string.
std::string WebForm::CaptionTokens(int ctl) const {
  if (ctl < 0 || ctl >= kCtlCount || !IsLabel(static_cast<Ctl>(ctl))) return std::string();
  return Tokens(captions_[ctl]);
}

// Calls the page only when the bar's drawn length changes. At width 100 and max 9999, progress 150
// and 199 both draw 1, so the second sends nothing; 200 draws 2 and is sent. A negative width
// means it has not been measured yet, and a max of 0 draws nothing instead of dividing by zero.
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
  // Lowering the maximum pulls the progress down with it: 20 of 50 becomes 10 of 10. Both are
  // stored before the one SendGauge, so no half-changed bar is drawn.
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
  // Clamped to the current maximum, so a larger maximum must be set first: with max 50, progress
  // 80 is kept as 50 and stays 50 when the maximum grows.
  progress = std::clamp<int32_t>(progress, 0, g.max);
  if (progress == g.progress) return;
  g.progress = progress;
  SendGauge(c);
}

void WebForm::SetGaugeColours(Ctl c, uint32_t bar, uint32_t back) {
  if (!IsGauge(c)) return;
  GaugeState& g = gauges_[Id(c)];
  // The coloured flag lets the first call through even if its colours equal the values already
  // stored.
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

// Turning on a timer that already runs does not restart its interval; only a change from off to on
// sets a new due time.
void WebForm::SetTimerEnabled(Timer t, bool on) {
  TimerState& s = t == Timer::Timer2 ? timer2_ : timer3_;
  if (s.on == on) return;
  s.on = on;
  if (on) s.due = js::Now() + s.intervalMs;
  if (t == Timer::Timer2) js::SetRefreshRunning(on);
}

// Blocks the calling handler until the box is answered. Timers run here but queued events are not
// taken, so clicks wait for Pump.
int WebForm::WaitForBox() {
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
    // Any answer other than yes or no counts as closed.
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
  // An exact conversion is tried first; text that has none falls back to the lenient one.
  if (!TryToCp932(typed, out)) out = sj(typed);
  return out;
}

}  // namespace zabel::web
