// Where the game reads its data and keeps the player's files (GameFolders.h).
#include "records/GameFolders.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#define ZABEL_FOLDERS_POSIX 1
#endif
#ifdef _WIN32
// windows.h first: the shell's headers build on its macros.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#endif

namespace zabel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "zabel2";

bool IsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// Whether this process may write `p` (a read-only mount counts as not writable).
bool Writable(const fs::path& p) {
#ifdef ZABEL_FOLDERS_POSIX
  return ::access(p.c_str(), W_OK) == 0;
#elif defined(_WIN32)
  // Windows keeps who may write a folder in its access list, which neither the
  // permission bits nor the read-only attribute tell (a game folder under Program
  // Files has no such attribute, and a folder with it still takes new files): ask the
  // system by making a file in the folder, or by opening the file for writing.
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    const fs::path probe = p / (".zabel2-probe-" + std::to_string(::GetCurrentProcessId()));
    const HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(h);
    return true;
  }
  const HANDLE h = ::CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;  // open elsewhere, not refused
  ::CloseHandle(h);
  return true;
#else
  std::error_code ec;
  const auto perms = fs::status(p, ec).permissions();
  return !ec && (perms & fs::perms::owner_write) != fs::perms::none;
#endif
}

// The game folder, without . and .. and links, as the player would name it.
fs::path Clean(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

bool UnderSystemPrefix(const fs::path& dir, const std::vector<fs::path>& prefixes) {
  const fs::path d = Clean(dir);
  for (const fs::path& pre : prefixes) {
    auto [end, rest] = std::mismatch(pre.begin(), pre.end(), d.begin(), d.end());
    if (end == pre.end()) return true;
  }
  return false;
}

// The player's files can stay in game folder `dir`: the folder, its dat/ and the
// records already in it can be written.
bool BesideIsWritable(const fs::path& dir) {
  if (!Writable(dir) || !Writable(dir / "dat")) return false;
  for (const char* f : {"my.dat", "ex.dat", "history.dat", "settings.ini"}) {
    const fs::path p = dir / "dat" / f;
    if (Exists(p) && !Writable(p)) return false;
  }
  const fs::path result = dir / fs::path(u8"結果.txt");
  return !Exists(result) || Writable(result);
}

bool HoldsRecords(const fs::path& dir) {
  return Exists(dir / "dat" / "my.dat") || Exists(dir / "dat" / "ex.dat");
}

// $XDG_…_HOME/zabel2 when it is absolute, else ~/<fallback>/zabel2; empty without a home.
fs::path PlayerFolder(const std::string& xdg, const std::string& home, const char* fallback) {
  if (!xdg.empty() && fs::path(xdg).is_absolute()) return fs::path(xdg) / kAppFolder;
  if (home.empty() || !fs::path(home).is_absolute()) return {};
  return fs::path(home) / fallback / kAppFolder;
}

// A Windows path from a drive (C:\…) or a share (\\server\…), told as Windows
// tells it on any platform, so that the choice is tested anywhere.
bool WindowsAbsolute(const std::string& p) {
  const auto sep = [](char c) { return c == '\\' || c == '/'; };
  if (p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && sep(p[2])) return true;
  return p.size() >= 3 && sep(p[0]) && sep(p[1]) && !sep(p[2]);
}

// Where the player's own files go on `env`'s platform; both empty where there is no such place.
struct PlayerPlace {
  fs::path records, settings;
};
PlayerPlace PlayerFolders(const FolderEnvironment& env) {
  switch (env.platform) {
    case FolderPlatform::Windows: {
      if (!WindowsAbsolute(env.appData)) return {};
      const fs::path dir = fs::path(env.appData) / kAppFolder;
      return {dir, dir};
    }
    case FolderPlatform::MacOs: {
      if (env.home.empty() || !fs::path(env.home).is_absolute()) return {};
      const fs::path dir = fs::path(env.home) / "Library" / "Application Support" / kAppFolder;
      return {dir, dir};
    }
    case FolderPlatform::Xdg:
      break;
  }
  return {PlayerFolder(env.xdgDataHome, env.home, ".local/share"), PlayerFolder(env.xdgConfigHome, env.home, ".config")};
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Copies `from` to `to` only where `to` does not exist, never leaving half a file:
// the copy is written under a temporary name and linked into place.
bool CopyIfMissing(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::exists(to, ec)) return true;
  if (!fs::is_regular_file(from, ec)) return false;
#ifdef ZABEL_FOLDERS_POSIX
  fs::path tmp = to;
  tmp += ".first-" + std::to_string(::getpid());
  fs::remove(tmp, ec);
  if (!fs::copy_file(from, tmp, ec)) return false;
  ::chmod(tmp.c_str(), 0644);
  bool placed = ::link(tmp.c_str(), to.c_str()) == 0 || errno == EEXIST;
  if (!placed && !fs::exists(to, ec)) placed = ::rename(tmp.c_str(), to.c_str()) == 0;  // no hard links here
  fs::remove(tmp, ec);
  return placed;
#else
  return fs::copy_file(from, to, fs::copy_options::skip_existing, ec) || fs::exists(to, ec);
#endif
}

bool MakeFolder(const fs::path& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
#ifdef ZABEL_FOLDERS_POSIX
  // The parents as any program makes them; the game's own folder for this user only.
  fs::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return fs::is_directory(dir, ec);
  return false;
#else
  return fs::create_directories(dir, ec) || fs::is_directory(dir, ec);
#endif
}

}  // namespace

