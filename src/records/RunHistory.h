// The history of finished runs, kept in dat/history.dat beside the save files: one
// line per run (date, score, level, days used, how the run ended, whether it made a
// record, the name stored with that record, and the run's seed), oldest first, in code page 932 with
// CR LF, rewritten whole and atomically like the other saves.
//
// The history is a comfort, never a condition of play: a missing file is an empty
// history, a damaged or unreadable one is shown as empty and reported once, and a
// failed save is reported once and the game goes on.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zabel {

// How a run ended.
enum class RunEnding {
  Died,        // HP ran out before the days did
  FinalWon,    // the days ran out and the final battle was won (the hero dies of age)
  FinalLost,   // the days ran out and the final battle was lost
};

struct RunRecord {
  std::string date;      // "YYYY-MM-DD HH:MM", local time, supplied by the window
  int32_t score = 0;     // the score the last refresh stored
  int32_t level = 0;     // the stored level lv, as the result file writes it
  int32_t daysUsed = 0;  // 365 - days left
  RunEnding ending = RunEnding::Died;
  bool record = false;   // the run beat the high score (the new-record box came up)
  std::string name;      // code page 932: the name stored with the record, else empty
  std::optional<uint64_t> seed{};  // the seed the run started from; none in lines written before seeds were kept

  bool operator==(const RunRecord&) const = default;
};

// The file's first line; a file without it is not a history.
inline constexpr std::string_view kRunHistoryHeader = "ZABEL2 RUNS 1";
// The most runs kept: the oldest go when a new one comes.
inline constexpr size_t kMaxRuns = 1000;

// The file's bytes for `runs`, header first, every line ended by CR LF.
std::string RunHistoryText(const std::vector<RunRecord>& runs);
// The runs of a history file's bytes; nothing when the bytes are no history (no
// header, a line with missing fields, a number that is no number, an unknown ending).
// `badLine` then tells the first line that failed (1 = the header).
std::optional<std::vector<RunRecord>> ParseRunHistory(std::string_view bytes, int* badLine = nullptr);

// Writes `runs` to `path` through the atomic writer: the old file stays until the new
// one is complete. Throws IoError as every save does.
void WriteRunHistory(const std::filesystem::path& path, const std::vector<RunRecord>& runs);

// The history as the game uses it: loaded once, appended to at the end of each run,
// its last run named when the record is stored. Never throws: problems are kept as
// one message (code page 932) that TakeError hands out once per session.
class RunHistory {
 public:
  explicit RunHistory(std::filesystem::path path) : path_(std::move(path)) {}

  // Reads the file (as every file of the game: a folder, a pipe or a device in its
  // place is refused at once), after removing what saves killed part-way left. Missing:
  // empty, no message. Unreadable or damaged: empty, with a message; a file of the
  // player's is kept aside as history.dat.bad at the next save, so that a mistaken
  // edit or a permission can be mended by hand. Only the first such file is kept: a
  // history.dat.bad already there stays, and the file is then replaced.
  void Load();
  // Adds a finished run (dropping the oldest beyond kMaxRuns) and saves.
  void Append(const RunRecord& run);
  // The record of the last run was stored under `name`: saves it with the run.
  // A name with a control character (NameLine.h) is refused in both, with a message:
  // the history and its file stay as they were.
  void NameLastRun(const std::string& name);

  const std::vector<RunRecord>& runs() const { return runs_; }
  const std::filesystem::path& path() const { return path_; }
  // The first problem of this session, once; nothing afterwards or when all went well.
  std::optional<std::string> TakeError();

 private:
  void Save();
  // True (and the problem kept for TakeError) when `name` cannot stand in a line.
  bool RefusedName(const std::string& name);
  void Report(std::string message);
  std::filesystem::path KeptPath() const;  // history.dat.bad

  std::filesystem::path path_;
  std::vector<RunRecord> runs_;
  bool damaged_ = false;  // the file on disk could not be read: set it aside before saving
  std::optional<std::string> error_;
  bool reported_ = false;
};

}  // namespace zabel
