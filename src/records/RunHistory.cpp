// The history of finished runs: its line format, its parser and its store.
#include "records/RunHistory.h"

#include <array>
#include <charconv>
#include <system_error>

#include "records/CodePage.h"
#include "records/FileError.h"
#include "records/NameLine.h"
#include "records/TextFile.h"

namespace zabel {

namespace {

constexpr std::array<std::pair<RunEnding, std::string_view>, 3> kEndings = {{
    {RunEnding::Died, "died"},
    {RunEnding::FinalWon, "final-won"},
    {RunEnding::FinalLost, "final-lost"},
}};

std::string_view EndingWord(RunEnding e) {
  for (const auto& [ending, word] : kEndings)
    if (ending == e) return word;
  return "died";
}

std::optional<RunEnding> EndingOf(std::string_view word) {
  for (const auto& [ending, w] : kEndings)
    if (w == word) return ending;
  return std::nullopt;
}

// The fields of one run line up to the name, in order; the seed may follow the name.
constexpr size_t kFields = 7;

std::string RunLine(const RunRecord& r) {
  std::string line = r.date;
  for (const std::string& f : {NumberText(r.score), NumberText(r.level), NumberText(r.daysUsed),
                               std::string(EndingWord(r.ending)), std::string(r.record ? "1" : "0"), r.name}) {
    line += '\t';
    line += f;
  }
  if (r.seed) line += '\t' + std::to_string(*r.seed);
  return line;
}

std::optional<RunRecord> ParseRunLine(std::string_view line) {
  std::array<std::string_view, kFields> f;
  for (size_t i = 0; i + 1 < kFields; ++i) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    f[i] = line.substr(0, tab);
    line.remove_prefix(tab + 1);
  }
  f[kFields - 1] = line;
  RunRecord r;
  r.date = std::string(f[0]);
  const auto score = ParseNumberToken(f[1]), level = ParseNumberToken(f[2]), days = ParseNumberToken(f[3]);
  const auto ending = EndingOf(f[4]);
  if (r.date.empty() || !score || !level || !days || !ending || (f[5] != "0" && f[5] != "1")) return std::nullopt;
  r.score = *score;
  r.level = *level;
  r.daysUsed = *days;
  r.ending = *ending;
  r.record = f[5] == "1";
  // The seed came later, as a last field after the name; lines from before it end with
  // the name. A name never holds a tab (NameLine.h refuses it), but one written by hand
  // may: only a decimal number after the last tab is taken as the seed.
  std::string_view rest = f[6];
  if (const size_t tab = rest.rfind('\t'); tab != std::string_view::npos) {
    const std::string_view digits = rest.substr(tab + 1);
    uint64_t seed = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
    if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) {
      r.seed = seed;
      rest = rest.substr(0, tab);
    }
  }
  r.name = std::string(rest);
  return r;
}

}  // namespace

std::string RunHistoryText(const std::vector<RunRecord>& runs) {
  std::string text = std::string(kRunHistoryHeader) + "\r\n";
  for (const RunRecord& r : runs) text += RunLine(r) + "\r\n";
  return text;
}

std::optional<std::vector<RunRecord>> ParseRunHistory(std::string_view bytes, int* badLine) {
  MemorySource source(bytes);
  TextReader reader(source);
  int lineNo = 1;
  auto fail = [&]() -> std::optional<std::vector<RunRecord>> {
    if (badLine) *badLine = lineNo;
    return std::nullopt;
  };
  if (reader.AtEnd() || reader.ReadLine() != kRunHistoryHeader) return fail();
  std::vector<RunRecord> runs;
  while (!reader.AtEnd()) {
    ++lineNo;
    const std::string line = reader.ReadLine();
    if (line.empty() && reader.AtEnd()) break;  // a last line end of its own
    auto run = ParseRunLine(line);
    if (!run) return fail();
    runs.push_back(std::move(*run));
  }
  return runs;
}

