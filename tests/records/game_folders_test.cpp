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

// Builds small game folders under a temporary root, takes write permission from some of them, and
// checks where the player's records, result file and settings are to go. ChooseGameFolders picks
// the places from an executable's folder and a FolderEnvironment; the result then goes to
// PrepareGameFolders, which makes the folders and copies the starting records, or to
// SettleGameFolders, which falls back when the chosen folders cannot be made. The fixture's root_
// and env_ keep home, XDG folders and system prefixes inside the temporary root. The FolderChoice
// test instead fills in the facts by hand, with invented paths.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Makes the missing parent folders first and replaces a file that is already there. The stream is
// closed on return, so the text can be read back at once.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Gives each test a root of its own, so layouts and permission changes do not carry over from one
// test to another.
class GameFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here skips the test body and leaves root_ empty, which TearDown checks
    // for.
    ASSERT_NE(::geteuid(), 0u) << "run through as_user.sh: root writes through every permission bit";
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char templ[] = "/tmp/zabel-folders.XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    // Resolves symbolic links in the temporary path, so the expected paths are built from the real
    // location.
    root_ = fs::canonical(templ);
    // Home and the two XDG folders are named here but not created. Tests can therefore tell from
    // their existence whether the code made them.
    env_.home = (root_ / "home").string();
    env_.xdgDataHome = (root_ / "xdg-data").string();
    env_.xdgConfigHome = (root_ / "xdg-config").string();
    // Stands in for the real system prefixes, where an ordinary user could not lay out a game.
    env_.systemPrefixes = {root_ / "sysprefix"};
  }
  void TearDown() override {
    // Without a root there is nothing to clean up, and iterating over an empty path would throw.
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
    // Leaving the records out gives a fresh install, which matters under a system prefix: existing
    // records there stay in use, while missing ones send the player's files elsewhere.
    if (records) {
      Write(dir / "dat" / "my.dat", "first my.dat\r\n");
      Write(dir / "dat" / "ex.dat", "first ex.dat\r\n");
    }
    fs::create_directories(dir / "cg");
    return dir;
  }
  // Takes away the write bits of this one path and leaves reading and searching alone. It does not
  // descend: a folder can no longer gain or lose entries, but files already in it keep their own
  // permissions. Tests therefore call it separately for dat/ and the game folder.
  static void ReadOnly(const fs::path& p) {
    fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }

  // The expected answer when the files do not stay beside the game: records and result file share
  // one folder under the XDG data home, settings go under the XDG config home, and the data stays
  // where the game was found.
  GameFolders PlayerFolders(const fs::path& data) const {
    GameFolders f;
    f.data = data;
    f.records = f.result = root_ / "xdg-data" / "zabel2";
    f.settings = root_ / "xdg-config" / "zabel2";
    f.besideGame = false;
    return f;
  }

  // Empty until SetUp has made the temporary folder.
  fs::path root_;
  // Tests that need other values change a copy of this.
  FolderEnvironment env_;
};

// Compares these five fields and no others; besideCanTakeRecords, packaged and tried have to be
// checked by the caller where they matter.
void ExpectFolders(const GameFolders& want, const GameFolders& got) {
  EXPECT_EQ(want.data, got.data);
  EXPECT_EQ(want.records, got.records);
  EXPECT_EQ(want.result, got.result);
  EXPECT_EQ(want.settings, got.settings);
  EXPECT_EQ(want.besideGame, got.besideGame);
}

TEST_F(GameFoldersTest, TableOfGameFolders) {
  // Both steps are functions so that a layout is made only when its row is reached. The layouts
  // pile up under one root during the loop, so a new row needs a folder name of its own.
  struct Case {
    const char* what;
    std::function<fs::path()> layOut;             // makes the folders, returns the executable's folder
    std::function<GameFolders(const fs::path&)> want;  // from the executable's folder
  };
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
         // The records live in dat/, so a writable folder around it is not enough.
         fs::path g = MakeGame(root_ / "readonly-dat");
         ReadOnly(g / "dat");
         return g;
       },
       [&](const fs::path& exe) { return PlayerFolders(exe); }},
      {"a read-only my.dat in a writable folder: the player's own folders",
       [&] {
         // Here new files could be created in dat/, but the record file already there could not be
         // opened for writing.
         fs::path g = MakeGame(root_ / "readonly-my");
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
         // This data folder is writable and holds records, which in the unpacked layout would keep
         // the files there. The packaged layout overrides that.
         MakeGame(root_ / "pkg" / "share" / "games" / "zabel2");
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
    // The layout has to exist before the choice, which depends on what is on the disk.
    const fs::path exe = c.layOut();
    ExpectFolders(c.want(exe), ChooseGameFolders(exe, env_));
  }
}

