// The game's files: the save file my.dat, the achievement file ex.dat, the four
// name tables and the result file 結果.txt. Every routine follows the file error
// rule: a failed step throws IoError, the file is closed on the way out, and a file
// that cannot be opened is reported as code 103. Loading stores each value into the
// record as soon as it is read, so a load that fails keeps what came before.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "records/NameTable.h"
#include "records/PlayerRecord.h"

namespace zabel {

// my.dat: the name line, then the 18 numbers of fields 2 to 19.
void LoadSaveFile(const std::filesystem::path& path, PlayerRecord& rec);
// my.dat's bytes read as LoadSaveFile reads the file, for a look at a record before
// it is loaded (the browser's import, its records window): the same line ends, the
// same byte 26, the same numbers. Throws IoError(106) where LoadSaveFile would.
void ReadSaveBytes(std::string_view bytes, PlayerRecord& rec);
// ex.dat: the 9 achievement numbers.
void LoadAchievementFile(const std::filesystem::path& path, PlayerRecord& rec);
// One name table: entry k := line k for k = 1..256; missing lines leave empty entries.
void LoadNameTable(const std::filesystem::path& path, NameTable& table);

// What a rewrite of my.dat or ex.dat does with a file in its place that this run
// has not seen: neither read whole (the load of it failed, never came to it, or the
// file ended before its last value) nor written itself. `replace` writes over it like over any file; `keepBackup` first
// keeps it as <file>.bak (KeepCopy: one copy, an older one stays), so that a load
// that stopped early never costs the player the file it did not read. A backup that
// cannot be made fails the write with 103, the file unchanged.
enum class UnseenFile { replace, keepBackup };

// Rewrite my.dat whole (the previous file stays intact when writing fails). A name that
// holds a control character is refused with NameError (NameLine.h): nothing is written.
void WriteSaveFile(const std::filesystem::path& path, const PlayerRecord& rec,
                   UnseenFile unseen = UnseenFile::replace);
// Rewrite ex.dat whole (the previous file stays intact when writing fails).
void WriteAchievementFile(const std::filesystem::path& path, const PlayerRecord& rec,
                          UnseenFile unseen = UnseenFile::replace);
// Forgets that this process has seen `path`: a start of the game has read nothing yet.
void ForgetSeenFile(const std::filesystem::path& path);
// Where the backup of a file goes: <file>.bak beside it.
std::filesystem::path BackupPath(const std::filesystem::path& file);

// One title of the result file: the achievement value it rests on, and when it is
// earned. A counter earns its title above 20 (from kCounterTitleAt on); a flag only
// when it is exactly 1.
struct TitleRule {
  Int32 PlayerRecord::*value;
  bool counter;
  const char* utf8;  // the title as it stands in the title line, in UTF-8
};
inline constexpr int32_t kCounterTitleAt = 21;
// The nine titles in the order of the title line.
extern const std::array<TitleRule, 9> kTitleRules;
// Whether `rule`'s title is earned by the record's values.
bool TitleEarned(const TitleRule& rule, const PlayerRecord& rec);

// The title line of the result file: empty, or "称号:" and the titles earned.
std::string ResultTitleLine(const PlayerRecord& rec);
// The whole result file, 8 lines each ended by CR LF. `stageName` is the name of the
// current map, `scoreCaption` what the score label shows at that moment.
std::string ResultFileText(const PlayerRecord& rec, const std::string& stageName,
                           const std::string& scoreCaption);
// Rewrite 結果.txt with ResultFileText (the previous file stays intact when writing fails);
// a name with a control character is refused as by WriteSaveFile.
void WriteResultFile(const std::filesystem::path& path, const PlayerRecord& rec,
                     const std::string& stageName, const std::string& scoreCaption);

}  // namespace zabel
