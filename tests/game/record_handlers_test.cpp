// The record handlers of the rules: my.dat, ex.dat, the name tables and 結果.txt,
// loaded and written byte for byte, with the failure semantics of start-up, save and
// close. (The two files on their own and the tables: tests/records/records_files_test.cpp.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
#include "records/TextFile.h"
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
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

class RecordHandlers : public ::testing::Test {
 protected:
  TempDir dir;
  GameState s;
  FakeWindow w;
  ScriptedRandom rnd;  // no handler here draws
  Game game{s, w, rnd, dir.path};

  fs::path Dat(const std::string& f) const { return dir.path / "dat" / f; }
  std::string ResultBytes() const { return ReadBytes(game.ResultPath()); }

  // A complete dat/ folder: my.dat, ex.dat and the four tables.
  void WriteDatFolder(const std::string& myDat, const std::string& exDat) {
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
    s.stage_names.at(3) = sj("ミルト");
    s.score_text = sj("POINT:1万2345点");
  }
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

const std::string kMyDat = Lines({sj("前の人"), "50", "7", "-2147483648", "$FFFFFFFF", "100", "30", "90", "20", "9",
                                  "8", "7", "6", "5", "2", "4", "3", "5000", "1"});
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
  EXPECT_TRUE(w.log.empty());
}

TEST_F(RecordHandlers, AMissingTableStopsTheLoadThere) {
  WriteDatFolder(kMyDat, kExDat);
  fs::remove(Dat("nakama.dat"));
  EXPECT_EQ(IoCode([&] { game.LoadData(); }), 103);
  EXPECT_EQ(s.tmy.hiscore, 5000);
  EXPECT_EQ(s.tmy.fuwa_cnt, 30);
  EXPECT_EQ(s.item_names[1], sj("やくそう"));
  for (const NameTable* t : {&s.nakama_names, &s.reaitem_names, &s.stage_names})
    for (int k = 1; k <= 256; ++k) ASSERT_EQ((*t)[k], "");
}

TEST_F(RecordHandlers, ANumberLineWithoutANumberStopsTheLoadThere) {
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
  EXPECT_EQ(bytes.substr(0, 16), "\x81\xa1\x83\x7e\x83\x8b\x83\x67\x83\x66\x81\x5b\x83\x5e\r\n");
  EXPECT_NE(bytes.find("\r\n\x8f\xcc\x8d\x86\x3a"), std::string::npos);
}

TEST_F(RecordHandlers, MapsOutsideTheTableGiveTheEmptyName) {
  fs::create_directories(dir.path / "dat");
  SetHero();
  s.stage_names.at(256) = "last";
  const std::string tail = sj("人 STAGE:");
  struct Row {
    int32_t mapno;
    std::string stage;
  };
  for (const Row& row : {Row{255, "last"}, Row{256, ""}, Row{-1, ""}, Row{INT32_MAX, ""}, Row{INT32_MIN, ""}}) {
    SCOPED_TRACE(row.mapno);
    s.tmy.mapno = row.mapno;
    game.SaveData();
    const std::string line6 = "GOLD:-3G " + sj("仲間:8") + tail + row.stage + sj("のほこら") + "\r\n";
    EXPECT_NE(ResultBytes().find("\r\n" + line6), std::string::npos);
  }
}

TEST_F(RecordHandlers, AFailedSaveFileLeavesBothFilesAsTheyWere) {
  fs::create_directories(Dat("my.dat"));  // a folder in place of the save file
  WriteBytes(game.ResultPath(), "old result\r\n");
  SetHero();
  EXPECT_EQ(IoCode([&] { game.SaveData(); }), 103);
  EXPECT_EQ(ResultBytes(), "old result\r\n");
  EXPECT_TRUE(fs::is_directory(Dat("my.dat")));
  EXPECT_EQ(FolderEntries(dir.path / "dat"), std::vector<std::string>{"my.dat"});
}

