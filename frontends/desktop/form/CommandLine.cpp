// The command line: --help, --version and the one-line errors (CommandLine.h).
#include "desktop/form/CommandLine.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "records/GameFolders.h"
#include "session/HeadlessPlayer.h"
#include "session/Replay.h"

#ifndef ZABEL_VERSION
// Stands in when the build does not define the macro; --version then prints "zabel2 unknown".
#define ZABEL_VERSION "unknown"
#endif
#ifndef ZABEL_BUG_REPORT
#define ZABEL_BUG_REPORT "https://zabel2.example.org/bugs/"
#endif
#ifndef ZABEL_HOMEPAGE
#define ZABEL_HOMEPAGE "https://zabel2.example.org/"
#endif

namespace zabel::app {
namespace {

// Only the fixed part of the help: ReadCommandLine appends the bug-report and home-page lines,
// which come from ProgramInfo, so the text ends with an empty line.
constexpr const char* kUsage =
    "Usage: zabel2 [--help | --version | --replay FILE [--records DIR]]\n"
    "A role-playing game in one window, in Japanese: the hero has 365 days, and every\n"
    "press of the adventure button plays one random event.\n"
    "\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "      --replay FILE    play the replay FILE without a window or sound, print\n"
    "                       every message of the run (UTF-8, one a line) and exit\n"
    "      --records DIR    with --replay: start from the records in DIR (or the\n"
    "                       game's starting records) and write my.dat, ex.dat,\n"
    "                       結果.txt and history.dat there; without it nothing is\n"
    "                       written\n"
    "\n"
    "The game keeps a replay of each finished run (the last 100) in the subfolder\n"
    "replays/ of the records' folder.\n"
    "\n"
    "Files: a game folder the player can write (a build folder, an unpacked archive)\n"
    "keeps the records, the result file and the settings beside the game. Otherwise\n"
    "the records, the history and the result file are kept in $XDG_DATA_HOME/zabel2\n"
    "(~/.local/share/zabel2) and the settings in $XDG_CONFIG_HOME/zabel2\n"
    "(~/.config/zabel2). The game's menu opens the folder in use.\n"
    "\n";

// The game's licence is the one in LICENSE.
constexpr const char* kVersionTail =
    "Copyright (C) 2026 The zabel2 developers\n"
    "License MIT (Expat): <https://opensource.org/license/mit>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

enum class Option { Help, Version, Replay, Records };

struct LongOption {
  const char* name;
  Option option;
  bool takesArgument;
};
// An option added here is found by name and by prefix at once, but it can make a prefix ambiguous
// that was accepted before.
constexpr LongOption kLongOptions[] = {{"help", Option::Help, false},
                                       {"version", Option::Version, false},
                                       {"replay", Option::Replay, true},
                                       {"records", Option::Records, true}};

// Status 2 with nothing for standard output; the replay stays unset, so a refused line never
// starts a run.
CommandLineAnswer Refuse(const std::string& what) {
  return {2, "", "zabel2: " + what + "\nTry 'zabel2 --help' for more information.\n"};
}

}  // namespace

ProgramInfo BuiltProgramInfo() { return {ZABEL_VERSION, ZABEL_BUG_REPORT, ZABEL_HOMEPAGE}; }

// Works purely on its inputs: it prints nothing and opens no file. The loop either refuses at once
// or fills `chosen`, `replayFile` and `recordsDir`; the answer is made from these after it.
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args, const ProgramInfo& info) {
  std::optional<Option> chosen;
  std::optional<std::string> replayFile, recordsDir;
  // Every argument is read, so that a mistake anywhere on the line is named; the
  // first one found is the one reported.
  bool optionsEnded = false;
  for (std::size_t at = 0; at < args.size(); ++at) {
    const std::string& arg = args[at];
    // Holds the options of this argument that take no value; a cluster such as "-hh" puts in more
    // than one.
    std::vector<Option> found;
    // A lone "-" and an empty argument count as operands. The empty test must come before arg[0]
    // is looked at.
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      return Refuse("extra operand '" + arg + "'");
    } else if (arg == "--") {
      optionsEnded = true;
      continue;
    } else if (arg.compare(0, 2, "--") == 0) {
      const std::size_t equals = arg.find('=');
      // For "--replay=FILE" the '=' is at 8, so the name is the 6 characters from 2 on: "replay".
      const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      const LongOption* match = nullptr;
      std::string possibilities;
      int matches = 0;
      for (const LongOption& o : kLongOptions) {
        // A full name wins outright, even if it were also the start of a longer option.
        if (name == o.name) {
          match = &o;
          matches = 1;
          break;
        }
        // A prefix match: "--rep" fits only replay, while "--re" fits replay and records and is
        // refused with both listed. "--=x" leaves an empty name, which would fit every option,
        // hence the test for it.
        if (!name.empty() && std::strncmp(o.name, name.c_str(), name.size()) == 0) {
          match = &o;
          ++matches;
          possibilities += std::string(possibilities.empty() ? "" : " ") + "'--" + o.name + "'";
        }
      }
      if (matches == 0) return Refuse("unrecognized option '" + arg + "'");
      if (matches > 1) return Refuse("option '" + arg + "' is ambiguous; possibilities: " + possibilities);
      if (match->takesArgument) {
        std::string value;
        if (equals != std::string::npos) {
          value = arg.substr(equals + 1);
        } else if (at + 1 < args.size()) {
          // The next argument is taken whatever it looks like: in "--replay --help" the file is
          // named "--help". Moving `at` on keeps it from being read again as an option; `arg`
          // still refers to the option itself.
          value = args[++at];
        } else {
          return Refuse(std::string("option '--") + match->name + "' requires an argument");
        }
        // Two-way choice: it relies on replay and records being the only options in the table that
        // take an argument.
        std::optional<std::string>& slot = match->option == Option::Replay ? replayFile : recordsDir;
        // Refuses a repeated option, and a replay or records option after --help or --version; the
        // opposite order is caught in the loop over `found`.
        if (slot || chosen) return Refuse("extra argument '" + arg + "'");
        slot = value;
        continue;
      }
      if (equals != std::string::npos) return Refuse(std::string("option '--") + match->name + "' doesn't allow an argument");
      found.push_back(match->option);
    } else {
      // A cluster of short options, "-h" the only one.
      for (std::size_t i = 1; i < arg.size(); ++i) {
        // In "-hx" the h passes and the message names x alone.
        if (arg[i] != 'h') return Refuse(std::string("invalid option -- '") + arg[i] + "'");
        found.push_back(Option::Help);
      }
    }
    for (Option o : found) {
      // The game does one thing per start: a second option is as wrong as an operand.
      if (chosen || replayFile || recordsDir) return Refuse("extra argument '" + arg + "'");
      chosen = o;
    }
  }
  // Checked only after the loop, so that --records may stand before --replay.
  if (recordsDir && !replayFile) return Refuse("option '--records' needs '--replay'");
  if (replayFile) {
    // The exit status stays unset, since only playing the replay decides it.
    CommandLineAnswer a;
    a.replay = ReplayRequest{*replayFile, recordsDir};
    return a;
  }
  // No arguments, or just "--": the empty answer, which starts the game.
  if (!chosen) return {};
  if (*chosen == Option::Version) return {0, "zabel2 " + info.version + "\n" + kVersionTail, "", std::nullopt};
  return {0,
          std::string(kUsage) + "Report bugs to: " + info.bugReport + "\nzabel2 home page: <" + info.homePage + ">\n",
          "", std::nullopt};
}

