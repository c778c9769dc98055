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
//
// ChooseGameFolders decides from the executable's folder (see its comment for the
// cases). Plain C++, no Qt.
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

// What the choice looks at besides the file system: the environment's values (an
// unset variable is the empty string).
struct FolderEnvironment {
  std::string home;           // $HOME; when empty, the password database's home
  std::string xdgDataHome;    // $XDG_DATA_HOME
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME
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
GameFolders ChooseGameFolders(const std::filesystem::path& exeDir, const FolderEnvironment& env);

// The folder of the running executable (/proc/self/exe), else that of `argv0`.
std::filesystem::path ExecutableFolder(const char* argv0);

// Makes the player's own folders (mode 0700 where new) and copies the starting
// my.dat and ex.dat from the data's dat/ into the records folder where it has none.
// Nothing to do beside the game. A file that cannot be made is left alone: the game's
// own load or save then reports it. Returns false when something could not be made.
bool PrepareGameFolders(const GameFolders& folders);

}  // namespace zabel