TEST_F(RecordHandlers, AFailedResultFileKeepsTheSaveFileWritten) {
  fs::create_directories(dir.path / "dat");
  fs::create_directories(game.ResultPath());
  SetHero();
  EXPECT_EQ(IoCode([&] { game.SaveData(); }), 103);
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
  const PlayerRecord before = s.tmy;
  game.Button2Click();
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
  s.tmy.fuwa_cnt = 0, s.tmy.enen_cnt = 0, s.tmy.angel_cnt = 0;
  s.tmy.ougon_f = s.tmy.treasure_f = s.tmy.jiru_f = s.tmy.mhou_f = s.tmy.neko_f = 0;
  s.tmy.hero_f = 1;
  s.score = 12345;
  w.visible[Ctl::entry_box] = true;
  w.enabled[Ctl::re] = false;
  w.entryText = sj("勇者");
  w.Clear();

  game.Button2Click();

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
  EXPECT_EQ(w.captions[Ctl::stage_l], "map");
}

TEST_F(RecordHandlers, AResetBeforeAnyGameWritesTheLoadedHeroWithZeros) {
  WriteDatFolder(kMyDat, kExDat);
  game.LoadData();
  s.score_text = "It's too Far,Don't remenber yours....";  // the label's caption at start-up
  w.Clear();

  game.BitBtn1Click();

  EXPECT_TRUE(w.log.empty()) << "no sound, no message";
  EXPECT_EQ(ReadBytes(Dat("my.dat")), Lines({sj("？？？？"), "50", "0", "-2147483648", "-1", "100", "30", "90", "20",
                                            "9", "8", "7", "6", "0", "2", "4", "3", "0", "1"}));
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

// --- damaged folders: what the player's files go through ---

const std::string kEveryTitle =
    "称号:【ﾌﾜﾌﾜﾏﾆｱ】【ｴﾝｴﾝﾏﾆｱ】【ｴﾝｼﾞｪﾙ】【ジル剣法伝道師】【Ｍ法伝道師】【光速ネコ】【ﾄﾚｼﾞｬｰﾊﾝﾀｰ】"
    "【勇者ｻﾞﾍﾞﾙｻﾞﾍﾞﾙ】【黄金王ﾄﾞﾙﾒｸ】";

// Runs `body` in a child process and tells how it ended: "exit N" or "signal N". The
// child may run as the ordinary user "nobody" (permission bits do not stop root) and
// is ended by SIGALRM after `seconds`, so a call that blocks shows as "signal 14".
std::string InChild(const std::function<int()>& body, bool asNobody, unsigned seconds = 20) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(seconds);
    if (asNobody && ::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(250);
    int code = 0;
    try {
      code = body();
    } catch (const IoError& e) {
      code = 100 + e.code() % 100;  // 103 stays 103, 106 stays 106
    } catch (...) {
      code = 251;
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "exit " + std::to_string(WEXITSTATUS(status));
}

// A read-only game folder and dat/ whose files are writable: a save cannot create its
// temporary file, so it writes the file itself. Run as an ordinary user, who really
// cannot create a file there.
TEST_F(RecordHandlers, AReadOnlyFolderWithWritableFilesIsSavedInPlace) {
  // ex.dat longer than what is written back: the old tail must go.
  const std::string longExDat = kExDat + std::string(5000, 'x') + "\r\n";
  WriteDatFolder(kMyDat, longExDat);
  WriteBytes(game.ResultPath(), std::string(3000, 'r'));
  for (const fs::path& f : fs::directory_iterator(dir.path / "dat")) fs::permissions(f, fs::perms::all);
  fs::permissions(game.ResultPath(), fs::perms::all);
  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(dir.path / "dat", readOnly);
  fs::permissions(dir.path, readOnly);

  const std::string outcome = InChild(
      [&] {
        // The fixture holds only while no file can be created here.
        const int probe = ::open((dir.path / "dat" / "probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (probe >= 0 || errno != EACCES) return 2;
        game.LoadData();
        SetHero();
        s.score = 4321;
        w.entryText = sj("勇者");
        s.tmy.fuwa_cnt = 42;
        game.Button2Click();
        game.FormClose();
        return 0;
      },
      /*asNobody=*/true);
  fs::permissions(dir.path, fs::perms::owner_all);
  fs::permissions(dir.path / "dat", fs::perms::owner_all);
  ASSERT_EQ(outcome, "exit 0") << "exit 2: the folder took a new file; 103: a save failed";

  EXPECT_EQ(ReadBytes(Dat("my.dat")), Lines({sj("勇者"), "-3", "12", "-2147483648", "-1", "120", "45", "0", "3", "21",
                                            "3", "4", "5", "6", "2", "9", "7", "4321", "8"}));
  EXPECT_EQ(ReadBytes(Dat("ex.dat")), Lines({"42", "21", "99", "1", "1", "1", "1", "1", "1"}));
  EXPECT_EQ(ResultBytes(), HeroResult(kEveryTitle)) << "the old result file's tail is cut off";
  EXPECT_EQ(FolderEntries(dir.path / "dat"),
            (std::vector<std::string>{"ex.dat", "item.dat", "my.dat", "nakama.dat", "name.dat", "reaitem.dat"}));
  EXPECT_EQ(FolderEntries(dir.path).size(), 2u) << "dat and the result file";
}

// In the same folder, a file that was not read at start cannot be kept as a copy
// first, so it is not replaced at all: the save fails with 103 and the file stays.
TEST_F(RecordHandlers, AReadOnlyFolderNeverReplacesAFileItCouldNotKeepACopyOf) {
  const std::string badMyDat = Lines({"name", "5", "42abc"});
  WriteDatFolder(badMyDat, kExDat);
  for (const fs::path& f : fs::directory_iterator(dir.path / "dat")) fs::permissions(f, fs::perms::all);
  fs::permissions(dir.path / "dat", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
  const std::string outcome = InChild(
      [&] {
        if (IoCode([&] { game.LoadData(); }) != 106) return 2;
        const std::optional<int> save = IoCode([&] { game.SaveData(); });
        const std::optional<int> close = IoCode([&] { game.FormClose(); });
        return save == 103 && close == 103 ? 0 : 3;
      },
      /*asNobody=*/true);
  fs::permissions(dir.path / "dat", fs::perms::owner_all);
  ASSERT_EQ(outcome, "exit 0");
  EXPECT_EQ(ReadBytes(Dat("my.dat")), badMyDat);
  EXPECT_EQ(ReadBytes(Dat("ex.dat")), kExDat);
}

// A game killed in the middle of a save leaves <file>.<pid>-<n>.tmp behind. The next
// start removes exactly those of the game's own files whose process is gone.
TEST_F(RecordHandlers, StartUpRemovesTheTemporaryFilesOfKilledGamesAndNothingElse) {
  WriteDatFolder(kMyDat, kExDat);
  // A real one: a save killed after its temporary file was created and written to.
  const pid_t killed = ::fork();
  if (killed == 0) {
    OutputTextFile f(Dat("ex.dat"));
    f.WriteLine(std::string(40000, '1'));
    ::raise(SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(killed, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::string gone = std::to_string(killed);
  std::vector<std::string> leftOver;
  for (const std::string& name : FolderEntries(dir.path / "dat"))
    if (name.rfind("ex.dat." + gone + "-", 0) == 0) leftOver.push_back(name);
  ASSERT_EQ(leftOver.size(), 1u) << "the killed save left its temporary file";

  // A process that runs: a child that waits until it is told to end.
  const pid_t live = ::fork();
  if (live == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string runs = std::to_string(live), self = std::to_string(::getpid());

  const std::vector<std::string> removedInDat = {
      leftOver[0], "my.dat." + gone + "-0.tmp", "ex.dat." + gone + "-123.tmp", "my.dat.bak." + gone + "-4.tmp",
      "ex.dat.bak." + gone + "-0.tmp"};
  const std::string removedBeside = "\xe7\xb5\x90\xe6\x9e\x9c.txt." + gone + "-9.tmp";  // 結果.txt
  const std::vector<std::string> keptInDat = {
      "my.dat." + runs + "-0.tmp",      // its process runs
      "ex.dat." + self + "-7.tmp",      // this process runs
      "item.dat." + gone + "-0.tmp",    // the game never writes item.dat
      "other.dat." + gone + "-0.tmp",   // another program's
      "xmy.dat." + gone + "-0.tmp",
      "my.dat." + gone + ".tmp",        // not the game's naming
      "my.dat." + gone + "-0.tmp.keep",
      "my.dat." + gone + "-0.TMP",
      "my.dat.0" + gone + "-0.tmp",     // leading zeros are not the writer's
      "my.dat." + gone + "-01.tmp",
      "my.dat.-" + gone + "-0.tmp",
      "my.dat." + gone + "-x.tmp",
      "my.dat.99999999999-0.tmp",       // no process id
      "my.dat.0-0.tmp",
  };
  for (const std::string& name : removedInDat) WriteBytes(Dat(name), "t");
  for (const std::string& name : keptInDat) WriteBytes(Dat(name), "t");
  WriteBytes(dir.path / removedBeside, "t");
  WriteBytes(dir.path / ("my.dat." + gone + "-0.tmp"), "t");  // beside the game, not in dat/: not the save's
  fs::create_directory(Dat("ex.dat." + gone + "-5.tmp"));        // a folder is no temporary file of ours

  game.LoadData();
  ::kill(live, SIGKILL);
  ::waitpid(live, &status, 0);

  std::vector<std::string> expected = keptInDat;
  for (const char* f : {"my.dat", "ex.dat", "item.dat", "nakama.dat", "reaitem.dat", "name.dat"}) expected.push_back(f);
  expected.push_back("ex.dat." + gone + "-5.tmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(dir.path / "dat"), expected);
  EXPECT_EQ(FolderEntries(dir.path),
            (std::vector<std::string>{"dat", "my.dat." + gone + "-0.tmp"}));
  EXPECT_EQ(ReadBytes(Dat("ex.dat")), kExDat);
}

// A named pipe in place of any file of dat/ is refused with 103 at once: opening it
// for reading would wait for a writer, before the window ever appears.
TEST_F(RecordHandlers, ANamedPipeInPlaceOfAnyFileIs103WithoutWaiting) {
  struct Row {
    const char* file;  // in dat/, or the result file
    std::function<void(Game&)> step;
  };
  auto load = [](Game& g) { g.LoadData(); };
  const std::vector<Row> rows = {
      {"my.dat", load},       {"ex.dat", load},    {"item.dat", load},
      {"nakama.dat", load},   {"reaitem.dat", load}, {"name.dat", load},
      {"my.dat", [](Game& g) { g.SaveData(); }},   {"ex.dat", [](Game& g) { g.FormClose(); }},
      {"result", [](Game& g) { g.SaveData(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    TempDir folder;
    GameState state;
    FakeWindow window;
    Game g{state, window, rnd, folder.path};
    fs::create_directories(folder.path / "dat");
    for (const char* f : {"my.dat", "ex.dat", "item.dat", "nakama.dat", "reaitem.dat", "name.dat"})
      WriteBytes(folder.path / "dat" / f, "1\r\n");
    const fs::path pipe = std::string(row.file) == "result" ? g.ResultPath() : folder.path / "dat" / row.file;
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    EXPECT_EQ(InChild([&] { row.step(g); return 0; }, /*asNobody=*/false, 5), "exit 103");
    EXPECT_TRUE(fs::is_fifo(pipe));
  }
}

// A bad number in my.dat stops the load before ex.dat; the close must not write the
// zeros in memory over the player's achievements without keeping them. Every file
// that exists but was not read whole at start is kept as <file>.bak before it is
// first replaced, once: a second failed start keeps the first copy.
TEST_F(RecordHandlers, AFileNotReadAtStartIsKeptAsBakBeforeItIsFirstReplaced) {
  const std::string badMyDat = Lines({sj("勇者"), "5", "42abc", "7"});
  const std::string badExDat = Lines({"30", "x"});
  struct Row {
    const char* what;
    std::optional<std::string> myDat, exDat;  // nothing: no such file
    int loadError;
    bool myBak, exBak;  // which copies the save and the close keep
  };
  const std::vector<Row> rows = {
      {"a bad number in my.dat: ex.dat is never read", badMyDat, kExDat, 106, true, true},
      {"no my.dat: ex.dat is never read", std::nullopt, kExDat, 103, false, true},
      {"a bad number in ex.dat", kMyDat, badExDat, 106, false, true},
      {"both read whole: nothing to keep", kMyDat, kExDat, 0, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir folder;
    fs::path datDir = folder.path / "dat";
    fs::create_directories(datDir);
    if (row.myDat) WriteBytes(datDir / "my.dat", *row.myDat);
    if (row.exDat) WriteBytes(datDir / "ex.dat", *row.exDat);
    for (const char* f : {"item.dat", "nakama.dat", "reaitem.dat", "name.dat"}) WriteBytes(datDir / f, "n\r\n");

    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      GameState state;
      FakeWindow window;
      Game g{state, window, rnd, folder.path};
      EXPECT_EQ(IoCode([&] { g.LoadData(); }).value_or(0), run == 1 ? row.loadError : (row.myBak ? 106 : 0));
      g.BitBtn1Click();  // a save of my.dat
      g.FormClose();     // ex.dat
      g.FormClose();     // a second close replaces the file this run wrote: no new copy
      EXPECT_EQ(fs::exists(datDir / "my.dat.bak"), row.myBak);
      EXPECT_EQ(fs::exists(datDir / "ex.dat.bak"), row.exBak);
      if (row.myBak) {
        EXPECT_EQ(ReadBytes(datDir / "my.dat.bak"), *row.myDat);
      }
      if (row.exBak) {
        EXPECT_EQ(ReadBytes(datDir / "ex.dat.bak"), *row.exDat);
      }
      EXPECT_EQ(ReadBytes(datDir / "ex.dat"), Lines(std::vector<std::string>(9, "0")));
      // Damage my.dat again for the second run: its load stops early once more.
      if (row.myBak) WriteBytes(datDir / "my.dat", badMyDat);
    }
  }
}

// Files edited on Unix end their lines with a line feed alone: they load as the
// game's own, and the game writes them back with CR LF. A file cut before its last
// value loads with zeros for the rest, but it was not read whole: the first save
// keeps it as <file>.bak, once.
TEST_F(RecordHandlers, UnixLineEndsLoadAsWrittenAndACutFileIsKeptBeforeItIsReplaced) {
  auto lf = [](std::string crlf) {
    for (size_t i; (i = crlf.find("\r\n")) != std::string::npos;) crlf.erase(i, 1);
    return crlf;
  };
  struct Row {
    const char* what;
    std::string myDat, exDat;
    bool myBak, exBak;
  };
  const std::string cutMy = kMyDat.substr(0, kMyDat.find("\r\n5000\r\n"));  // ends in the line before the high score
  const std::vector<Row> rows = {
      {"both with line feeds alone", lf(kMyDat), lf(kExDat), false, false},
      {"my.dat cut before its high score", cutMy, kExDat, true, false},
      {"ex.dat of three lines", kMyDat, Lines({"30", "21", "99"}), false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir folder;
    GameState state;
    FakeWindow window;
    Game g{state, window, rnd, folder.path};
    const fs::path datDir = folder.path / "dat";
    fs::create_directories(datDir);
    WriteBytes(datDir / "my.dat", row.myDat);
    WriteBytes(datDir / "ex.dat", row.exDat);
    for (const char* f : {"item.dat", "nakama.dat", "reaitem.dat", "name.dat"}) WriteBytes(datDir / f, "n\n");
    g.LoadData();
    EXPECT_EQ(state.tmy.name, sj("前の人"));
    EXPECT_EQ(state.tmy.gold, 50);
    EXPECT_EQ(state.tmy.hiscore, row.myBak ? 0 : 5000) << "a cut file gives zeros for what it lacks";
    EXPECT_EQ(state.tmy.fuwa_cnt, 30);
    EXPECT_EQ(state.tmy.ougon_f, row.exBak ? 0 : 1);
    EXPECT_EQ(state.item_names.at(1), "n");

    g.SaveData();
    g.FormClose();
    g.FormClose();  // a file this run wrote is replaced with no new copy
    EXPECT_EQ(fs::exists(datDir / "my.dat.bak"), row.myBak);
    EXPECT_EQ(fs::exists(datDir / "ex.dat.bak"), row.exBak);
    if (row.myBak) {
      EXPECT_EQ(ReadBytes(datDir / "my.dat.bak"), row.myDat);
    }
    if (row.exBak) {
      EXPECT_EQ(ReadBytes(datDir / "ex.dat.bak"), row.exDat);
    }
    std::string myWritten = kMyDat;
    myWritten.replace(myWritten.find("$FFFFFFFF"), 9, "-1");  // the game writes numbers in decimal
    if (!row.myBak) {
      EXPECT_EQ(ReadBytes(datDir / "my.dat"), myWritten) << "written back with CR LF, every value kept";
    }
    if (!row.exBak) {
      EXPECT_EQ(ReadBytes(datDir / "ex.dat"), kExDat);
    }
  }
}

// With a full disk the OK button hides the box, the save fails and the record lives
// only in memory. It stays unsaved until a save succeeds: the close tries it again
// before ex.dat, and once it is written the close no longer touches my.dat.
TEST_F(RecordHandlers, ANewRecordWhoseSaveFailedIsSavedByTheClose) {
  WriteDatFolder(kMyDat, kExDat);
  game.LoadData();
  SetHero();
  s.score = 777;
  w.visible[Ctl::entry_box] = true;
  w.entryText = sj("勇者");
  fs::remove(Dat("my.dat"));
  fs::create_directory(Dat("my.dat"));  // my.dat cannot be written

  EXPECT_EQ(IoCode([&] { game.Button2Click(); }), 103);
  EXPECT_FALSE(w.visible[Ctl::entry_box]) << "the described order: OK hides the box first";
  EXPECT_TRUE(s.record_unsaved);

  s.tmy.fuwa_cnt = 50;
  EXPECT_EQ(IoCode([&] { game.FormClose(); }), 103) << "the record is tried first";
  EXPECT_EQ(ReadBytes(Dat("ex.dat")), kExDat);
  EXPECT_TRUE(s.record_unsaved);

  fs::remove(Dat("my.dat"));  // the disk has room again
  game.FormClose();
  EXPECT_FALSE(s.record_unsaved);
  const std::string myDat = ReadBytes(Dat("my.dat"));
  EXPECT_EQ(myDat.substr(0, 6), sj("勇者") + "\r\n");
  EXPECT_NE(myDat.find("\r\n777\r\n8\r\n"), std::string::npos) << "the high score and the companions";
  EXPECT_EQ(ResultBytes(), HeroResult(kEveryTitle));
  EXPECT_EQ(ReadBytes(Dat("ex.dat")), Lines({"50", "21", "99", "1", "1", "1", "1", "1", "1"}));

  // Saved now: a later close writes ex.dat alone.
  fs::remove(Dat("my.dat"));
  fs::create_directory(Dat("my.dat"));
  game.FormClose();
  EXPECT_TRUE(fs::is_directory(Dat("my.dat")));
}

// The next save after a failed one writes the record as well (here a second record
// of the run), and the close then has nothing to try again.
TEST_F(RecordHandlers, ANewRecordWhoseSaveFailedIsSavedByTheNextSave) {
  WriteDatFolder(kMyDat, kExDat);
  game.LoadData();
  SetHero();
  s.score = 777;
  w.entryText = sj("勇者");
  fs::remove(Dat("my.dat"));
  fs::create_directory(Dat("my.dat"));
  EXPECT_EQ(IoCode([&] { game.Button2Click(); }), 103);
  fs::remove(Dat("my.dat"));
  s.score = 900;
  game.Button2Click();
  EXPECT_FALSE(s.record_unsaved);
  EXPECT_NE(ReadBytes(Dat("my.dat")).find("\r\n900\r\n8\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zabel