TEST_F(GameFoldersTest, PlayerFoldersFromTheEnvironment) {
  const fs::path game = MakeGame(root_ / "game");
  // Closing just the top folder is enough although dat/ stays writable: the result file belongs in
  // the game folder itself.
  ReadOnly(game);
  const fs::path home = root_ / "home";
  struct Case {
    const char* what;
    std::string xdgData, xdgConfig, home;
    fs::path records, settings;  // empty: beside the game
  };
  // An empty string means unset. The third row follows the XDG rule that a relative path is
  // ignored, so "rel/data" gives the same folder as no value at all.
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
    // A fresh copy per row keeps the fixture's system prefixes and stops one row's values from
    // reaching the next.
    FolderEnvironment env = env_;
    env.xdgDataHome = c.xdgData;
    env.xdgConfigHome = c.xdgConfig;
    env.home = c.home;
    const GameFolders f = ChooseGameFolders(game, env);
    // An empty path in the table marks the rows that stay beside the game.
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

  // None of the target folders exists yet, so their parents have to be made as well.
  ASSERT_TRUE(PrepareGameFolders(f));
  EXPECT_EQ("first my.dat\r\n", Read(f.records / "my.dat"));
  EXPECT_EQ("first ex.dat\r\n", Read(f.records / "ex.dat"));
  EXPECT_FALSE(fs::exists(f.records / "item.dat")) << "the tables are read from the data, not copied";
  // Made even though there is no settings file to put in it yet.
  EXPECT_TRUE(fs::is_directory(f.settings));
  struct stat st {};
  ASSERT_EQ(0, ::stat(f.records.c_str(), &st));
  // The mask drops the file type bits from st_mode and leaves the nine permission bits.
  EXPECT_EQ(0700u, st.st_mode & 0777u) << "the player's own folder is the player's alone";
  EXPECT_EQ(f.records, f.Shown());
  EXPECT_EQ(f.records / fs::path(u8"結果.txt"), f.ResultFile());
  EXPECT_EQ(f.records / "history.dat", f.RecordFile("history.dat"));
  EXPECT_EQ(game / "dat" / "item.dat", f.DataFile("item.dat"));
  EXPECT_EQ(f.settings / "settings.ini", f.SettingsFile());

  // Played since: the next start keeps the player's files, and makes only what is missing.
  Write(f.records / "my.dat", "played my.dat\r\n");
  // With one record kept and one gone, the second call shows that each file is decided by itself:
  // my.dat must keep its played text while ex.dat is copied again.
  fs::remove(f.records / "ex.dat");
  ASSERT_TRUE(PrepareGameFolders(f));
  EXPECT_EQ("played my.dat\r\n", Read(f.records / "my.dat"));
  EXPECT_EQ("first ex.dat\r\n", Read(f.records / "ex.dat"));
  // Allows just the two record names, so a helper file left behind by the copying would fail here.
  for (const auto& e : fs::directory_iterator(f.records))
    EXPECT_TRUE(e.path().filename() == "my.dat" || e.path().filename() == "ex.dat")
        << "left over: " << e.path();
}

TEST_F(GameFoldersTest, BesideTheGameNothingIsMadeOrCopied) {
  const fs::path game = MakeGame(root_ / "game");
  const GameFolders f = ChooseGameFolders(game, env_);
  ASSERT_TRUE(f.besideGame);
  // Having nothing to do counts as success.
  EXPECT_TRUE(PrepareGameFolders(f));
  EXPECT_FALSE(fs::exists(root_ / "xdg-data"));
  EXPECT_FALSE(fs::exists(root_ / "xdg-config"));
  EXPECT_EQ(game, f.Shown());
  // Beside the game, records and settings share dat/, while the result file sits one level up in
  // the game folder.
  EXPECT_EQ(game / "dat" / "my.dat", f.RecordFile("my.dat"));
  EXPECT_EQ(game / fs::path(u8"結果.txt"), f.ResultFile());
  EXPECT_EQ(game / "dat" / "settings.ini", f.SettingsFile());
}

TEST_F(GameFoldersTest, AnUnwritableHomeIsReportedAndLeavesNoFiles) {
  const fs::path game = MakeGame(root_ / "game");
  ReadOnly(game);
  // The parent exists but is closed, so the zabel2 folder inside it cannot be created.
  fs::create_directories(root_ / "xdg-data");
  ReadOnly(root_ / "xdg-data");
  const GameFolders f = ChooseGameFolders(game, env_);
  ASSERT_FALSE(f.besideGame);
  EXPECT_FALSE(PrepareGameFolders(f));
  EXPECT_FALSE(fs::exists(f.records));
}

