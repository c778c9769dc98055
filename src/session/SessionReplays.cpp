// The session's seeds, the replay it records of every run, the kept replays in the
// records' folder, and playback: the parts of the session that issue 31 of the game's
// own list added (see Session.h for the contract).
#include <algorithm>
#include <system_error>

#include "records/CodePage.h"
#include "records/FileError.h"
#include "records/TextReader.h"
#include "records/TextWriter.h"
#include "session/Session.h"

namespace zabel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kReplayExtension = ".replay";

// The file name of a run's replay: its date's digits and its seed, so that names sort
// by date and the same seed played twice in a minute still gets two files.
std::string ReplayFileStem(const std::string& date, uint64_t seed) {
  std::string digits;
  for (char c : date)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.size() == 12) digits.insert(8, "-");
  if (digits.empty()) digits = "run";
  return digits + "-" + std::to_string(seed);
}

bool PlainFileName(const std::string& file) {
  return !file.empty() && file.find('/') == std::string::npos && file.find('\\') == std::string::npos &&
         file != "." && file != ".." && fs::path(file).extension() == kReplayExtension;
}

}  // namespace

Session::Fingerprint Session::TakeFingerprint() const {
  return Fingerprint{state_.tmy,    state_.lv3_f, state_.score_base, state_.played, state_.record_unsaved,
                     timerOn_,      shown_,       enabled_,          run_.draws};
}

void Session::BeginRun() {
  uint64_t seed;
  if (playback_) {
    seed = playback_->replay.seed;
    playback_->restarting = false;
  } else if (armedSeed_) {
    seed = *armedSeed_;
  } else {
    seed = hooks_.clockSeed ? hooks_.clockSeed() : runsStarted_ + 1;
  }
  ++runsStarted_;
  armedSeed_.reset();
  run_.Seed(seed);
  runSeed_ = seed;
  recording_ = Replay{};
  recording_.seed = seed;
  recordingOn_ = !playback_;
  awaitingRecordName_ = false;
  keptFile_.clear();
}

void Session::RecordedTick() {
  if (!recordingOn_) {
    game_.Timer2Timer();
    return;
  }
  // The step goes in before the tick runs: a box the tick opens, and the ticks inside
  // that box, come after it. A tick that changed nothing is taken out again.
  const size_t at = recording_.steps.size();
  const uint64_t run = runsStarted_;
  recording_.steps.push_back(ReplayStep::Of(ReplayStep::Kind::Tick));
  const Fingerprint before = TakeFingerprint();
  game_.Timer2Timer();
  if (run == runsStarted_ && recordingOn_ && recording_.steps.size() == at + 1 && TakeFingerprint() == before)
    recording_.steps.pop_back();
}

void Session::StartSeeded(uint64_t seed) {
  if (playback_ || !TakesClick(Ctl::re)) return;
  gate_.Click(
      [this, seed] {
        AddStep(ReplayStep::ClickOn(Ctl::re));
        armedSeed_ = seed;
        game_.reClick();
        armedSeed_.reset();  // a No keeps the game and drops the seed
      },
      [this] { return TakesClick(Ctl::re) && !playback_; });
}

std::optional<std::string> Session::TakeHistoryError() {
  if (auto e = history_.TakeError()) return e;
  if (!replayError_ || replayErrorTaken_) return std::nullopt;
  replayErrorTaken_ = true;
  return replayError_;
}

// --- the kept replays ---

fs::path Session::ReplayFolder() const { return liveFolders_.RecordFile("replays"); }

void Session::KeepReplay() {
  try {
    const fs::path folder = ReplayFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw IoError(103);
    if (keptFile_.empty()) {
      const std::string stem = ReplayFileStem(recording_.outcome ? recording_.outcome->date : "", recording_.seed);
      std::string file = stem + kReplayExtension;
      for (int n = 2; fs::exists(fs::symlink_status(folder / file, ec)); ++n)
        file = stem + "-" + std::to_string(n) + kReplayExtension;
      keptFile_ = file;
    }
    const std::string text = ReplayText(recording_);
    WriteTextFile(folder / keptFile_, [&](OutputTextFile& f) { f.WriteBytes(text); });
    // The oldest go beyond the last kMaxKeptReplays.
    std::vector<KeptReplay> kept = KeptReplays();
    for (size_t i = kMaxKeptReplays; i < kept.size(); ++i) fs::remove(folder / kept[i].file, ec);
  } catch (const FileError& e) {
    if (!replayError_) replayError_ = sj("再生ファイルを保存できませんでした: ") + e.message();
  }
}

