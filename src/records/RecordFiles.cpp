// The save file, the achievement file, the name tables and the result file, over
// the text-file layer (which closes every file on the way out and reports failures
// by their codes).
#include "records/RecordFiles.h"

#include <array>
#include <functional>
#include <set>
#include <vector>

#include "records/CodePage.h"
#include "records/NameLine.h"
#include "records/TextFile.h"

namespace zabel {

namespace {

// The numbers of my.dat, lines 2 to 19, in file order.
constexpr std::array<Int32 PlayerRecord::*, 18> kSaveNumbers = {
    &PlayerRecord::gold,   &PlayerRecord::lv,      &PlayerRecord::res1,    &PlayerRecord::res2,
    &PlayerRecord::maxhp,  &PlayerRecord::maxmp,   &PlayerRecord::hp,      &PlayerRecord::mp,
    &PlayerRecord::st_str, &PlayerRecord::st_int,  &PlayerRecord::st_vit,  &PlayerRecord::st_adx,
    &PlayerRecord::item,   &PlayerRecord::mapno,   &PlayerRecord::expv,    &PlayerRecord::reaitem,
    &PlayerRecord::hiscore, &PlayerRecord::nakama,
};

std::string Num(int32_t v) { return NumberText(v); }

// my.dat and ex.dat as this process has seen them: the paths it has read whole or
// written itself. A file is as it was seen until another program changes it, which
// the game does not guard against within one run.
std::set<std::filesystem::path>& SeenFiles() {
  static std::set<std::filesystem::path> seen;
  return seen;
}
std::filesystem::path SeenKey(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path key = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
  return ec ? p : key;
}

// Loads a file of the record: it counts as seen only once it is read whole, every
// value from the file itself. A file that ended before its last value (short or cut)
// loads with zeros for the rest, but it is not seen: it is kept before it is replaced.
void LoadRecordFile(const std::filesystem::path& path, const std::function<void(InputTextFile&)>& body) {
  const std::filesystem::path key = SeenKey(path);
  SeenFiles().erase(key);
  bool whole = false;
  ReadTextFile(path, [&](InputTextFile& f) {
    body(f);
    whole = !f.endedEarly();
  });
  if (whole) SeenFiles().insert(key);
}

// Rewrites a file of the record, keeping a file it has not seen first if asked to.
void WriteRecordFile(const std::filesystem::path& path, UnseenFile unseen,
                     const std::function<void(OutputTextFile&)>& body) {
  const std::filesystem::path key = SeenKey(path);
  const bool keep = unseen == UnseenFile::keepBackup && SeenFiles().count(key) == 0;
  WriteTextFile(path, body, keep ? BackupPath(path) : std::filesystem::path());
  SeenFiles().insert(key);
}

// The eight lines of the result file, without their line ends.
std::vector<std::string> ResultLines(const PlayerRecord& r, const std::string& stageName,
                                     const std::string& scoreCaption) {
  static const std::string header = sj("■ミルトデータ");
  static const std::string namePrefix = sj("名前："), nameSuffix = sj("さん");
  static const std::string rare = sj(" レア:");
  static const std::string companions = sj("G 仲間:"), stage = sj("人 STAGE:"), shrine = sj("のほこら");
  return {
      header,
      namePrefix + r.name + nameSuffix,
      "LV:" + Num(r.lv) + " MAXHP:" + Num(r.maxhp) + " MAXMP:" + Num(r.maxmp),
      "STR:" + Num(r.st_str) + " INT:" + Num(r.st_int) + " VIT:" + Num(r.st_vit) + " ADX:" + Num(r.st_adx),
      "ITEM:" + Num(r.item) + rare + Num(r.reaitem),
      "GOLD:" + Num(r.gold) + companions + Num(r.nakama) + stage + stageName + shrine,
      scoreCaption,
      ResultTitleLine(r),
  };
}

}  // namespace

namespace {
// my.dat's lines, from a file or from bytes in memory.
template <class Lines>
void ReadSaveLines(Lines& f, PlayerRecord& rec) {
  rec.name = f.ReadLine();
  for (auto field : kSaveNumbers) rec.*field = f.ReadNumber();
}
}  // namespace

void LoadSaveFile(const std::filesystem::path& path, PlayerRecord& rec) {
  LoadRecordFile(path, [&](InputTextFile& f) { ReadSaveLines(f, rec); });
}

void ReadSaveBytes(std::string_view bytes, PlayerRecord& rec) {
  MemorySource source(bytes);
  TextReader reader(source);
  ReadSaveLines(reader, rec);
}

void LoadAchievementFile(const std::filesystem::path& path, PlayerRecord& rec) {
  LoadRecordFile(path, [&](InputTextFile& f) {
    for (auto field : kAchievementNumbers) rec.*field = f.ReadNumber();
  });
}

void LoadNameTable(const std::filesystem::path& path, NameTable& table) {
  ReadTextFile(path, [&](InputTextFile& f) {
    for (int32_t k = 1; k <= NameTable::kSize; ++k) table.at(k) = f.ReadLine();
  });
}

void WriteSaveFile(const std::filesystem::path& path, const PlayerRecord& rec, UnseenFile unseen) {
  CheckNameLine(rec.name);  // before the file is touched: a refused name writes nothing
  WriteRecordFile(path, unseen, [&](OutputTextFile& f) {
    f.WriteLine(rec.name);
    for (auto field : kSaveNumbers) f.WriteNumber(rec.*field);
  });
}

void WriteAchievementFile(const std::filesystem::path& path, const PlayerRecord& rec, UnseenFile unseen) {
  WriteRecordFile(path, unseen, [&](OutputTextFile& f) {
    for (auto field : kAchievementNumbers) f.WriteNumber(rec.*field);
  });
}

void ForgetSeenFile(const std::filesystem::path& path) { SeenFiles().erase(SeenKey(path)); }

std::filesystem::path BackupPath(const std::filesystem::path& file) {
  std::filesystem::path backup = file;
  backup += ".bak";
  return backup;
}

const std::array<TitleRule, 9> kTitleRules = {{
    {&PlayerRecord::fuwa_cnt, true, "【ﾌﾜﾌﾜﾏﾆｱ】"},
    {&PlayerRecord::enen_cnt, true, "【ｴﾝｴﾝﾏﾆｱ】"},
    {&PlayerRecord::angel_cnt, true, "【ｴﾝｼﾞｪﾙ】"},
    {&PlayerRecord::jiru_f, false, "【ジル剣法伝道師】"},
    {&PlayerRecord::mhou_f, false, "【Ｍ法伝道師】"},
    {&PlayerRecord::neko_f, false, "【光速ネコ】"},
    {&PlayerRecord::treasure_f, false, "【ﾄﾚｼﾞｬｰﾊﾝﾀｰ】"},
    {&PlayerRecord::hero_f, false, "【勇者ｻﾞﾍﾞﾙｻﾞﾍﾞﾙ】"},
    {&PlayerRecord::ougon_f, false, "【黄金王ﾄﾞﾙﾒｸ】"},
}};

bool TitleEarned(const TitleRule& rule, const PlayerRecord& rec) {
  const int32_t v = rec.*(rule.value);
  return rule.counter ? v >= kCounterTitleAt : v == 1;
}

std::string ResultTitleLine(const PlayerRecord& r) {
  static const std::string prefix = sj("称号:");
  std::string titles;
  for (const TitleRule& t : kTitleRules)
    if (TitleEarned(t, r)) titles += sj(t.utf8);
  return titles.empty() ? titles : prefix + titles;
}

std::string ResultFileText(const PlayerRecord& rec, const std::string& stageName,
                           const std::string& scoreCaption) {
  std::string text;
  for (const std::string& line : ResultLines(rec, stageName, scoreCaption)) text += line + "\r\n";
  return text;
}

void WriteResultFile(const std::filesystem::path& path, const PlayerRecord& rec, const std::string& stageName,
                     const std::string& scoreCaption) {
  CheckNameLine(rec.name);
  const std::vector<std::string> lines = ResultLines(rec, stageName, scoreCaption);
  WriteTextFile(path, [&](OutputTextFile& f) {
    for (const std::string& line : lines) f.WriteLine(line);
  });
}

}  // namespace zabel