GameFolders GameFolders::Beside(const fs::path& gameDir) {
  GameFolders f;
  f.data = gameDir;
  f.records = gameDir / "dat";
  f.result = gameDir;
  f.settings = gameDir / "dat";
  f.besideGame = true;
  return f;
}

fs::path GameFolders::ResultFile() const { return result / fs::path(u8"結果.txt"); }

FolderEnvironment FolderEnvironment::FromProcess() {
  FolderEnvironment e;
  e.home = Env("HOME");
#ifdef ZABEL_FOLDERS_POSIX
  if (e.home.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) e.home = pw->pw_dir;
  }
#endif
  e.xdgDataHome = Env("XDG_DATA_HOME");
  e.xdgConfigHome = Env("XDG_CONFIG_HOME");
#ifdef _WIN32
  // The roaming application data as the shell names it; %APPDATA% where the shell cannot.
  PWSTR known = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &known)) && known) {
    const std::u8string u8 = fs::path(known).u8string();
    e.appData.assign(u8.begin(), u8.end());
  }
  CoTaskMemFree(known);
  if (e.appData.empty()) e.appData = Env("APPDATA");
#endif
  return e;
}

GameFolderFacts LookAtGameFolder(const fs::path& exeDir, const FolderEnvironment& env) {
  GameFolderFacts facts;
  if (IsDir(exeDir / "dat")) {
    facts.data = exeDir;
    facts.found = true;
  } else if (const fs::path shared = exeDir / ".." / "share" / "games" / kAppFolder; IsDir(shared / "dat")) {
    facts.data = Clean(shared);
    facts.found = facts.packaged = true;
  } else {
    facts.data = exeDir;
    return facts;
  }
  facts.besideWritable = BesideIsWritable(facts.data);
  facts.underSystemPrefix = UnderSystemPrefix(facts.data, env.systemPrefixes);
  facts.holdsRecords = HoldsRecords(facts.data);
  return facts;
}

GameFolders ChooseGameFolders(const GameFolderFacts& facts, const FolderEnvironment& env) {
  if (!facts.found) return GameFolders::Beside(facts.data);
  const bool canStay = !facts.packaged && facts.besideWritable;
  if (canStay && (!facts.underSystemPrefix || facts.holdsRecords)) return GameFolders::Beside(facts.data);

  const PlayerPlace place = PlayerFolders(env);
  if (place.records.empty() || place.settings.empty()) return GameFolders::Beside(facts.data);
  GameFolders f;
  f.data = facts.data;
  f.records = place.records;
  f.result = place.records;
  f.settings = place.settings;
  f.besideGame = false;
  f.besideCanTakeRecords = canStay;
  f.packaged = facts.packaged;
  return f;
}

GameFolders ChooseGameFolders(const fs::path& exeDir, const FolderEnvironment& env) {
  return ChooseGameFolders(LookAtGameFolder(exeDir, env), env);
}

fs::path ExecutableFolder(const char* argv0) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path();
  if (!argv0 || !*argv0) return {};
  const fs::path p = fs::absolute(argv0, ec);
  return ec ? fs::path() : Clean(p).parent_path();
}

bool PrepareGameFolders(const GameFolders& folders) {
  if (folders.besideGame) return true;
  bool ok = MakeFolder(folders.records);
  ok = MakeFolder(folders.settings) && ok;
  for (const char* f : {"my.dat", "ex.dat"}) ok = CopyIfMissing(folders.DataFile(f), folders.RecordFile(f)) && ok;
  return ok;
}

GameFolders SettleGameFolders(const GameFolders& chosen) {
  (void)PrepareGameFolders(chosen);  // a starting record missing from the data: the game's load says so
  if (chosen.besideGame) return chosen;
  const auto usable = [](const fs::path& dir) { return IsDir(dir) && Writable(dir); };
  if (usable(chosen.records) && usable(chosen.settings)) return chosen;
  if (chosen.besideCanTakeRecords) return GameFolders::Beside(chosen.data);
  // Nowhere to keep anything. The starting records are read from the game's own dat/,
  // which the game cannot write either; a package manager's folder is never written.
  GameFolders f = chosen.packaged ? chosen : GameFolders::Beside(chosen.data);
  f.tried = {chosen.records};
  if (chosen.settings != chosen.records) f.tried.push_back(chosen.settings);
  f.tried.push_back(chosen.data / "dat");
  return f;
}

}  // namespace zabel
