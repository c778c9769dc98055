// Where the game keeps the player's files: a table of game folders (writable, read-only,
// under a system prefix, the packaged layout) and what the first start copies. Runs as
// an ordinary user (as_user.sh), since root may write where the permission bits say no.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "records/GameFolders.h"

namespace zabel {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF as it is on disk, so the comparisons below are byte for byte. A file
// that cannot be opened gives an empty string, which shows up as a mismatch with the expected
// text.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The parent folders come first because an ofstream does not create them. The stream is a
// temporary, so it is flushed and closed at the end of the statement and the next line can already
// read the file. Existing content is replaced.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class GameFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(::geteuid(), 0u) << "run through as_user.sh: root writes through every permission bit";
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X
    // characters.
    char templ[] = "/tmp/zabel-folders.XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    // Path equality compares the text of the paths, not the folders they lead to, so links are
    // resolved once here and every expected path is built from the result.
    root_ = fs::canonical(templ);
    // These folders are only named, not created. A test that later finds one of them on disk knows
    // that the code under test, or the test itself, made it.
    env_.home = (root_ / "home").string();
    env_.xdgDataHome = (root_ / "xdg-data").string();
    env_.xdgConfigHome = (root_ / "xdg-config").string();
    // Stands in for the system's prefixes: an ordinary user can create folders below it, so the
    // location can be tested apart from the write permission.
    env_.systemPrefixes = {root_ / "sysprefix"};
  }
  void TearDown() override {
    // When SetUp fails before the folder exists, googletest skips the test body but still calls
    // TearDown; iterating over an empty path would throw.
    if (root_.empty()) return;
    // Give back the write bits taken away so that the tree can be removed.
    for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it)
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }

  // A game folder with the data an install lays out: dat/ with the tables and the
  // starting records, cg/.
  fs::path MakeGame(const fs::path& dir, bool records = true) {
    Write(dir / "dat" / "item.dat", "table\r\n");
    if (records) {
      Write(dir / "dat" / "my.dat", "first my.dat\r\n");
      Write(dir / "dat" / "ex.dat", "first ex.dat\r\n");
    }
    fs::create_directories(dir / "cg");
    return dir;
  }
  // Clears the write bits of this one entry, not of what lies below it. A folder treated this way
  // takes no new entries, but a file in it that is still writable can be overwritten. A test that
  // wants both levels closed has to call it for each.
  static void ReadOnly(const fs::path& p) {
    fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }

  // The expected answer whenever the game folder cannot hold the player's files, for the
  // environment set in SetUp: records and result share the data folder, settings go under the
  // config folder, and the game's data stays where it was found.
  GameFolders PlayerFolders(const fs::path& data) const {
    GameFolders f;
    f.data = data;
    f.records = f.result = root_ / "xdg-data" / "zabel2";
    f.settings = root_ / "xdg-config" / "zabel2";
    f.besideGame = false;
    return f;
  }

  fs::path root_;
  FolderEnvironment env_;
};

void ExpectFolders(const GameFolders& want, const GameFolders& got) {
  EXPECT_EQ(want.data, got.data);
  EXPECT_EQ(want.records, got.records);
  EXPECT_EQ(want.result, got.result);
  EXPECT_EQ(want.settings, got.settings);
  EXPECT_EQ(want.besideGame, got.besideGame);
}

