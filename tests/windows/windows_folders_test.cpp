// The player's folders on Windows, on Windows itself (under wine in tools/windows.sh):
// the roaming application data as the shell names it, and a game folder that the
// player may not write sending the records there, copied once from the game's dat/.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "records/GameFolders.h"

namespace zabel {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The shell's answer is taken over %APPDATA%, which a player or a launcher may have
// changed: with %APPDATA% pointing elsewhere the folder is still the shell's.
TEST(WindowsFolders, TheRoamingFolderComesFromTheShell) {
  const FolderEnvironment shell = FolderEnvironment::FromProcess();
  ASSERT_EQ(shell.platform, FolderPlatform::Windows);
  ASSERT_FALSE(shell.appData.empty());
  EXPECT_TRUE(fs::is_directory(fs::path(shell.appData))) << shell.appData;
  EXPECT_EQ(shell.appData.find('\0'), std::string::npos);

  const char* before = std::getenv("APPDATA");
  const std::string kept = before ? before : "";
  ASSERT_EQ(_putenv_s("APPDATA", "C:\\not-the-shells"), 0);
  const FolderEnvironment changed = FolderEnvironment::FromProcess();
  _putenv_s("APPDATA", kept.c_str());
  EXPECT_EQ(changed.appData, shell.appData);
}

// A game folder the player may write keeps the records beside it, as a folder
// unpacked from the archive does.
TEST(WindowsFolders, AWritableGameFolderKeepsTheRecords) {
  const fs::path game = fs::temp_directory_path() / ("zabel-win-game-" + std::to_string(::GetCurrentProcessId()));
  fs::remove_all(game);
  fs::create_directories(game / "dat");
  std::ofstream(game / "dat" / "my.dat", std::ios::binary) << "mine\r\n";
  const GameFolders f = ChooseGameFolders(game, FolderEnvironment::FromProcess());
  EXPECT_TRUE(f.besideGame);
  EXPECT_EQ(f.records, game / "dat");
  // The look at the folder leaves nothing in it.
  EXPECT_EQ(std::distance(fs::directory_iterator(game), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(game / "dat"), fs::directory_iterator()), 1);
  fs::remove_all(game);
}

// A game folder owned by another account, as one under Program Files: the permission
// bits say "writable" to the owner, but the player cannot make a file there. The
// records then go to %APPDATA%\zabel2, the starting ones copied in once.
TEST(WindowsFolders, AGameFolderThePlayerMayNotWriteSendsTheRecordsToAppData) {
  const char* foreign = std::getenv("ZABEL_FOREIGN_GAME");
  if (!foreign || !*foreign) GTEST_SKIP() << "no game folder of another account (foreign_folder.sh runs as root)";
  const fs::path game = fs::path(foreign);
  ASSERT_TRUE(fs::is_directory(game / "dat")) << foreign;
  const FolderEnvironment env = FolderEnvironment::FromProcess();
  const fs::path mine = fs::path(env.appData) / "zabel2";
  if (fs::exists(mine)) GTEST_SKIP() << mine << " holds a player's records already: left alone";

  const GameFolders chosen = ChooseGameFolders(game, env);
  EXPECT_FALSE(chosen.besideGame);
  EXPECT_EQ(chosen.records, mine);
  EXPECT_EQ(chosen.settings, mine);
  EXPECT_EQ(chosen.ResultFile(), mine / fs::path(u8"結果.txt"));
  EXPECT_EQ(chosen.DataFile("item.dat"), game / "dat" / "item.dat");

  const GameFolders settled = SettleGameFolders(chosen);
  EXPECT_FALSE(settled.besideGame);
  EXPECT_TRUE(settled.tried.empty());
  EXPECT_EQ(Read(mine / "my.dat"), "first my.dat\r\n");
  EXPECT_EQ(Read(mine / "ex.dat"), "first ex.dat\r\n");

  // Copied once: a second start keeps what the player has played since.
  std::ofstream(mine / "my.dat", std::ios::binary | std::ios::trunc) << "played\r\n";
  (void)SettleGameFolders(ChooseGameFolders(game, env));
  EXPECT_EQ(Read(mine / "my.dat"), "played\r\n");
  fs::remove_all(mine);
}

}  // namespace
}  // namespace zabel
