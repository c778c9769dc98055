// The history of finished runs: its line format, its parser and its store.
#include "records/RunHistory.h"

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

#include "records/CodePage.h"
#include "records/FileError.h"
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

// The fields of one run line, in order; the name comes last and keeps any tab it holds.
constexpr size_t kFields = 7;

std::string RunLine(const RunRecord& r) {
  std::string line = r.date;
  for (const std::string& f : {NumberText(r.score), NumberText(r.level), NumberText(r.daysUsed),
                               std::string(EndingWord(r.ending)), std::string(r.record ? "1" : "0"), r.name}) {
    line += '\t';
    line += f;
  }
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
  r.name = std::string(f[6]);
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

void RunHistory::Load() {
  runs_.clear();
  damaged_ = false;
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;  // no run finished yet
  std::ifstream in(path_, std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    Report(sj("記録の履歴 history.dat を読めませんでした。履歴は空で表示します"));
    return;
  }
  int badLine = 0;
  auto runs = ParseRunHistory(bytes, &badLine);
  if (!runs) {
    damaged_ = true;
    Report(sj("記録の履歴 history.dat の") + NumberText(badLine) +
           sj("行目が読めません。履歴は空で表示し、次の保存のときに元のファイルを history.dat.bad として残します"));
    return;
  }
  runs_ = std::move(*runs);
}

void RunHistory::Append(const RunRecord& run) {
  runs_.push_back(run);
  if (runs_.size() > kMaxRuns) runs_.erase(runs_.begin(), runs_.end() - kMaxRuns);
  Save();
}

void RunHistory::NameLastRun(const std::string& name) {
  if (runs_.empty()) return;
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
      std::filesystem::path aside = path_;
      aside += ".bad";
      std::error_code ec;
      std::filesystem::rename(path_, aside, ec);
      damaged_ = false;
    }
    WriteRunHistory(path_, runs_);
  } catch (const FileError& e) {
    Report(sj("記録の履歴 history.dat を保存できませんでした: ") + e.message());
  }
}

void RunHistory::Report(std::string message) {
  if (!error_) error_ = std::move(message);
}

}  // namespace zabel