int PlayReplayCommand(const ReplayRequest& request, const std::filesystem::path& gameDir, std::FILE* out,
                      std::FILE* err) {
  auto fail = [err](int status, const std::string& line) {
    std::fprintf(err, "zabel2: %s\n", line.c_str());
    std::fflush(err);
    return status;
  };
  // The whole file is read and closed before the run begins.
  std::string bytes;
  {
    std::ifstream in(std::filesystem::path(request.file), std::ios::binary);
    if (!in) return fail(2, request.file + ": " + std::strerror(errno));
    std::ostringstream all;
    all << in.rdbuf();
    // Asks the input stream, not `all`: inserting an empty file sets the fail state of `all` only,
    // so an empty file goes on to ParseReplay.
    if (in.bad()) return fail(2, request.file + ": " + std::strerror(errno));
    bytes = all.str();
  }
  std::string error;
  // Parsing comes before PlayHeadless, so a file that is no replay ends here with nothing played.
  const std::optional<Replay> replay = ParseReplay(bytes, &error);
  if (!replay) return fail(2, request.file + ": " + error);
  HeadlessRun run;
  try {
    std::optional<std::filesystem::path> records;
    if (request.records) records = std::filesystem::path(*request.records);
    // The messages are printed only after the run has returned; an exception therefore leaves
    // `out` empty.
    run = PlayHeadless(*replay, gameDir, records);
  } catch (const std::exception& e) {
    return fail(1, e.what());
  }
  // Errors of the run and a replay that does not fit add lines to `err` but keep status 0; only a
  // failed write in WriteAnswer turns it into 1.
  CommandLineAnswer answer{0, HeadlessOutput(run), "", std::nullopt};
  for (const std::string& e : run.errors) answer.err += "zabel2: " + e + "\n";
  if (!run.fitted) answer.err += "zabel2: " + request.file + ": 再生ファイルがこのゲームの流れと合わないところがありました\n";
  return WriteAnswer(answer, out, err);
}

int WriteAnswer(const CommandLineAnswer& answer, std::FILE* out, std::FILE* err) {
  int status = answer.exitStatus.value_or(0);
  if (!answer.out.empty()) {
    // A full disk or a closed pipe shows only when the buffer is flushed.
    const bool written = std::fwrite(answer.out.data(), 1, answer.out.size(), out) == answer.out.size();
    const bool flushed = std::fflush(out) == 0;
    if (!written || !flushed || std::ferror(out)) {
      // Saved first, because fprintf may itself change errno.
      const int error = errno;
      std::fprintf(err, "zabel2: write error: %s\n", std::strerror(error));
      status = 1;
    }
  }
  // Written even after the output failed, so the run's own errors are not lost.
  if (!answer.err.empty()) std::fputs(answer.err.c_str(), err);
  std::fflush(err);
  return status;
}

std::optional<int> HandleCommandLine(int argc, char** argv) {
  // Skips the program's name; with argc 0 both ends are argv and the list is empty.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLineAnswer answer = ReadCommandLine(args, BuiltProgramInfo());
  if (answer.replay) {
    const GameFolders folders = ChooseGameFolders(ExecutableFolder(argc > 0 ? argv[0] : "zabel2"),
                                                  FolderEnvironment::FromProcess());
    return PlayReplayCommand(*answer.replay, folders.data, stdout, stderr);
  }
  // Neither a replay nor a status: main() goes on to start the game.
  if (!answer.exitStatus) return std::nullopt;
  return WriteAnswer(answer, stdout, stderr);
}

}  // namespace zabel::app
