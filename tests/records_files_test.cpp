// The game's files as the player keeps them: my.dat, ex.dat, the name tables and
// 結果.txt, loaded and written through the record handlers, byte for byte, with the
// failure semantics of start-up, save and close.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/Game.h"
#include "records/CodePage.h"
#include "records/FileError.h"
#include "support/Files.h"
#include "records/RecordFiles.h"
#include "support/FakeWindow.h"
#include "support/ScriptedRandom.h"

namespace zabel {
namespace {

namespace fs = std::filesystem;
using test::FolderEntries;
using test::IoCode;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using test::FakeWindow;
using test::ScriptedRandom;

// Lines joined with CR LF after each, the way every file of the game ends its lines.
std::string Lines(const std::vector<std::string>& lines) {
  // The last line gets its CR LF too, and an empty list gives an empty string, not a blank line.
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// --- my.dat and ex.dat on their own ---

TEST(SaveFile, EveryFieldComesBackAndTheBytesAreAsWritten) {
  TempDir dir;
  PlayerRecord rec;
  // The length is spelled out because the name holds a zero byte. A CR is the one line-end byte
  // that must stay out of it: the reader ends the name there, while a lone LF remains part of the
  // name.
  rec.name = std::string("\x81\x40 \t\0\xff\x7f\n;x\x82", 11);  // odd bytes, a lone LF, half a character
  rec.gold = -3;
  rec.lv = 2;
  // The two ends of the 32-bit range must survive the way to text and back; the minimum is the one
  // whose absolute value does not fit the type.
  rec.res1 = INT32_MIN;
  rec.res2 = INT32_MAX;
  // The values rise from 5 to 18 in the order of the file's lines, so two fields swapped in the
  // writer or the reader show up as two numbers out of place.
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
  // Both fields were set before writing and must come back as zero, since my.dat has no line for
  // either.
  expected.days = 0;
  expected.fuwa_cnt = 0;
  EXPECT_EQ(back, expected);
}

TEST(AchievementFile, NineNumbersComeBack) {
  TempDir dir;
  PlayerRecord rec;
  // The nine fields are set in file order. Values of 2 and -1 in the flags show that neither
  // writing nor loading forces them to 0 or 1.
  rec.fuwa_cnt = 1, rec.enen_cnt = 2, rec.angel_cnt = 99, rec.ougon_f = 1, rec.treasure_f = 0;
  rec.jiru_f = 2, rec.mhou_f = -1, rec.neko_f = 1, rec.hero_f = 1;
  rec.gold = 5;  // lives in my.dat
  WriteAchievementFile(dir.path / "ex.dat", rec);
  EXPECT_EQ(ReadBytes(dir.path / "ex.dat"), Lines({"1", "2", "99", "1", "0", "2", "-1", "1", "1"}));
  PlayerRecord back;
  LoadAchievementFile(dir.path / "ex.dat", back);
  PlayerRecord expected = rec;
  // The loader must leave the fields of my.dat alone, so gold keeps the default it had in the
  // fresh record.
  expected.gold = 0;
  EXPECT_EQ(back, expected);
}

TEST(SaveFile, ShortAndOddFilesLoadWithoutError) {
  struct Row {
    const char* what;
    std::string myDat, exDat;
    // Gets a default record and changes just the fields the two files should fill, so what a row
    // leaves out is checked to stay at its default.
    std::function<void(PlayerRecord&)> expect;
  };
  std::vector<std::string> gapped = {"n", "2", ""};  // line 3 empty: every later number one line early
  for (int v = 4; v <= 19; ++v) gapped.push_back(std::to_string(v));
  // In my.dat without any CR the whole text becomes the name. In ex.dat the same line feeds end a
  // number but not the line: 5 is taken, and 6 and 7 are passed over with the rest of that line.
  // In the last row "$1F" gives 31, and "-7 days" gives -7 because a blank closes the number.
  const std::vector<Row> rows = {
      {"only the name line", "abc\r\n", "", [](PlayerRecord& r) { r.name = "abc"; }},
      {"empty files", "", "", [](PlayerRecord&) {}},
      {"line 3 empty", Lines(gapped), "",
       [](PlayerRecord& r) {
         // Seventeen numbers are left for eighteen fields: hiscore takes the last, 19, and nothing
         // remains for nakama.
         r.name = "n", r.gold = 2, r.lv = 4, r.res1 = 5, r.res2 = 6, r.maxhp = 7, r.maxmp = 8, r.hp = 9, r.mp = 10;
         r.st_str = 11, r.st_int = 12, r.st_vit = 13, r.st_adx = 14, r.item = 15, r.mapno = 16, r.expv = 17;
         r.reaitem = 18, r.hiscore = 19, r.nakama = 0;
       }},
      {"line feeds alone", "n\n1\n2\n", "5\n6\n7\n", [](PlayerRecord& r) { r.name = "n\n1\n2\n", r.fuwa_cnt = 5; }},
      {"blanks around numbers and hex", "  x  \r\n  $1F  \r\n-7 days\r\n", "+7\r\n",
       [](PlayerRecord& r) { r.name = "  x  ", r.gold = 31, r.lv = -7, r.fuwa_cnt = 7; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    WriteBytes(dir.path / "my.dat", row.myDat);
    WriteBytes(dir.path / "ex.dat", row.exDat);
    // One record takes both files in turn, so a loader that reset the other file's fields would
    // fail here.
    PlayerRecord got;
    LoadSaveFile(dir.path / "my.dat", got);
    LoadAchievementFile(dir.path / "ex.dat", got);
    PlayerRecord expected;
    row.expect(expected);
    EXPECT_EQ(got, expected);
  }
}

TEST(NameTables, EntryKIsLineKForTheFirst256Lines) {
  TempDir dir;
  std::vector<std::string> three00;
  // With 300 lines there are 44 more than the table holds; they must be ignored, not treated as an
  // error.
  for (int k = 1; k <= 300; ++k) three00.push_back("line" + std::to_string(k));
  WriteBytes(dir.path / "300.dat", Lines(three00));
  // Unlike the empty line in my.dat, the empty second line here keeps its place, so the blanks
  // stay entry 3. The long entry shows that a name is not cut at some fixed length.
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
  // Tables count from 1 like the lines of the file, while the vector counts from 0, hence k - 1.
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(t10[k], ten[static_cast<size_t>(k - 1)]) << k;
  EXPECT_EQ(t10[4].size(), 1000u);
  EXPECT_EQ(t10[3], "  ") << "a line of blanks is a non-empty entry";
  // Entries past the end of a short file are empty strings, so a lookup up to 256 needs no check
  // against the file's length.
  for (int k = 11; k <= 256; ++k) EXPECT_EQ(t10[k], "") << k;
  EXPECT_EQ(teof[2], "two");
  EXPECT_EQ(teof[3], "") << "nothing after byte 26 is read";
}

// --- the record handlers ---

class RecordHandlers : public ::testing::Test {
 protected:
  TempDir dir;
  GameState s;
  FakeWindow w;
  ScriptedRandom rnd;  // no handler here draws
  // Declared last because members are built in the order they are declared, and the game is handed
  // the state, window, random source and folder above. The tests change `s` and `w` directly and
  // expect the handlers to work on those same objects.
  Game game{s, w, rnd, dir.path};

  fs::path Dat(const std::string& f) const { return dir.path / "dat" / f; }
  std::string ResultBytes() const { return ReadBytes(game.ResultPath()); }

  // A complete dat/ folder: my.dat, ex.dat and the four tables.
  void WriteDatFolder(const std::string& myDat, const std::string& exDat) {
    // Needed before the writes: opening a file for writing does not create its folder.
    fs::create_directories(dir.path / "dat");
    WriteBytes(Dat("my.dat"), myDat);
    WriteBytes(Dat("ex.dat"), exDat);
    WriteBytes(Dat("item.dat"), Lines({sj("やくそう"), sj("どくけし")}));
    WriteBytes(Dat("nakama.dat"), Lines({sj("ねこ")}));
    WriteBytes(Dat("reaitem.dat"), Lines({sj("きんのたま")}));
    WriteBytes(Dat("name.dat"), Lines({sj("はじまり"), sj("もり"), sj("ミルト")}));
  }
  // A hero at the end of a game on map 2 ("ミルト").
  void SetHero() {
    PlayerRecord& t = s.tmy;
    t.name = sj("勇者");
    t.lv = 12, t.maxhp = 120, t.maxmp = 45, t.hp = 0, t.mp = 3;
    t.st_str = 21, t.st_int = 3, t.st_vit = 4, t.st_adx = 5;
    t.item = 6, t.reaitem = 7, t.gold = -3, t.nakama = 8, t.mapno = 2, t.expv = 9;
    // Entry 3 belongs to mapno 2, the same shift by one as in name.dat.
    s.stage_names.at(3) = sj("ミルト");
    // The result file repeats this text as its POINT line; it is not worked out again from the
    // score.
    s.score_text = sj("POINT:1万2345点");
  }
  // The text of 結果.txt for the hero of SetHero; the two must be changed together. The title line
  // is passed without its line end, and "" gives the blank line that a hero without titles still
  // gets.
  static std::string HeroResult(const std::string& titleLineUtf8) {
    return sj(
               "■ミルトデータ\r\n"
               "名前：勇者さん\r\n"
               "LV:12 MAXHP:120 MAXMP:45\r\n"
               "STR:21 INT:3 VIT:4 ADX:5\r\n"
               "ITEM:6 レア:7\r\n"
               "GOLD:-3G 仲間:8人 STAGE:ミルトのほこら\r\n"
               "POINT:1万2345点\r\n") +
           sj(titleLineUtf8) + "\r\n";
  }
};

// The "$FFFFFFFF" for res2 is read as hexadecimal and wraps to -1, so a later save writes "-1" and
// not the text that was loaded.
const std::string kMyDat = Lines({sj("前の人"), "50", "7", "-2147483648", "$FFFFFFFF", "100", "30", "90", "20", "9",
                                  "8", "7", "6", "5", "2", "4", "3", "5000", "1"});
// These values earn all nine titles: the three counters are above 20 and the six flags are 1.
// Tests that load them and expect fewer titles must clear them first.
const std::string kExDat = Lines({"30", "21", "99", "1", "1", "1", "1", "1", "1"});

TEST_F(RecordHandlers, LoadDataReadsBothFilesAndTheFourTables) {
  WriteDatFolder(kMyDat, kExDat);
  game.LoadData();
  EXPECT_EQ(s.tmy.name, sj("前の人"));
  EXPECT_EQ(s.tmy.res1, INT32_MIN);
  EXPECT_EQ(s.tmy.res2, -1);
  EXPECT_EQ(s.tmy.hiscore, 5000);
  EXPECT_EQ(s.tmy.nakama, 1);
  EXPECT_EQ(s.tmy.angel_cnt, 99);
  EXPECT_EQ(s.tmy.hero_f, 1);
  EXPECT_EQ(s.item_names[2], sj("どくけし"));
  EXPECT_EQ(s.nakama_names[1], sj("ねこ"));
  EXPECT_EQ(s.reaitem_names[1], sj("きんのたま"));
  EXPECT_EQ(s.stage_names[3], sj("ミルト"));
  // A load that succeeds makes no sound, shows no message and touches no control.
  EXPECT_TRUE(w.log.empty());
}

TEST_F(RecordHandlers, AMissingTableStopsTheLoadThere) {
  WriteDatFolder(kMyDat, kExDat);
  fs::remove(Dat("nakama.dat"));
  // Code 103 is what a file that cannot be opened gives. my.dat, ex.dat and item.dat come before
  // nakama.dat, and what they filled in stays; nothing is rolled back.
  EXPECT_EQ(IoCode([&] { game.LoadData(); }), 103);
  EXPECT_EQ(s.tmy.hiscore, 5000);
  EXPECT_EQ(s.tmy.fuwa_cnt, 30);
  EXPECT_EQ(s.item_names[1], sj("やくそう"));
  for (const NameTable* t : {&s.nakama_names, &s.reaitem_names, &s.stage_names})
    for (int k = 1; k <= 256; ++k) ASSERT_EQ((*t)[k], "");
}

TEST_F(RecordHandlers, ANumberLineWithoutANumberStopsTheLoadThere) {
  // "42abc" is refused where "-7 days" was taken: letters directly after the digits spoil a
  // number, a blank ends it.
  WriteDatFolder(Lines({"name", "5", "42abc", "7"}), kExDat);
  try {
    game.LoadData();
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 106);
    EXPECT_EQ(ErrorBoxText(e.message()), sj("入力値が数値ではありません."));
  }
  EXPECT_EQ(s.tmy.name, "name");
  EXPECT_EQ(s.tmy.gold, 5);
  EXPECT_EQ(s.tmy.res1, 0) << "the rest of my.dat is not read";
  EXPECT_EQ(s.tmy.fuwa_cnt, 0) << "ex.dat is not read";
  EXPECT_EQ(s.item_names[1], "") << "nor the tables";
}

TEST_F(RecordHandlers, AMissingDatFolderIs103AtTheSaveFile) {
  EXPECT_EQ(IoCode([&] { game.LoadData(); }), 103);
  EXPECT_EQ(s.tmy, PlayerRecord{});
  EXPECT_EQ(IoCode([&] { game.SaveData(); }), 103);
  EXPECT_FALSE(fs::exists(game.ResultPath())) << "no result file after a failed save file";
  // The failed save must not create dat itself, nor leave a temporary file behind.
  EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{});
}

TEST_F(RecordHandlers, ResultFileByteForByte) {
  const std::string every =
      "称号:【ﾌﾜﾌﾜﾏﾆｱ】【ｴﾝｴﾝﾏﾆｱ】【ｴﾝｼﾞｪﾙ】【ジル剣法伝道師】【Ｍ法伝道師】【光速ネコ】【ﾄﾚｼﾞｬｰﾊﾝﾀｰ】"
      "【勇者ｻﾞﾍﾞﾙｻﾞﾍﾞﾙ】【黄金王ﾄﾞﾙﾒｸ】";
  struct Row {
    const char* what;
    std::function<void(PlayerRecord&)> set;
    std::string titleLine;
  };
  auto allFlags = [](PlayerRecord& r, int32_t v) {
    r.ougon_f = r.treasure_f = r.jiru_f = r.mhou_f = r.neko_f = r.hero_f = v;
  };
  // A counter earns its title above 20, so 20 gives none and 21 does. A flag must be exactly 1;
  // both 2 and -1 give nothing. Titles follow an order of their own: ougon_f is the fourth line of
  // ex.dat, but its title comes last. With no title the "称号:" label is left out as well.
  const std::vector<Row> rows = {
      {"no title", [](PlayerRecord&) {}, ""},
      {"every title", [&](PlayerRecord& r) { r.fuwa_cnt = r.enen_cnt = r.angel_cnt = 21, allFlags(r, 1); }, every},
      {"counters at 20", [](PlayerRecord& r) { r.fuwa_cnt = r.enen_cnt = r.angel_cnt = 20; }, ""},
      {"fuwa_cnt 21", [](PlayerRecord& r) { r.fuwa_cnt = 21; }, "称号:【ﾌﾜﾌﾜﾏﾆｱ】"},
      {"angel_cnt 99", [](PlayerRecord& r) { r.angel_cnt = 99; }, "称号:【ｴﾝｼﾞｪﾙ】"},
      {"flags of 2", [&](PlayerRecord& r) { allFlags(r, 2); }, ""},
      {"flags of -1", [&](PlayerRecord& r) { allFlags(r, -1); }, ""},
      {"title order, not file order", [](PlayerRecord& r) { r.ougon_f = r.treasure_f = r.jiru_f = 1, r.enen_cnt = 50; },
       "称号:【ｴﾝｴﾝﾏﾆｱ】【ジル剣法伝道師】【ﾄﾚｼﾞｬｰﾊﾝﾀｰ】【黄金王ﾄﾞﾙﾒｸ】"},
  };
  fs::create_directories(dir.path / "dat");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Starts from a fresh state, or the titles of the row before would leak into this one. SetHero
    // must come after it and the row's own change last.
    s = GameState{};
    SetHero();
    s.lv3_f = 5;  // the panel shows the tripled level; the file the stored one
    row.set(s.tmy);
    game.SaveData();
    EXPECT_EQ(ResultBytes(), HeroResult(row.titleLine));
  }
  // The code page itself: line 1 and the start of a title line as bytes.
  s.tmy.hero_f = 1;
  game.SaveData();
  const std::string bytes = ResultBytes();
  // The seven double-byte characters of the heading take 14 bytes, and CR LF makes 16.
  EXPECT_EQ(bytes.substr(0, 16), "\x81\xa1\x83\x7e\x83\x8b\x83\x67\x83\x66\x81\x5b\x83\x5e\r\n");
  // The leading CR LF ties the match to the start of a line; the label's colon is the single ASCII
  // byte.
  EXPECT_NE(bytes.find("\r\n\x8f\xcc\x8d\x86\x3a"), std::string::npos);
}

TEST_F(RecordHandlers, MapsOutsideTheTableGiveTheEmptyName) {
  fs::create_directories(dir.path / "dat");
  SetHero();
  // Entry 256 is the last of the table and belongs to mapno 255, the highest map that has a name.
  s.stage_names.at(256) = "last";
  const std::string tail = sj("人 STAGE:");
  struct Row {
    int32_t mapno;
    std::string stage;
  };
  // The lookup uses mapno + 1: 256 asks for entry 257 and -1 for entry 0, both outside 1 to 256.
  // For INT32_MAX the sum does not fit 32 bits, so the range has to be settled without that
  // overflow.
  for (const Row& row : {Row{255, "last"}, Row{256, ""}, Row{-1, ""}, Row{INT32_MAX, ""}, Row{INT32_MIN, ""}}) {
    SCOPED_TRACE(row.mapno);
    s.tmy.mapno = row.mapno;
    game.SaveData();
    const std::string line6 = "GOLD:-3G " + sj("仲間:8") + tail + row.stage + sj("のほこら") + "\r\n";
    // Starting the search with CR LF makes sure the whole line matches, not just its tail.
    EXPECT_NE(ResultBytes().find("\r\n" + line6), std::string::npos);
  }
}

TEST_F(RecordHandlers, AFailedSaveFileLeavesBothFilesAsTheyWere) {
  fs::create_directories(Dat("my.dat"));  // a folder in place of the save file
  WriteBytes(game.ResultPath(), "old result\r\n");
  SetHero();
  EXPECT_EQ(IoCode([&] { game.SaveData(); }), 103);
  // The save file is written first, so its failure ends SaveData before the result file is
  // touched.
  EXPECT_EQ(ResultBytes(), "old result\r\n");
  EXPECT_TRUE(fs::is_directory(Dat("my.dat")));
  // The listing shows the folder alone, so no half-made temporary file was left beside it.
  EXPECT_EQ(FolderEntries(dir.path / "dat"), std::vector<std::string>{"my.dat"});
}

TEST_F(RecordHandlers, AFailedResultFileKeepsTheSaveFileWritten) {
  fs::create_directories(dir.path / "dat");
  fs::create_directories(game.ResultPath());
  SetHero();
  EXPECT_EQ(IoCode([&] { game.SaveData(); }), 103);
  // The name takes 4 bytes and its CR LF 2. The new my.dat stays although the second write failed:
  // the two files are not replaced as a pair.
  EXPECT_EQ(ReadBytes(Dat("my.dat")).substr(0, 6), sj("勇者") + "\r\n");
  EXPECT_TRUE(fs::is_directory(game.ResultPath()));
  EXPECT_EQ(FolderEntries(dir.path).size(), 2u) << "dat and the folder, no temporary file";
}

TEST_F(RecordHandlers, FormCloseWritesTheAchievementsAndTriesAgainAfterAFailure) {
  fs::create_directories(Dat("ex.dat"));
  s.tmy.fuwa_cnt = 21;
  s.tmy.hero_f = 1;
  EXPECT_EQ(IoCode([&] { game.FormClose(); }), 103);
  fs::remove(Dat("ex.dat"));
  // The failed first call must not count as done; once the obstacle is gone, the second writes all
  // nine values from memory.
  game.FormClose();
  EXPECT_EQ(ReadBytes(Dat("ex.dat")), Lines({"21", "0", "0", "0", "0", "0", "0", "0", "1"}));
  EXPECT_EQ(FolderEntries(dir.path / "dat"), std::vector<std::string>{"ex.dat"});
}

// --- the new-record box and the reset ---

TEST_F(RecordHandlers, AnEmptyNameIsRefusedAndNothingElseChanges) {
  fs::create_directories(dir.path / "dat");
  SetHero();
  s.score = 999;
  w.visible[Ctl::entry_box] = true;
  w.enabled[Ctl::re] = false;
  w.entryText = "";
  // Kept to compare the whole record afterwards, which also shows that the score of 999 did not
  // become the hiscore.
  const PlayerRecord before = s.tmy;
  game.Button2Click();
  // The click sound comes before the name is checked, so it is heard on a refusal too.
  EXPECT_EQ(w.log, (std::vector<std::string>{"PlayWave on.wav", "Message 名前を入力してね"}));
  EXPECT_EQ(s.tmy, before);
  EXPECT_TRUE(w.visible[Ctl::entry_box]);
  EXPECT_FALSE(w.enabled[Ctl::re]);
  EXPECT_EQ(FolderEntries(dir.path / "dat"), std::vector<std::string>{});
}

TEST_F(RecordHandlers, OkStoresTheRecordInBothFiles) {
  WriteDatFolder(kMyDat, kExDat);
  game.LoadData();
  SetHero();
  // The load brought in values that earn every title. They are cleared so that hero_f alone
  // decides the title line expected below.
  s.tmy.fuwa_cnt = 0, s.tmy.enen_cnt = 0, s.tmy.angel_cnt = 0;
  s.tmy.ougon_f = s.tmy.treasure_f = s.tmy.jiru_f = s.tmy.mhou_f = s.tmy.neko_f = 0;
  s.tmy.hero_f = 1;
  s.score = 12345;
  w.visible[Ctl::entry_box] = true;
  w.enabled[Ctl::re] = false;
  w.entryText = sj("勇者");
  // The log is compared as a whole, so it must hold nothing from before the click.
  w.Clear();

  game.Button2Click();

  // The caption comes last, after the files are written; the box and the button are dealt with
  // before the save.
  EXPECT_EQ(w.log, (std::vector<std::string>{"PlayWave on.wav", "Visible entry_box 0", "Enabled re 1",
                                             "Caption stage_l ＴＲＹ　ＡＧＡＩＮ　！！！"}));
  EXPECT_EQ(s.tmy.hiscore, 12345);
  EXPECT_EQ(ReadBytes(Dat("my.dat")), Lines({sj("勇者"), "-3", "12", "-2147483648", "-1", "120", "45", "0", "3", "21",
                                            "3", "4", "5", "6", "2", "9", "7", "12345", "8"}));
  EXPECT_EQ(ResultBytes(), HeroResult("称号:【勇者ｻﾞﾍﾞﾙｻﾞﾍﾞﾙ】"));
  EXPECT_EQ(ReadBytes(Dat("ex.dat")), kExDat) << "achievements reach ex.dat only at close";

  // A name of two blanks is a name.
  w.entryText = "  ";
  s.score = 20000;
  game.Button2Click();
  EXPECT_EQ(ReadBytes(Dat("my.dat")).substr(0, 4), "  \r\n");
  EXPECT_EQ(s.tmy.hiscore, 20000);
}

TEST_F(RecordHandlers, AFailedSaveAfterOkKeepsTheStageLabel) {
  fs::create_directories(Dat("my.dat"));
  SetHero();
  s.score = 77;
  w.captions[Ctl::stage_l] = "map";
  w.visible[Ctl::entry_box] = true;
  w.enabled[Ctl::re] = false;
  w.entryText = "me";
  EXPECT_EQ(IoCode([&] { game.Button2Click(); }), 103);
  EXPECT_FALSE(w.visible[Ctl::entry_box]);
  EXPECT_TRUE(w.enabled[Ctl::re]);
  EXPECT_EQ(s.tmy.hiscore, 77);
  EXPECT_EQ(s.tmy.name, "me");
  // The error leaves Button2Click before it reaches the caption. By then the box is closed, the
  // button is on and the record holds the new name and score, though no file does.
  EXPECT_EQ(w.captions[Ctl::stage_l], "map");
}

TEST_F(RecordHandlers, AResetBeforeAnyGameWritesTheLoadedHeroWithZeros) {
  WriteDatFolder(kMyDat, kExDat);
  game.LoadData();
  s.score_text = "It's too Far,Don't remenber yours....";  // the label's caption at start-up
  w.Clear();

  game.BitBtn1Click();

  EXPECT_TRUE(w.log.empty()) << "no sound, no message";
  // The reset replaces the name and sets lv, item and hiscore to 0; gold, the other stats, mapno
  // and nakama stay as loaded.
  EXPECT_EQ(ReadBytes(Dat("my.dat")), Lines({sj("？？？？"), "50", "0", "-2147483648", "-1", "100", "30", "90", "20",
                                            "9", "8", "7", "6", "0", "2", "4", "3", "0", "1"}));
  // The title line is blank although the loaded ex.dat earned all nine titles, so the achievements
  // are zeroed in memory before this file is written.
  EXPECT_EQ(ResultBytes(), sj("■ミルトデータ\r\n"
                              "名前：？？？？さん\r\n"
                              "LV:0 MAXHP:100 MAXMP:30\r\n"
                              "STR:9 INT:8 VIT:7 ADX:6\r\n"
                              "ITEM:0 レア:3\r\n"
                              "GOLD:50G 仲間:1人 STAGE:ミルトのほこら\r\n"
                              "It's too Far,Don't remenber yours....\r\n"
                              "\r\n"));
  EXPECT_EQ(ReadBytes(Dat("ex.dat")), kExDat) << "the zeros reach ex.dat at close";
  game.FormClose();
  EXPECT_EQ(ReadBytes(Dat("ex.dat")), Lines(std::vector<std::string>(9, "0")));
  EXPECT_EQ(FolderEntries(dir.path / "dat"),
            (std::vector<std::string>{"ex.dat", "item.dat", "my.dat", "nakama.dat", "name.dat", "reaitem.dat"}));
}

}  // namespace
}  // namespace zabel
