// Where the game reads its data and keeps the player's files.
//
// The game's own data (dat/ tables and sounds, cg/ pictures) is read from one folder.
// The player's files are kept either beside it, as in a build folder or an unpacked
// archive, or in the player's own folders when that folder is not the player's:
//
//   beside the game          dat/my.dat, dat/ex.dat, dat/history.dat, dat/settings.ini,
//                            結果.txt, all under the game folder
//   the player's own folders $XDG_DATA_HOME/zabel2/: my.dat, ex.dat, history.dat, 結果.txt
//                            $XDG_CONFIG_HOME/zabel2/settings.ini
//                            (Windows: %APPDATA%\zabel2\ for all of them; macOS:
//                            ~/Library/Application Support/zabel2/ for all of them)
//
// ChooseGameFolders decides from what LookAtGameFolder found on the disk and the
// environment, and looks at nothing else, so that the choice of every platform is
// tested on any. SettleGameFolders then makes the folders, and falls back to the game
// folder where the player's own cannot be made. Plain C++, no Qt.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace zabel {

struct GameFolders {
  std::filesystem::path data;      // holds dat/ (tables, sounds, the starting records) and cg/
  std::filesystem::path records;   // my.dat, ex.dat, history.dat
  std::filesystem::path result;    // 結果.txt
  std::filesystem::path settings;  // settings.ini
  bool besideGame = true;          // the player's files lie in the game's own folder
  // The player's own folders were chosen, but the game folder could keep the files too:
  // where the player's cannot be made, they stay beside the game.
  bool besideCanTakeRecords = false;
  bool packaged = false;  // the data lies in the package manager's folder, which is never written
  // Set by SettleGameFolders when no folder could take the player's files: the
  // folders tried, in order. The game plays on and says so once.
  std::vector<std::filesystem::path> tried;

  // Everything in and under one game folder, as a build folder or an unpacked archive.
  static GameFolders Beside(const std::filesystem::path& gameDir);

  // The folder to show the player as where the records are: the game folder when
  // they lie beside it, else the records folder.
  const std::filesystem::path& Shown() const { return besideGame ? data : records; }

  std::filesystem::path DataFile(const std::string& file) const { return data / "dat" / file; }
  std::filesystem::path RecordFile(const std::string& file) const { return records / file; }
  std::filesystem::path ResultFile() const;
  std::filesystem::path SettingsFile() const { return settings / "settings.ini"; }
};

// Where the player's own folders lie: the free desktops' XDG folders, Windows' roaming
// application data, macOS's Application Support.
enum class FolderPlatform { Xdg, Windows, MacOs };

#if defined(_WIN32)
inline constexpr FolderPlatform kThisPlatform = FolderPlatform::Windows;
#elif defined(__APPLE__)
inline constexpr FolderPlatform kThisPlatform = FolderPlatform::MacOs;
#else
inline constexpr FolderPlatform kThisPlatform = FolderPlatform::Xdg;
#endif

// What the choice looks at besides the file system: the environment's values (an
// unset variable is the empty string).
struct FolderEnvironment {
  FolderPlatform platform = kThisPlatform;
  std::string home;           // $HOME; when empty, the password database's home
  std::string xdgDataHome;    // $XDG_DATA_HOME
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME
  std::string appData;        // Windows: the roaming application data (FOLDERID_RoamingAppData, else %APPDATA%)
  // Where the system's packages and installs live: a game folder under one of these
  // is not the player's, even where the player may write it.
  std::vector<std::filesystem::path> systemPrefixes{"/usr", "/opt", "/app", "/snap", "/nix"};
  static FolderEnvironment FromProcess();
};

// The folders for an executable in `exeDir`:
//  1. `exeDir` holds dat/ (build folder, unpacked archive, `cmake --install` layout):
//     it is the game folder. The player's files stay beside it when the player can
//     write the folder and its dat/, unless it lies under a system prefix (/usr, /opt, /app,
//     /snap, /nix: `systemPrefixes`) and holds no my.dat or ex.dat yet. Otherwise they go to the
//     player's own folders.
//  2. Else `exeDir`/../share/games/zabel2 holds dat/ (the packaged layout: the program
//     in /usr/games, its data in /usr/share/games/zabel2): the data is read from
//     there and the player's files are always in the player's own folders, since
//     the package manager owns the data folder.
//  3. Else `exeDir` is the game folder with everything beside it, as before (the
//     game's error box names the missing files).
// The player's own folders: $XDG_DATA_HOME/zabel2 and $XDG_CONFIG_HOME/zabel2 when
// those are absolute paths, else ~/.local/share/zabel2 and ~/.config/zabel2. Without
// any home the files stay beside the game.
// The player's own folders on Windows are %APPDATA%\zabel2 (no APPDATA: beside the
// game); on macOS ~/Library/Application Support/zabel2 (no home: beside the game).
GameFolders ChooseGameFolders(const std::filesystem::path& exeDir, const FolderEnvironment& env);

// What the disk says of an executable's folder: all that ChooseGameFolders looks at
// besides the environment.
struct GameFolderFacts {
  std::filesystem::path data;  // the folder holding dat/ (the executable's when none does)
  bool found = false;          // `data` holds dat/
  bool packaged = false;       // found in the packaged layout: the package manager's folder
  bool besideWritable = false; // the player can write `data`, its dat/ and the records in it
  bool underSystemPrefix = false;
  bool holdsRecords = false;   // `data`/dat holds my.dat or ex.dat
};
GameFolderFacts LookAtGameFolder(const std::filesystem::path& exeDir, const FolderEnvironment& env);
// The choice itself, from the facts alone.
GameFolders ChooseGameFolders(const GameFolderFacts& facts, const FolderEnvironment& env);

// The folder of the running executable (/proc/self/exe), else that of `argv0`.
std::filesystem::path ExecutableFolder(const char* argv0);

// Makes the player's own folders (mode 0700 where new) and copies the starting
// my.dat and ex.dat from the data's dat/ into the records folder where it has none.
// Nothing to do beside the game. A file that cannot be made is left alone: the game's
// own load or save then reports it. Returns false when something could not be made.
bool PrepareGameFolders(const GameFolders& folders);

// PrepareGameFolders, with somewhere for the files to go: where the player's own folders
// cannot be made or written (no usable home, $XDG_DATA_HOME a file or read-only) and
// the game folder can take the files, they stay beside the game. Where neither can,
// the folders come back with `tried` naming what was tried: the game's starting
// records are read from beside the game (unless the package manager owns that folder),
// and nothing can be kept.
GameFolders SettleGameFolders(const GameFolders& chosen);

}  // namespace zabel