void WriteRunHistory(const std::filesystem::path& path, const std::vector<RunRecord>& runs) {
  WriteTextFile(path, [&](OutputTextFile& f) {
    f.WriteLine(kRunHistoryHeader);
    for (const RunRecord& r : runs) f.WriteLine(RunLine(r));
  });
}

std::filesystem::path RunHistory::KeptPath() const {
  std::filesystem::path kept = path_;
  kept += ".bad";
  return kept;
}

void RunHistory::Load() {
  runs_.clear();
  damaged_ = false;
  // The temporary files of a history save that was killed, and of its kept copy.
  RemoveStaleTemporaryFiles(path_);
  RemoveStaleTemporaryFiles(KeptPath());
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;  // no run finished yet
  // What stands at history.dat when it cannot be read: a file of the player's is kept
  // aside at the next save (once: an older copy stays); a folder, a pipe or a device
  // is nobody's history and is left alone.
  const bool keptBefore = std::filesystem::exists(std::filesystem::symlink_status(KeptPath(), ec));
  const std::string fate =
      keptBefore ? sj("。前に読めなかった履歴が history.dat.bad に残っているので、このファイルは次の保存のときに置き換わります")
                 : sj("。次の保存のときに元のファイルを history.dat.bad として残します");
  std::string bytes;
  try {
    ReadTextFile(path_, [&](InputTextFile& f) { bytes = f.ReadAllBytes(); });
  } catch (const FileError& e) {
    damaged_ = std::filesystem::is_regular_file(path_, ec);
    Report(sj("記録の履歴 history.dat を読めませんでした: ") + e.message() + sj("。履歴は空で表示します") +
           (damaged_ ? fate : std::string()));
    return;
  }
  int badLine = 0;
  auto runs = ParseRunHistory(bytes, &badLine);
  if (!runs) {
    damaged_ = true;
    Report(sj("記録の履歴 history.dat の") + NumberText(badLine) + sj("行目が読めません。履歴は空で表示します") + fate);
    return;
  }
  runs_ = std::move(*runs);
}

void RunHistory::Append(const RunRecord& run) {
  if (RefusedName(run.name)) return;
  runs_.push_back(run);
  if (runs_.size() > kMaxRuns) runs_.erase(runs_.begin(), runs_.end() - kMaxRuns);
  Save();
}

void RunHistory::NameLastRun(const std::string& name) {
  if (runs_.empty() || RefusedName(name)) return;
  runs_.back().record = true;
  runs_.back().name = name;
  Save();
}

std::optional<std::string> RunHistory::TakeError() {
  if (!error_ || reported_) return std::nullopt;
  reported_ = true;
  return error_;
}

void RunHistory::Save() {
  try {
    if (damaged_) {
      // The file this session could not read is kept as history.dat.bad, as a .bak
      // copy is: only the first one, never replaced by a later one. Renamed, not
      // copied, so that a file without read permission is kept as well.
      const std::filesystem::path kept = KeptPath();
      std::error_code ec;
      const std::filesystem::file_status st = std::filesystem::symlink_status(kept, ec);
      if (!std::filesystem::exists(st)) {
        std::filesystem::rename(path_, kept, ec);
        if (ec) throw IoError(103);  // not kept: not replaced either
      } else if (!std::filesystem::is_regular_file(st)) {
        throw IoError(103);
      }
      damaged_ = false;
    }
    WriteRunHistory(path_, runs_);
  } catch (const FileError& e) {
    Report(sj("記録の履歴 history.dat を保存できませんでした: ") + e.message());
  }
}

bool RunHistory::RefusedName(const std::string& name) {
  if (!NameHoldsControl(name)) return false;
  Report(sj("記録の履歴 history.dat を保存できませんでした: ") + NameError().message());
  return true;
}

void RunHistory::Report(std::string message) {
  if (!error_) error_ = std::move(message);
}

}  // namespace zabel
