// The command line, read before anything of the window exists, as GNU programs read
// theirs: --help and --version answer on standard output and exit 0 (or 1 when that
// output cannot be written, a full disk say); anything else the game does not take is
// one line naming it and a pointer to --help on standard error, exit 2. Plain C++: the
// tests drive it without a display.
#pragma once
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zabel::app {

// What --help and --version say of the build: set at build time (CMake cache
// variables ZABEL_HOMEPAGE and ZABEL_BUG_REPORT).
struct ProgramInfo {
  std::string version;    // "1.0"
  std::string bugReport;  // where to report bugs: an address or a web page
  std::string homePage;   // "https://…/"
};

// This build's own.
ProgramInfo BuiltProgramInfo();

// A replay to play headless instead of the window: `zabel2 --replay FILE [--records DIR]`.
struct ReplayRequest {
  std::string file;
  std::optional<std::string> records;  // the records' folder; none: nothing is written
  bool operator==(const ReplayRequest&) const = default;
};

// The answer to a command line: nothing to print, no status and no replay means start
// the game.
struct CommandLineAnswer {
  std::optional<int> exitStatus;
  std::string out;  // for standard output
  std::string err;  // for standard error
  std::optional<ReplayRequest> replay{};  // play this replay headless (no status yet)
};

// Reads the arguments after the program's name. The game takes -h/--help or --version
// alone, or --replay FILE with an optional --records DIR ("--replay=FILE" too); long
// options may be cut to any unambiguous start ("--vers", "--rep"); "--" ends the
// options, and the game takes no operands.
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args, const ProgramInfo& info);

// Plays the replay of `request` headless (no window, no sound) with the game data in
// `gameDir`: every message on `out`, one a line, in UTF-8; the error boxes' texts on
// `err`. Exit status 0; 2 with one line on `err` when the file cannot be read or is
// no replay (then no file is changed); 1 when the records' folder cannot be used.
int PlayReplayCommand(const ReplayRequest& request, const std::filesystem::path& gameDir, std::FILE* out,
                      std::FILE* err);

// Writes the answer's texts and returns its exit status; 1 instead when the output
// could not be written in full (then one line on `err` says so).
int WriteAnswer(const CommandLineAnswer& answer, std::FILE* out, std::FILE* err);

// The whole step for main(): a status to exit with (also after a replay played
// headless), or nothing to start the game.
std::optional<int> HandleCommandLine(int argc, char** argv);

}  // namespace zabel::app
