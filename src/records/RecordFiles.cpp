// The save file, the achievement file, the name tables and the result file, over
// the text-file layer (which closes every file on the way out and reports failures
// by their codes).
#include "records/RecordFiles.h"

#include <array>
#include <vector>

#include "records/CodePage.h"
#include "records/TextFile.h"

namespace zabel {

namespace {

// The numbers of my.dat, lines 2 to 19, in file order.
constexpr std::array<int32_t PlayerRecord::*, 18> kSaveNumbers = {
    &PlayerRecord::gold,   &PlayerRecord::lv,      &PlayerRecord::res1,    &PlayerRecord::res2,
    &PlayerRecord::maxhp,  &PlayerRecord::maxmp,   &PlayerRecord::hp,      &PlayerRecord::mp,
    &PlayerRecord::st_str, &PlayerRecord::st_int,  &PlayerRecord::st_vit,  &PlayerRecord::st_adx,
    &PlayerRecord::item,   &PlayerRecord::mapno,   &PlayerRecord::expv,    &PlayerRecord::reaitem,
    &PlayerRecord::hiscore, &PlayerRecord::nakama,
};

// The numbers of ex.dat, in file order.
constexpr std::array<int32_t PlayerRecord::*, 9> kAchievementNumbers = {
    &PlayerRecord::fuwa_cnt, &PlayerRecord::enen_cnt, &PlayerRecord::angel_cnt,
    &PlayerRecord::ougon_f,  &PlayerRecord::treasure_f, &PlayerRecord::jiru_f,
    &PlayerRecord::mhou_f,   &PlayerRecord::neko_f,   &PlayerRecord::hero_f,
};

std::string Num(int32_t v) { return NumberText(v); }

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

void LoadSaveFile(const std::filesystem::path& path, PlayerRecord& rec) {
  ReadTextFile(path, [&](InputTextFile& f) {
    rec.name = f.ReadLine();
    for (auto field : kSaveNumbers) rec.*field = f.ReadNumber();
  });
}

void LoadAchievementFile(const std::filesystem::path& path, PlayerRecord& rec) {
  ReadTextFile(path, [&](InputTextFile& f) {
    for (auto field : kAchievementNumbers) rec.*field = f.ReadNumber();
  });
}

void LoadNameTable(const std::filesystem::path& path, NameTable& table) {
  ReadTextFile(path, [&](InputTextFile& f) {
    for (int32_t k = 1; k <= NameTable::kSize; ++k) table.at(k) = f.ReadLine();
  });
}

void WriteSaveFile(const std::filesystem::path& path, const PlayerRecord& rec) {
  WriteTextFile(path, [&](OutputTextFile& f) {
    f.WriteLine(rec.name);
    for (auto field : kSaveNumbers) f.WriteNumber(rec.*field);
  });
}

void WriteAchievementFile(const std::filesystem::path& path, const PlayerRecord& rec) {
  WriteTextFile(path, [&](OutputTextFile& f) {
    for (auto field : kAchievementNumbers) f.WriteNumber(rec.*field);
  });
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
  const std::vector<std::string> lines = ResultLines(rec, stageName, scoreCaption);
  WriteTextFile(path, [&](OutputTextFile& f) {
    for (const std::string& line : lines) f.WriteLine(line);
  });
}

}  // namespace zabel