std::vector<Session::KeptReplay> Session::KeptReplays() const {
  std::vector<KeptReplay> kept;
  std::error_code ec;
  for (fs::directory_iterator it(ReplayFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (!PlainFileName(file) || !it->is_regular_file(ec)) continue;
    const auto replay = LoadKeptReplay(file, nullptr);
    if (!replay) continue;
    KeptReplay k;
    k.file = file;
    k.seed = replay->seed;
    if (replay->outcome) {
      k.date = replay->outcome->date;
      k.score = replay->outcome->score;
      k.record = replay->outcome->record;
    }
    for (const ReplayStep& s : replay->steps)
      if (s.kind == ReplayStep::Kind::Name) k.name = ToUtf8(s.name);
    kept.push_back(std::move(k));
  }
  std::sort(kept.begin(), kept.end(), [](const KeptReplay& a, const KeptReplay& b) {
    return a.date != b.date ? a.date > b.date : a.file > b.file;
  });
  return kept;
}

std::optional<Replay> Session::LoadKeptReplay(const std::string& file, std::string* error) const {
  if (!PlainFileName(file)) {
    if (error) *error = "再生ファイルの名前が正しくありません: " + file;
    return std::nullopt;
  }
  std::string bytes;
  try {
    ReadTextFile(ReplayFolder() / file, [&](InputTextFile& f) { bytes = f.ReadAllBytes(); });
  } catch (const FileError& e) {
    if (error) *error = "再生ファイル " + file + " を読めませんでした: " + ToUtf8(e.message());
    return std::nullopt;
  }
  return ParseReplay(bytes, error);
}

bool Session::RemoveKeptReplay(const std::string& file) {
  if (!PlainFileName(file)) return false;
  std::error_code ec;
  return fs::remove(ReplayFolder() / file, ec) && !ec;
}

// --- playback ---

bool Session::StartPlayback(Replay replay) {
  if (Busy() || playback_) return false;
  // A watched run is not the player's: what its rules save goes to a folder of its own.
  GameFolders own = liveFolders_;
  own.records = own.result = own.settings = PlaybackFolder();
  own.besideGame = false;
  own.tried.clear();
  std::error_code ec;
  fs::remove_all(own.records, ec);
  fs::create_directories(own.records, ec);
  if (ec || !fs::is_directory(own.records, ec)) return false;
  // It starts from the player's files as they are (the starting records where there
  // are none), as the headless player starts from those of its folder.
  for (const char* file : {"my.dat", "ex.dat"})
    fs::copy_file(liveFolders_.RecordFile(file), own.RecordFile(file), ec);
  if (!PrepareGameFolders(own)) return false;
  playback_.emplace();
  playback_->replay = std::move(replay);
  playback_->playerRecord = state_.tmy;
  game_.UseFolders(own);
  recordingOn_ = false;
  SchedulePlaybackStep();
  return true;
}

void Session::StopPlayback() {
  if (!playback_) return;
  playback_->stopping = true;
  if (!Busy()) EndPlayback();  // else after the step under way
}

bool Session::PlayThrough(Replay replay) {
  if (Busy() || playback_) return false;
  playback_.emplace();
  playback_->replay = std::move(replay);
  playback_->keepHistory = true;
  recordingOn_ = false;
  while (PlayNextStep()) {
  }
  const bool fitted = !playback_->misfit;
  EndPlayback();
  return fitted;
}

void Session::SchedulePlaybackStep() {
  playback_->stepWanted = true;
  if (hooks_.schedule) hooks_.schedule();
  else Drain();
}

void Session::EndPlayback() {
  if (playback_ && playback_->playerRecord) {
    // The watched run's achievements into its own folder, as the close writes them;
    // then the player's own record back, and the player's folders. A record box the
    // run left up is the watched run's: it goes, as after OK !!!.
    gate_.Run([this] { game_.FormClose(); });
    const PlayerRecord& was = *playback_->playerRecord;
    PlayerRecord& t = state_.tmy;
    t.name = was.name;
    for (Int32 PlayerRecord::*n : {&PlayerRecord::hiscore, &PlayerRecord::res1, &PlayerRecord::res2}) t.*n = was.*n;
    for (Int32 PlayerRecord::*n : kAchievementNumbers) t.*n = was.*n;
    state_.record_unsaved = false;
    game_.UseFolders(liveFolders_);
    if (Shown(Ctl::entry_box)) {
      SetVisible(Ctl::entry_box, false);
      SetEnabled(Ctl::re, true);
    }
  }
  playback_.reset();
  // The run watch saw the playback's run: the history takes no run from it, and the
  // next live run starts a recording of its own at its restart.
  recordingOn_ = false;
}

std::optional<ReplayStep> Session::PlayTicksThen(ReplayStep::Kind kind) {
  Playback& p = *playback_;
  const std::vector<ReplayStep>& steps = p.replay.steps;
  while (p.next < steps.size() && steps[p.next].kind == ReplayStep::Kind::Tick) {
    ++p.next;
    gate_.Tick([this] { game_.Timer2Timer(); });
  }
  if (p.next < steps.size() && steps[p.next].kind == kind) return steps[p.next++];
  p.misfit = true;
  return std::nullopt;
}

bool Session::PlayNextStep() {
  Playback& p = *playback_;
  if (!p.started) {
    // The run begins with its restart, whose question (a game in play) is answered yes.
    p.started = true;
    p.restarting = true;
    gate_.Run([this] { game_.reClick(); });
    if (playback_) playback_->restarting = false;
    WatchRun();
    return true;
  }
  if (p.misfit || p.next >= p.replay.steps.size()) return false;
  const ReplayStep step = p.replay.steps[p.next++];
  switch (step.kind) {
    case ReplayStep::Kind::Tick:
      gate_.Tick([this] { game_.Timer2Timer(); });
      break;
    case ReplayStep::Kind::Click: {
      void (Game::*handler)() = ClickHandler(step.control);
      if (!handler || !TakesClick(step.control)) {
        // The records in play differ from the recorded run's (a record that is no
        // record here): the click does not reach, nor does the name it would ask.
        if (p.next < p.replay.steps.size() && p.replay.steps[p.next].kind == ReplayStep::Kind::Name) ++p.next;
        break;
      }
      gate_.Run([this, handler] { (game_.*handler)(); });
      break;
    }
    default:
      p.misfit = true;  // an answer, a name or a box with no question or box open
      return false;
  }
  WatchRun();
  return true;
}

}  // namespace zabel
