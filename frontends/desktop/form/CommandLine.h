// The command line, read before anything of the window exists, as GNU programs read
// theirs: --help and --version answer on standard output and exit 0 (or 1 when that
// output cannot be written, a full disk say); anything else the game does not take is
// one line naming it and a pointer to --help on standard error, exit 2. Plain C++: the
// tests drive it without a display.
#pragma once
#include <cstdio>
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

// The answer to a command line: nothing to print and no status means start the game.
struct CommandLineAnswer {
  std::optional<int> exitStatus;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

// Reads the arguments after the program's name. The game takes at most one option:
// -h/--help or --version (long options may be cut to any unambiguous start, "--vers");
// "--" ends the options, and the game takes no operands.
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args, const ProgramInfo& info);

// Writes the answer's texts and returns its exit status; 1 instead when the output
// could not be written in full (then one line on `err` says so).
int WriteAnswer(const CommandLineAnswer& answer, std::FILE* out, std::FILE* err);

// The whole step for main(): a status to exit with, or nothing to start the game.
std::optional<int> HandleCommandLine(int argc, char** argv);

}  // namespace zabel::app
