// The command line as GNU programs have it: --help and --version on standard output
// with the build's own bug-report and home-page lines, every mistake named in one line
// with the pointer to --help (exit 2), and a --help or --version that cannot be
// written exits 1 instead of 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "desktop/form/CommandLine.h"

namespace zabel::app {
namespace {

// Feeds argument lists to ReadCommandLine and checks the answer it returns as data: an optional
// exit status, the text for each stream and an optional replay request. An answer without an exit
// status lets the program go on to the game or a replay. Two tests hand such answers to
// WriteAnswer, and one calls PlayReplayCommand directly; these write to C streams whose text
// ReadBack fetches afterwards. The values here turn up word for word in the expected version and
// help texts.
const ProgramInfo kInfo{"9.8", "bugs@zabel.test", "https://zabel.test/home/"};

// Cuts out the last line without its newline. For "ab\ncd\n" end is 4 and the newline before it is
// at 2, so the cut starts at 3 with length 4 - 3 + 1 = 2 and gives "cd".
std::string LastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  const std::size_t start = text.rfind('\n', end);
  // Text with no earlier newline starts at 0. For empty text end is npos, and npos - 0 + 1 wraps
  // to 0, so the result is empty.
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(CommandLine, NoArgumentsOrOnlyTheEndOfOptionsStartTheGame) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"--"}}) {
    const CommandLineAnswer a = ReadCommandLine(args, kInfo);
    // An empty optional differs from status 0: 0 would end the program successfully, while no
    // status lets it go on.
    EXPECT_FALSE(a.exitStatus.has_value()) << args.size();
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, "");
  }
}

TEST(CommandLine, VersionNamesTheBuildTheCopyrightTheLicenceAndNoWarranty) {
  // Long options may be shortened as long as one option fits; "--v" is enough for --version.
  for (const char* arg : {"--version", "--vers", "--v"}) {
    const CommandLineAnswer a = ReadCommandLine({arg}, kInfo);
    // An empty optional compares unequal to 0, so a missing status fails here too.
    ASSERT_EQ(a.exitStatus, 0) << arg;
    EXPECT_EQ(a.err, "");
    EXPECT_EQ(a.out.substr(0, a.out.find('\n')), "zabel2 9.8") << arg;
    // The newlines on both sides pin this to a whole line; the licence check below pins just the
    // start of its line.
    EXPECT_NE(a.out.find("\nCopyright (C) 2026 The zabel2 developers\n"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("\nLicense MIT"), std::string::npos) << a.out;
    EXPECT_EQ(LastLine(a.out), "There is NO WARRANTY, to the extent permitted by law.");
  }
}

TEST(CommandLine, HelpEndsWithTheBugReportAndHomePageLines) {
  // The first element names the vector type so that the bare braces after it convert to it. A
  // closing "--" after --help adds no operand, so help is still the answer.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-h"}, {"--help"}, {"--he"}, {"--help", "--"}}) {
    const CommandLineAnswer a = ReadCommandLine(args, kInfo);
    ASSERT_EQ(a.exitStatus, 0) << args[0];
    EXPECT_EQ(a.err, "");
    // Searching backwards from position 0 can match only at 0, which makes this a "starts with"
    // test.
    EXPECT_EQ(a.out.rfind("Usage: zabel2 ", 0), 0u) << a.out;
    const std::string tail = "\nReport bugs to: bugs@zabel.test\nzabel2 home page: <https://zabel.test/home/>\n";
    // Without this check a shorter text would make the subtraction below wrap around.
    ASSERT_GE(a.out.size(), tail.size());
    EXPECT_EQ(a.out.substr(a.out.size() - tail.size()), tail) << a.out;
  }
}

// Every mistake: one line naming it, then the pointer to --help; nothing on standard
// output; exit 2.
TEST(CommandLine, AMistakeIsNamedInOneLineWithThePointerToHelp) {
  // The rows also fix which spelling is quoted. A shortened option is named in full once it is
  // resolved ("--ver=2" reports '--version'), but as typed while ambiguous ("--re"). A single dash
  // opens a group of letters, so "-platform" fails at 'p'. An unknown option after --help is still
  // reported as unknown, not as an extra argument.
  const struct {
    std::vector<std::string> args;
    const char* line;
  } cases[] = {
      {{"--bogus"}, "zabel2: unrecognized option '--bogus'"},
      {{"--bogus=1"}, "zabel2: unrecognized option '--bogus=1'"},
      {{"--helpme"}, "zabel2: unrecognized option '--helpme'"},
      {{"-x"}, "zabel2: invalid option -- 'x'"},
      {{"-hx"}, "zabel2: invalid option -- 'x'"},
      {{"-platform", "offscreen"}, "zabel2: invalid option -- 'p'"},
      {{"--help=yes"}, "zabel2: option '--help' doesn't allow an argument"},
      {{"--ver=2"}, "zabel2: option '--version' doesn't allow an argument"},
      {{"file.dat"}, "zabel2: extra operand 'file.dat'"},
      {{"-"}, "zabel2: extra operand '-'"},
      {{"--", "--help"}, "zabel2: extra operand '--help'"},
      {{"--help", "extra"}, "zabel2: extra operand 'extra'"},
      {{"--version", "--help"}, "zabel2: extra argument '--help'"},
      {{"-hh"}, "zabel2: extra argument '-hh'"},
      {{"--help", "--bogus"}, "zabel2: unrecognized option '--bogus'"},
      {{"--replay"}, "zabel2: option '--replay' requires an argument"},
      {{"--re", "x"}, "zabel2: option '--re' is ambiguous; possibilities: '--replay' '--records'"},
      {{"--records", "d"}, "zabel2: option '--records' needs '--replay'"},
      {{"--replay", "a", "--replay", "b"}, "zabel2: extra argument '--replay'"},
      {{"--help", "--replay", "a"}, "zabel2: extra argument '--replay'"},
      {{"--replay", "a", "--version"}, "zabel2: extra argument '--version'"},
      {{"--replay", "a", "b"}, "zabel2: extra operand 'b'"},
  };
  for (const auto& c : cases) {
    const CommandLineAnswer a = ReadCommandLine(c.args, kInfo);
    EXPECT_EQ(a.exitStatus, 2) << c.line;
    EXPECT_EQ(a.out, "") << c.line;
    // Comparing the whole text also proves that nothing precedes or follows the two lines.
    EXPECT_EQ(a.err, std::string(c.line) + "\nTry 'zabel2 --help' for more information.\n");
  }
}