// The choice on each platform, from what the disk showed alone: the player's own
// folders where the game folder is not the player's, with the same rules everywhere.
TEST(FolderChoice, EveryPlatformFromItsFactsAlone) {
  // Nothing is laid out at this path; the facts below say what a look at the disk would have
  // found.
  const fs::path game = "/games/zabel2";
  GameFolderFacts beside;
  beside.data = game;
  beside.found = beside.besideWritable = true;
  // Each set of facts starts as a copy of another and changes little, so the rows differ just in
  // what they are about.
  GameFolderFacts readOnly = beside;
  readOnly.besideWritable = false;
  GameFolderFacts prefixNoRecords = beside;
  prefixNoRecords.underSystemPrefix = true;
  GameFolderFacts packaged = readOnly;
  packaged.packaged = true;
  packaged.besideWritable = true;  // root may write it: still the package manager's

  FolderEnvironment xdg;
  xdg.platform = FolderPlatform::Xdg;
  xdg.home = "/home/ann";
  FolderEnvironment win;
  win.platform = FolderPlatform::Windows;
  // On a POSIX system std::filesystem does not count this path as absolute, yet the rows expect it
  // to be accepted: the rule has to follow env.platform and not the system running the test.
  win.appData = "C:/Users/ann/AppData/Roaming";
  // Set to show that Windows takes its folder from appData. With appData empty the answer is
  // beside the game, not this home.
  win.home = "/home/ignored";
  FolderEnvironment mac;
  mac.platform = FolderPlatform::MacOs;
  mac.home = "/Users/ann";
  // Has to be passed over on macOS, where the folder comes from the home alone.
  mac.xdgDataHome = "/ignored";
  FolderEnvironment winNoAppData = win;
  winNoAppData.appData = "";
  FolderEnvironment macNoHome = mac;
  // A relative home counts as none.
  macNoHome.home = "relative";

  struct Case {
    const char* what;
    // Must stay a reference: the last check of the loop recognises the packaged row by the address
    // of its facts, and a copy would have another address.
    const GameFolderFacts& facts;
    const FolderEnvironment& env;
    fs::path records, settings;  // empty: beside the game
    bool canTake;                // the game folder could take them instead
  };
  // Windows and macOS use one folder for records and settings alike, unlike XDG, which splits
  // them.
  const fs::path winDir = "C:/Users/ann/AppData/Roaming/zabel2";
  const fs::path macDir = "/Users/ann/Library/Application Support/zabel2";
  // The last column is true just for the prefix rows, where the game folder is writable but not
  // the first choice. The packaged row is writable too and still expects false.
  const Case cases[] = {
      {"any platform: a writable game folder keeps them", beside, win, {}, {}, false},
      {"Windows, read-only game folder", readOnly, win, winDir, winDir, false},
      {"Windows, under a system prefix with no records yet", prefixNoRecords, win, winDir, winDir, true},
      {"Windows, packaged", packaged, win, winDir, winDir, false},
      {"Windows without an application data folder: beside", readOnly, winNoAppData, {}, {}, false},
      {"macOS, read-only game folder", readOnly, mac, macDir, macDir, false},
      {"macOS, under a system prefix with no records yet", prefixNoRecords, mac, macDir, macDir, true},
      {"macOS without a home: beside", readOnly, macNoHome, {}, {}, false},
      {"XDG, read-only game folder", readOnly, xdg, "/home/ann/.local/share/zabel2", "/home/ann/.config/zabel2",
       false},
      {"XDG, under a system prefix with no records yet", prefixNoRecords, xdg, "/home/ann/.local/share/zabel2",
       "/home/ann/.config/zabel2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameFolders f = ChooseGameFolders(c.facts, c.env);
    EXPECT_EQ(game, f.data);
    if (c.records.empty()) {
      ExpectFolders(GameFolders::Beside(game), f);
      // Rows that stay beside the game make no claim about the two flags checked below.
      continue;
    }
    EXPECT_FALSE(f.besideGame);
    EXPECT_EQ(c.records, f.records);
    EXPECT_EQ(c.records, f.result);
    EXPECT_EQ(c.settings, f.settings);
    EXPECT_EQ(c.canTake, f.besideCanTakeRecords);
    EXPECT_EQ(&c.facts == &packaged, f.packaged);
  }
}

// Where the player's own folders cannot be made, the files go where they can be kept:
// beside a game folder that can take them, else nowhere, and the folders tried are named.
TEST_F(GameFoldersTest, WhereThePlayersFoldersCannotBeMade) {
  // No folder can be made below a regular file, whatever its permissions.
  Write(root_ / "a-file", "not a folder\r\n");
  fs::create_directories(root_ / "read-only");
  ReadOnly(root_ / "read-only");
  struct Env {
    const char* what;
    std::string home, xdgData, xdgConfig;
  };
  // In the last row the records folder could be made and just the settings folder fails. The
  // expected result is the same as in the other rows, so one unusable folder is enough to give up
  // both.
  const Env envs[] = {
      {"a home that does not exist and cannot be made", "/nonexistent", "", ""},
      {"a home that is a file", (root_ / "a-file").string(), "", ""},
      {"XDG_DATA_HOME a file", (root_ / "home").string(), (root_ / "a-file").string(), ""},
      {"XDG_DATA_HOME a read-only folder", (root_ / "home").string(), (root_ / "read-only").string(), ""},
      {"XDG_CONFIG_HOME a read-only folder", (root_ / "home").string(), "", (root_ / "read-only").string()},
  };
  for (const Env& e : envs) {
    SCOPED_TRACE(e.what);
    FolderEnvironment env = env_;
    env.home = e.home;
    env.xdgDataHome = e.xdgData;
    env.xdgConfigHome = e.xdgConfig;

    // A writable game folder under a system prefix, no records yet (an unpacked
    // archive under /opt): the files stay beside it.
    const fs::path opt = MakeGame(root_ / "sysprefix" / "opt-game", false);
    const GameFolders chosen = ChooseGameFolders(opt, env);
    // Choosing alone does not notice that the folders cannot be made; that comes out when they are
    // settled.
    ASSERT_FALSE(chosen.besideGame);
    const GameFolders settled = SettleGameFolders(chosen);
    ExpectFolders(GameFolders::Beside(opt), settled);
    // Stays empty because a place was found; it lists folders only when there is none.
    EXPECT_TRUE(settled.tried.empty());

    // A game folder that cannot take them either: the folders tried, the player's
    // first, and the game reads its starting records from beside it.
    const fs::path locked = MakeGame(root_ / "sysprefix" / "read-only-game");
    ReadOnly(locked / "dat");
    ReadOnly(locked);
    const GameFolders nowhere = SettleGameFolders(ChooseGameFolders(locked, env));
    ExpectFolders(GameFolders::Beside(locked), nowhere);
    // At least the player's records folder and the game's own dat/ must have been tried.
    ASSERT_GE(nowhere.tried.size(), 2u);
    // chosen came from the other game folder, but the player's records folder depends on the
    // environment alone, so it is the same here.
    EXPECT_EQ(chosen.records, nowhere.tried.front());
    EXPECT_EQ(locked / "dat", nowhere.tried.back());

    // The packaged layout: its data folder is never the records' place.
    MakeGame(root_ / "pkg" / "share" / "games" / "zabel2");
    fs::create_directories(root_ / "pkg" / "games");
    const GameFolders pkg = SettleGameFolders(ChooseGameFolders(root_ / "pkg" / "games", env));
    // The data folder is writable here, and the files still may not fall back to it.
    EXPECT_FALSE(pkg.besideGame);
    EXPECT_FALSE(pkg.tried.empty());

    // Gives back the write permission that remove_all needs. The next row builds the same folder
    // names again and must find them gone, or it could not write into the locked ones.
    fs::permissions(locked, fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(locked / "dat", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_ / "sysprefix");
    fs::remove_all(root_ / "pkg");
  }
}

TEST_F(GameFoldersTest, UsablePlayersFoldersAreKept) {
  // Lays out the records and then removes them, which leaves a writable game under a system prefix
  // with no records.
  const fs::path opt = MakeGame(root_ / "sysprefix" / "opt-game");
  fs::remove(opt / "dat" / "my.dat");
  fs::remove(opt / "dat" / "ex.dat");
  const GameFolders chosen = ChooseGameFolders(opt, env_);
  // The game folder could take the files, but that is just a fallback; the player's own folders
  // win as long as they can be made.
  ASSERT_TRUE(chosen.besideCanTakeRecords);
  const GameFolders settled = SettleGameFolders(chosen);
  ExpectFolders(chosen, settled);
  EXPECT_TRUE(settled.tried.empty());
  // Neither folder existed before, so settling has created both without a call to
  // PrepareGameFolders.
  EXPECT_TRUE(fs::is_directory(settled.records));
  EXPECT_TRUE(fs::is_directory(settled.settings));
}

}  // namespace
}  // namespace zabel