TEST_F(GameFoldersTest, TableOfGameFolders) {
  struct Case {
    const char* what;
    std::function<fs::path()> layOut;             // makes the folders, returns the executable's folder
    std::function<GameFolders(const fs::path&)> want;  // from the executable's folder
  };
  // All rows share one temporary tree, so each uses a folder name of its own and the permissions
  // set by one row cannot affect another.
  const Case cases[] = {
      {"a writable game folder (build folder, unpacked archive) keeps everything beside it",
       [&] { return MakeGame(root_ / "unpacked" / "ゲーム フォルダ"); },
       [](const fs::path& exe) { return GameFolders::Beside(exe); }},
      {"a writable game folder without records yet keeps them beside it too",
       [&] { return MakeGame(root_ / "fresh", false); },
       [](const fs::path& exe) { return GameFolders::Beside(exe); }},
      {"a read-only game folder: the player's own folders",
       [&] {
         fs::path g = MakeGame(root_ / "readonly");
         ReadOnly(g / "dat");
         ReadOnly(g);
         return g;
       },
       [&](const fs::path& exe) { return PlayerFolders(exe); }},
      {"a writable folder with a read-only dat/: the player's own folders",
       [&] {
         fs::path g = MakeGame(root_ / "readonly-dat");
         // The game folder itself stays writable here, so testing that folder alone would give the
         // wrong answer.
         ReadOnly(g / "dat");
         return g;
       },
       [&](const fs::path& exe) { return PlayerFolders(exe); }},
      {"a read-only my.dat in a writable folder: the player's own folders",
       [&] {
         fs::path g = MakeGame(root_ / "readonly-my");
         // Only the file loses its write bits. Its folder would still take new files, yet the
         // records are expected to move to the player.
         ReadOnly(g / "dat" / "my.dat");
         return g;
       },
       [&](const fs::path& exe) { return PlayerFolders(exe); }},
      {"under a system prefix, writable but with no records: the player's own folders",
       [&] { return MakeGame(root_ / "sysprefix" / "lib" / "zabel2", false); },
       [&](const fs::path& exe) { return PlayerFolders(exe); }},
      {"under a system prefix with records beside a writable folder: those records go on",
       [&] { return MakeGame(root_ / "sysprefix" / "local" / "lib" / "zabel2"); },
       [](const fs::path& exe) { return GameFolders::Beside(exe); }},
      {"the packaged layout (games/ and share/games/zabel2) reads the data there, the player's files are the player's",
       [&] {
         MakeGame(root_ / "pkg" / "share" / "games" / "zabel2");
         // The executable's folder has no dat/ of its own. The data is reached from its parent:
         // pkg/games leads to pkg/share/games/zabel2, which is why the expected value ignores the
         // executable's path.
         fs::create_directories(root_ / "pkg" / "games");
         return root_ / "pkg" / "games";
       },
       [&](const fs::path&) { return PlayerFolders(root_ / "pkg" / "share" / "games" / "zabel2"); }},
      {"no data anywhere: everything beside the executable, as before",
       [&] {
         fs::create_directories(root_ / "empty");
         return root_ / "empty";
       },
       [](const fs::path& exe) { return GameFolders::Beside(exe); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The layout has to be on disk before the choice is made, since the choice depends on which
    // files exist and which are writable.
    const fs::path exe = c.layOut();
    ExpectFolders(c.want(exe), ChooseGameFolders(exe, env_));
  }
}

TEST_F(GameFoldersTest, PlayerFoldersFromTheEnvironment) {
  const fs::path game = MakeGame(root_ / "game");
  // With a writable game folder everything would stay beside the game and the environment would
  // have no effect. dat/ keeps its write bits, so the top folder being closed is enough to move
  // the records.
  ReadOnly(game);
  const fs::path home = root_ / "home";
  struct Case {
    const char* what;
    std::string xdgData, xdgConfig, home;
    fs::path records, settings;  // empty: beside the game
  };
  const Case cases[] = {
      {"both set", (root_ / "d").string(), (root_ / "c").string(), home.string(), root_ / "d" / "zabel2",
       root_ / "c" / "zabel2"},
      {"unset: under the home", "", "", home.string(), home / ".local/share/zabel2", home / ".config/zabel2"},
      {"relative values count as unset", "rel/data", "rel/config", home.string(), home / ".local/share/zabel2",
       home / ".config/zabel2"},
      {"no home and no XDG folders: beside the game, whose save then says what failed", "", "", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each row, so that values emptied by one row do not carry over to the next.
    FolderEnvironment env = env_;
    env.xdgDataHome = c.xdgData;
    env.xdgConfigHome = c.xdgConfig;
    env.home = c.home;
    const GameFolders f = ChooseGameFolders(game, env);
    if (c.records.empty()) {
      ExpectFolders(GameFolders::Beside(game), f);
    } else {
      EXPECT_EQ(c.records, f.records);
      EXPECT_EQ(c.records, f.result);
      EXPECT_EQ(c.settings, f.settings);
      EXPECT_EQ(game, f.data);
    }
  }
}

TEST_F(GameFoldersTest, FirstStartCopiesTheStartingRecordsOnce) {
  const fs::path game = MakeGame(root_ / "installed");
  ReadOnly(game / "dat");
  ReadOnly(game);
  const GameFolders f = ChooseGameFolders(game, env_);
  ASSERT_FALSE(f.besideGame);

  ASSERT_TRUE(PrepareGameFolders(f));
  EXPECT_EQ("first my.dat\r\n", Read(f.records / "my.dat"));
  EXPECT_EQ("first ex.dat\r\n", Read(f.records / "ex.dat"));
  EXPECT_FALSE(fs::exists(f.records / "item.dat")) << "the tables are read from the data, not copied";
  EXPECT_TRUE(fs::is_directory(f.settings));
  struct stat st {};
  ASSERT_EQ(0, ::stat(f.records.c_str(), &st));
  // The mask drops the file type bits from st_mode. Under a common umask of 022 a plain mkdir
  // would give 0755, so this mode has to be asked for.
  EXPECT_EQ(0700u, st.st_mode & 0777u) << "the player's own folder is the player's alone";
  EXPECT_EQ(f.records, f.Shown());
  EXPECT_EQ(f.records / fs::path(u8"結果.txt"), f.ResultFile());
  EXPECT_EQ(f.records / "history.dat", f.RecordFile("history.dat"));
  EXPECT_EQ(game / "dat" / "item.dat", f.DataFile("item.dat"));
  EXPECT_EQ(f.settings / "settings.ini", f.SettingsFile());

  // Played since: the next start keeps the player's files, and makes only what is missing.
  Write(f.records / "my.dat", "played my.dat\r\n");
  // One file changed and one missing, so a single second call shows both halves of the rule:
  // my.dat must survive and ex.dat must be copied again.
  fs::remove(f.records / "ex.dat");
  ASSERT_TRUE(PrepareGameFolders(f));
  EXPECT_EQ("played my.dat\r\n", Read(f.records / "my.dat"));
  EXPECT_EQ("first ex.dat\r\n", Read(f.records / "ex.dat"));
  for (const auto& e : fs::directory_iterator(f.records))
    EXPECT_TRUE(e.path().filename() == "my.dat" || e.path().filename() == "ex.dat")
        << "left over: " << e.path();
}

TEST_F(GameFoldersTest, BesideTheGameNothingIsMadeOrCopied) {
  const fs::path game = MakeGame(root_ / "game");
  const GameFolders f = ChooseGameFolders(game, env_);
  ASSERT_TRUE(f.besideGame);
  EXPECT_TRUE(PrepareGameFolders(f));
  EXPECT_FALSE(fs::exists(root_ / "xdg-data"));
  EXPECT_FALSE(fs::exists(root_ / "xdg-config"));
  EXPECT_EQ(game, f.Shown());
  // Beside the game, records and settings live in dat/ while the result file sits next to dat/.
  // The player's own folder has no dat/ level, and settings are in a separate folder.
  EXPECT_EQ(game / "dat" / "my.dat", f.RecordFile("my.dat"));
  EXPECT_EQ(game / fs::path(u8"結果.txt"), f.ResultFile());
  EXPECT_EQ(game / "dat" / "settings.ini", f.SettingsFile());
}

TEST_F(GameFoldersTest, AnUnwritableHomeIsReportedAndLeavesNoFiles) {
  const fs::path game = MakeGame(root_ / "game");
  ReadOnly(game);
  fs::create_directories(root_ / "xdg-data");
  // The choice still falls on the player's folders, because the game folder is closed too. The
  // failure appears only in PrepareGameFolders, which cannot create zabel2 inside this folder.
  ReadOnly(root_ / "xdg-data");
  const GameFolders f = ChooseGameFolders(game, env_);
  ASSERT_FALSE(f.besideGame);
  EXPECT_FALSE(PrepareGameFolders(f));
  EXPECT_FALSE(fs::exists(f.records));
}

}  // namespace
}  // namespace zabel