TEST(CommandLine, AReplayToPlayHeadlessWithOrWithoutARecordsFolder) {
  // The two options may come in either order, and "--rec" and "--rep" are just long enough to tell
  // them apart.
  const struct {
    std::vector<std::string> args;
    ReplayRequest request;
  } cases[] = {
      {{"--replay", "a.replay"}, {"a.replay", std::nullopt}},
      {{"--replay=a.replay", "--records", "out"}, {"a.replay", "out"}},
      {{"--rec=out", "--rep", "a.replay"}, {"a.replay", "out"}},
      {{"--replay", "--records"}, {"--records", std::nullopt}},  // an argument is taken as it stands
  };
  for (const auto& c : cases) {
    const CommandLineAnswer a = ReadCommandLine(c.args, kInfo);
    // This tests whether a status is present, not its value: a status of 0 would fail as well.
    EXPECT_FALSE(a.exitStatus) << c.args[0];
    // Stops the test before the dereference below when no request was read.
    ASSERT_TRUE(a.replay) << c.args[0];
    EXPECT_EQ(*a.replay, c.request);
  }
}

std::string ReadBack(std::FILE* f);

// A file that cannot be opened reads as an empty string.
std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// --replay plays a kept run headless: its messages on standard output, the files in
// the records' folder; a damaged replay is one line on standard error, exit 2, and
// the folder's files stay as they were.
TEST(CommandLine, AReplayPlaysHeadlessAndADamagedOneChangesNothing) {
  namespace fs = std::filesystem;
  const fs::path fixtures = fs::path(ZABEL_SOURCE_DIR) / "tests" / "replays";
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("zabel_cli_replay_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The records folder does not exist yet; just its parent was made above, so the command has to
    // create it.
    const int status = PlayReplayCommand({(fixtures / "death.replay").string(), (dir / "records").string()},
                                         ZABEL_TEST_DATA, out, err);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBack(out), Bytes(fixtures / "death.out"));
    EXPECT_EQ(ReadBack(err), "");
    for (const char* f : {"my.dat", "ex.dat", "history.dat"})
      EXPECT_EQ(Bytes(dir / "records" / f), Bytes(fixtures / "death" / f)) << f;
    std::fclose(out);
    std::fclose(err);
  }
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command reads it.
  std::ofstream(dir / "bad.replay", std::ios::binary) << "ZABEL2 REPLAY 9\nseed 1\nend\n";
  // Taken after the good run, so there are real records that a failing run could spoil.
  const std::string before = Bytes(dir / "records" / "my.dat");
  for (const std::string& file : {(dir / "bad.replay").string(), (dir / "missing.replay").string()}) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(PlayReplayCommand({file, (dir / "records").string()}, ZABEL_TEST_DATA, out, err), 2) << file;
    const std::string said = ReadBack(err);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("zabel2: " + file + ": ", 0), 0u) << said;
    EXPECT_EQ(ReadBack(out), "");
    std::fclose(out);
    std::fclose(err);
  }
  EXPECT_EQ(Bytes(dir / "records" / "my.dat"), before) << "no file changed";
  fs::remove_all(dir);
}

// The stream was just written to, and C requires a flush or a repositioning before it may be read.
// Reading starts at the beginning, so the result is all the text written so far.
std::string ReadBack(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string text;
  // An int keeps EOF apart from the byte 0xFF.
  for (int ch; (ch = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(ch));
  return text;
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenExitsOne) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zabel-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Opening with "r" does not create a file, so an empty one is put there first.
  std::ofstream(file) << "";
  std::FILE* readOnly = std::fopen(file.c_str(), "r");  // every write to it fails
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(readOnly && err);
  for (const char* arg : {"--help", "--version"}) {
    EXPECT_EQ(WriteAnswer(ReadCommandLine({arg}, kInfo), readOnly, err), 1) << arg;
    // The error flag stays set on a stream; clearing it makes the second answer fail by its own
    // write and not by the first one's.
    std::clearerr(readOnly);
  }
  const std::string said = ReadBack(err);
  EXPECT_EQ(said.rfind("zabel2: write error: ", 0), 0u) << said;
  // One line for each of the two failed answers.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  std::fclose(readOnly);
  std::fclose(err);
  std::filesystem::remove(file);
}

// Both answers share one pair of streams. The version text goes to out alone and the mistake to
// err alone, so each stream must end up with exactly one answer's text.
TEST(CommandLine, WrittenAnswersKeepTheirStatusAndStreams) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out && err);
  EXPECT_EQ(WriteAnswer(ReadCommandLine({"--version"}, kInfo), out, err), 0);
  EXPECT_EQ(WriteAnswer(ReadCommandLine({"--bogus"}, kInfo), out, err), 2);
  EXPECT_EQ(ReadBack(out), ReadCommandLine({"--version"}, kInfo).out);
  EXPECT_EQ(ReadBack(err), ReadCommandLine({"--bogus"}, kInfo).err);
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace zabel::app
