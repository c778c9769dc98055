// The game's files as the player keeps them: my.dat and ex.dat on their own, byte for
// byte, and the name tables. (Loaded and written through the rules' record handlers,
// with 結果.txt and the failure semantics of start-up, save and close:
// tests/game/record_handlers_test.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/CodePage.h"
#include "records/FileError.h"
#include "support/Files.h"
#include "records/RecordFiles.h"
#include "records/TextFile.h"

namespace zabel {
namespace {

namespace fs = std::filesystem;
using test::IoCode;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Lines joined with CR LF after each, the way every file of the game ends its lines.
std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// --- my.dat and ex.dat on their own ---

TEST(SaveFile, EveryFieldComesBackAndTheBytesAreAsWritten) {
  TempDir dir;
  PlayerRecord rec;
  // Odd bytes and half a character (control bytes are no name: records_name_test).
  rec.name = std::string("\x81\x40 \xff;x\x82");
  rec.gold = -3;
  rec.lv = 2;
  rec.res1 = INT32_MIN;
  rec.res2 = INT32_MAX;
  rec.maxhp = 5, rec.maxmp = 6, rec.hp = 7, rec.mp = 8;
  rec.st_str = 9, rec.st_int = 10, rec.st_vit = 11, rec.st_adx = 12;
  rec.item = 13, rec.mapno = 14, rec.expv = 15, rec.reaitem = 16, rec.hiscore = 17, rec.nakama = 18;
  rec.days = 300;      // not saved
  rec.fuwa_cnt = 40;   // lives in ex.dat
  WriteSaveFile(dir.path / "my.dat", rec);

  EXPECT_EQ(ReadBytes(dir.path / "my.dat"),
            Lines({rec.name, "-3", "2", "-2147483648", "2147483647", "5", "6", "7", "8", "9", "10", "11", "12", "13",
                   "14", "15", "16", "17", "18"}));

  PlayerRecord back;
  LoadSaveFile(dir.path / "my.dat", back);
  PlayerRecord expected = rec;
  expected.days = 0;
  expected.fuwa_cnt = 0;
  EXPECT_EQ(back, expected);
}

TEST(AchievementFile, NineNumbersComeBack) {
  TempDir dir;
  PlayerRecord rec;
  rec.fuwa_cnt = 1, rec.enen_cnt = 2, rec.angel_cnt = 99, rec.ougon_f = 1, rec.treasure_f = 0;
  rec.jiru_f = 2, rec.mhou_f = -1, rec.neko_f = 1, rec.hero_f = 1;
  rec.gold = 5;  // lives in my.dat
  WriteAchievementFile(dir.path / "ex.dat", rec);
  EXPECT_EQ(ReadBytes(dir.path / "ex.dat"), Lines({"1", "2", "99", "1", "0", "2", "-1", "1", "1"}));
  PlayerRecord back;
  LoadAchievementFile(dir.path / "ex.dat", back);
  PlayerRecord expected = rec;
  expected.gold = 0;
  EXPECT_EQ(back, expected);
}

TEST(SaveFile, ShortAndOddFilesLoadWithoutError) {
  struct Row {
    const char* what;
    std::string myDat, exDat;
    std::function<void(PlayerRecord&)> expect;
  };
  std::vector<std::string> gapped = {"n", "2", ""};  // line 3 empty: every later number one line early
  for (int v = 4; v <= 19; ++v) gapped.push_back(std::to_string(v));
  const std::vector<Row> rows = {
      {"only the name line", "abc\r\n", "", [](PlayerRecord& r) { r.name = "abc"; }},
      {"empty files", "", "", [](PlayerRecord&) {}},
      {"line 3 empty", Lines(gapped), "",
       [](PlayerRecord& r) {
         r.name = "n", r.gold = 2, r.lv = 4, r.res1 = 5, r.res2 = 6, r.maxhp = 7, r.maxmp = 8, r.hp = 9, r.mp = 10;
         r.st_str = 11, r.st_int = 12, r.st_vit = 13, r.st_adx = 14, r.item = 15, r.mapno = 16, r.expv = 17;
         r.reaitem = 18, r.hiscore = 19, r.nakama = 0;
       }},
      {"line feeds alone", "n\n1\n2\n", "5\n6\n7\n",
       [](PlayerRecord& r) { r.name = "n", r.gold = 1, r.lv = 2, r.fuwa_cnt = 5, r.enen_cnt = 6, r.angel_cnt = 7; }},
      {"blanks around numbers and hex", "  x  \r\n  $1F  \r\n-7 days\r\n", "+7\r\n",
       [](PlayerRecord& r) { r.name = "  x  ", r.gold = 31, r.lv = -7, r.fuwa_cnt = 7; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    WriteBytes(dir.path / "my.dat", row.myDat);
    WriteBytes(dir.path / "ex.dat", row.exDat);
    PlayerRecord got;
    LoadSaveFile(dir.path / "my.dat", got);
    LoadAchievementFile(dir.path / "ex.dat", got);
    PlayerRecord expected;
    row.expect(expected);
    EXPECT_EQ(got, expected);
  }
}

// The browser's import shows a record read from its bytes before it replaces the
// player's: it must read the file as the game will, whatever its line ends.
TEST(SaveFile, BytesInMemoryReadAsTheFileIsLoaded) {
  std::vector<std::string> lines = {"\x83\x60\x83\x46\x83\x8a"};  // a name in the code page
  for (int v = 2; v <= 19; ++v) lines.push_back(std::to_string(v * 100 + 21));
  auto joined = [&](const std::string& end) {
    std::string s;
    for (const auto& l : lines) s += l + end;
    return s;
  };
  const std::vector<std::pair<const char*, std::string>> rows = {
      {"CR LF", joined("\r\n")},
      {"line feeds alone", joined("\n")},
      {"carriage returns alone", joined("\r")},
      {"no line end after the last", joined("\n").substr(0, joined("\n").size() - 1)},
      {"a byte 26 ends it", "x\r\n7\r\n\x1a" "8\r\n"},
      {"only the name", "abc"},
      {"empty", ""},
  };
  for (const auto& [what, bytes] : rows) {
    SCOPED_TRACE(what);
    TempDir dir;
    WriteBytes(dir.path / "my.dat", bytes);
    PlayerRecord fromFile, fromBytes;
    LoadSaveFile(dir.path / "my.dat", fromFile);
    ReadSaveBytes(bytes, fromBytes);
    EXPECT_EQ(fromBytes, fromFile);
  }
  PlayerRecord rec;
  ReadSaveBytes(joined("\r"), rec);
  EXPECT_EQ(rec.name, lines[0]);
  EXPECT_EQ(rec.hiscore, 1821);
  // A line that holds no number stops the read as it stops the load.
  EXPECT_EQ(IoCode([] {
              PlayerRecord r;
              ReadSaveBytes("n\r\nabc\r\n", r);
            }),
            106);
}

TEST(NameTables, EntryKIsLineKForTheFirst256Lines) {
  TempDir dir;
  std::vector<std::string> three00;
  for (int k = 1; k <= 300; ++k) three00.push_back("line" + std::to_string(k));
  WriteBytes(dir.path / "300.dat", Lines(three00));
  std::vector<std::string> ten = {"a", "", "  ", std::string(1000, 'w'), sj("ミルト")};
  while (ten.size() < 10) ten.push_back("t" + std::to_string(ten.size() + 1));
  WriteBytes(dir.path / "10.dat", Lines(ten));
  WriteBytes(dir.path / "eof.dat", "one\r\ntwo\r\n\x1a" "three\r\n");

  NameTable t300, t10, teof;
  LoadNameTable(dir.path / "300.dat", t300);
  LoadNameTable(dir.path / "10.dat", t10);
  LoadNameTable(dir.path / "eof.dat", teof);

  EXPECT_EQ(t300[1], "line1");
  EXPECT_EQ(t300[256], "line256");
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(t10[k], ten[static_cast<size_t>(k - 1)]) << k;
  EXPECT_EQ(t10[4].size(), 1000u);
  EXPECT_EQ(t10[3], "  ") << "a line of blanks is a non-empty entry";
  for (int k = 11; k <= 256; ++k) EXPECT_EQ(t10[k], "") << k;
  EXPECT_EQ(teof[2], "two");
  EXPECT_EQ(teof[3], "") << "nothing after byte 26 is read";
}

}  // namespace
}  // namespace zabel
