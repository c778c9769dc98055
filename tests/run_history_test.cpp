// The history of finished runs: the file's bytes and their round trip, a damaged or
// unreadable file shown as empty with one message, a failed save that lets the game
// go on, and a save killed half-way that leaves the old file as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "records/CodePage.h"
#include "records/RunHistory.h"
#include "support/Files.h"

namespace zabel {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Between them the runs cover the three endings, a negative level, a score of zero and a name with
// a tab in it. The first has no record and no name.
std::vector<RunRecord> SomeRuns() {
  return {
      {"2026-12-01 20:15", 1234, 5, 120, RunEnding::Died, false, ""},
      {"2026-12-02 08:00", 999999, 40, 365, RunEnding::FinalWon, true, sj("ゆうしゃ")},
      {"2026-12-03 23:59", 0, -3, 400, RunEnding::FinalLost, true, sj("a\tb ｶﾅ")},
  };
}

TEST(RunHistoryFile, BytesAreHeaderThenOneCrLfLinePerRun) {
  // The first run ends in a tab with nothing after it: the name field is written even when empty,
  // so a line has seven fields whether or not the run set a record.
  const std::string text = RunHistoryText({SomeRuns()[0], SomeRuns()[1]});
  EXPECT_EQ(text, "ZABEL2 RUNS 1\r\n2026-12-01 20:15\t1234\t5\t120\tdied\t0\t\r\n" "2026-12-02 08:00\t999999\t40\t365\tfinal-won\t1\t" +
                      sj("ゆうしゃ") + "\r\n");
}

TEST(RunHistoryFile, RoundTripThroughTheFile) {
  TempDir dir;
  WriteRunHistory(dir / "history.dat", SomeRuns());
  EXPECT_EQ(ReadBytes(dir / "history.dat"), RunHistoryText(SomeRuns()));
  RunHistory h(dir / "history.dat");
  h.Load();
  // The tab can stay because the name is the last field: what follows the sixth tab belongs to it,
  // further tabs included.
  EXPECT_EQ(h.runs(), SomeRuns()) << "the name keeps its tab and its code page 932 bytes";
  EXPECT_FALSE(h.TakeError());
  // An empty history is the header alone.
  WriteRunHistory(dir / "empty.dat", {});
  // A header alone parses to an empty list, which is not the same as the missing value that
  // damaged bytes give.
  EXPECT_EQ(ParseRunHistory(ReadBytes(dir / "empty.dat")), std::vector<RunRecord>{});
}

TEST(RunHistoryFile, DamagedBytesAreNoHistoryAndTellTheLine) {
  const std::string ok = "2026-12-01 20:15\t1\t1\t2\tdied\t0\t\r\n";
  const struct {
    const char* what;
    std::string bytes;
    int badLine;
  } cases[] = {
      {"empty file", "", 1},
      {"no header", ok, 1},
      {"another header", "ZABEL2 RUNS 2\r\n" + ok, 1},
      {"a field missing", "ZABEL2 RUNS 1\r\n" + ok + "2026-12-01 20:15\t1\t1\t2\tdied\r\n", 3},
      {"score no number", "ZABEL2 RUNS 1\r\n2026-12-01 20:15\t1x\t1\t2\tdied\t0\t\r\n", 2},
      {"level out of range", "ZABEL2 RUNS 1\r\n2026-12-01 20:15\t1\t2147483648\t2\tdied\t0\t\r\n", 2},
      {"unknown ending", "ZABEL2 RUNS 1\r\n2026-12-01 20:15\t1\t1\t2\tquit\t0\t\r\n", 2},
      {"record flag 2", "ZABEL2 RUNS 1\r\n2026-12-01 20:15\t1\t1\t2\tdied\t2\t\r\n", 2},
      {"empty date", "ZABEL2 RUNS 1\r\n\t1\t1\t2\tdied\t0\t\r\n", 2},
      {"blank line between runs", "ZABEL2 RUNS 1\r\n" + ok + "\r\n" + ok, 3},
      {"binary garbage", std::string("\x00\xff\x1a\x81", 4), 1},
  };
  for (const auto& c : cases) {
    // Set back to 0 for each case, so a parser that failed without reporting its line would not
    // pass on the number left by the case before.
    int line = 0;
    EXPECT_FALSE(ParseRunHistory(c.bytes, &line)) << c.what;
    EXPECT_EQ(line, c.badLine) << c.what;
  }
  EXPECT_EQ(ParseRunHistory("ZABEL2 RUNS 1\r\n" + ok + ok)->size(), 2u) << "the well-formed lines parse";
}

TEST(RunHistoryStore, MissingFileIsAnEmptyHistoryWithoutMessage) {
  TempDir dir;
  RunHistory h(dir / "history.dat");
  h.Load();
  EXPECT_TRUE(h.runs().empty());
  EXPECT_FALSE(h.TakeError());
  h.Append(SomeRuns()[0]);
  // Append saves at once; there is no separate call to write the file.
  EXPECT_EQ(ReadBytes(dir / "history.dat"), RunHistoryText({SomeRuns()[0]}));
}

TEST(RunHistoryStore, DamagedFileShowsEmptyReportsOnceAndIsKeptAside) {
  TempDir dir;
  // The header is sound and the second line is not, which is why the message has to name "2行目".
  const std::string damaged = "ZABEL2 RUNS 1\r\nnot a run\r\n";
  WriteBytes(dir / "history.dat", damaged);
  RunHistory h(dir / "history.dat");
  h.Load();
  EXPECT_TRUE(h.runs().empty());
  const auto error = h.TakeError();
  ASSERT_TRUE(error);
  EXPECT_NE(ToUtf8(*error).find("2行目"), std::string::npos) << ToUtf8(*error);
  EXPECT_FALSE(h.TakeError()) << "the message comes once";
  // The damaged file is still in place, as loading does not move it, so this second load meets the
  // same fault and must stay quiet about it.
  h.Load();
  EXPECT_FALSE(h.TakeError()) << "once per session, also when the file is read again";

  // The first save after the damage moves the old file to history.dat.bad and then writes a new
  // history holding this one run.
  h.Append(SomeRuns()[0]);
  EXPECT_EQ(ReadBytes(dir / "history.dat"), RunHistoryText({SomeRuns()[0]}));
  EXPECT_EQ(ReadBytes(dir / "history.dat.bad"), damaged) << "the damaged file is set aside, not lost";
}

TEST(RunHistoryStore, FailedSaveKeepsTheRunInMemoryAndReportsOnce) {
  TempDir dir;
  // A folder of that name makes the save fail whoever runs the test, which removing write
  // permission would not do for root.
  std::filesystem::create_directories(dir / "history.dat");  // a folder where the file should be
  RunHistory h(dir / "history.dat");
  h.Append(SomeRuns()[0]);
  h.Append(SomeRuns()[1]);
  // Both saves failed, yet both runs remain, and the two failures together give a single message.
  EXPECT_EQ(h.runs().size(), 2u);
  const auto error = h.TakeError();
  ASSERT_TRUE(error);
  EXPECT_NE(ToUtf8(*error).find("保存できませんでした"), std::string::npos) << ToUtf8(*error);
  EXPECT_FALSE(h.TakeError());
}

TEST(RunHistoryStore, NamingTheLastRunSavesIt) {
  TempDir dir;
  RunHistory h(dir / "history.dat");
  h.Append(SomeRuns()[0]);
  // Giving a name also marks the run as a record: SomeRuns()[0] starts with record false, and the
  // second store reads it back from the file as true.
  h.NameLastRun(sj("なまえ"));
  RunHistory again(dir / "history.dat");
  again.Load();
  ASSERT_EQ(again.runs().size(), 1u);
  EXPECT_TRUE(again.runs()[0].record);
  EXPECT_EQ(again.runs()[0].name, sj("なまえ"));
}

TEST(RunHistoryStore, KeepsTheLastRunsOnly) {
  TempDir dir;
  std::vector<RunRecord> full(kMaxRuns, SomeRuns()[0]);
  // Scores 0 to kMaxRuns - 1 number the runs from oldest to newest, so the score at the front
  // tells which were dropped. One more run pushes out score 0 and leaves 1 in front.
  for (size_t i = 0; i < full.size(); ++i) full[i].score = static_cast<int32_t>(i);
  WriteRunHistory(dir / "history.dat", full);
  RunHistory h(dir / "history.dat");
  h.Load();
  RunRecord newest = SomeRuns()[1];
  h.Append(newest);
  ASSERT_EQ(h.runs().size(), kMaxRuns);
  EXPECT_EQ(h.runs().front().score, 1) << "the oldest went";
  EXPECT_EQ(h.runs().back(), newest);
}

// A save is killed while it writes: the old history stays byte for byte. The child
// writes a large history; the parent waits for its temporary file and kills it. If
// the child won the race and replaced the file before the kill, the round is tried
// again (the temporary file is then gone).
TEST(RunHistoryStore, KillDuringSaveLeavesTheOldFile) {
  TempDir dir;
  const auto path = dir / "history.dat";
  WriteRunHistory(path, SomeRuns());
  const std::string old = ReadBytes(path);
  bool killedMidWrite = false;
  for (int round = 0; round < 5 && !killedMidWrite; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Large enough that writing takes a while, which gives the parent time to see the temporary
      // file and strike before it replaces history.dat.
      std::vector<RunRecord> big(400000, SomeRuns()[1]);
      // An exception must not climb out of the child, or the copy of the test program would carry
      // on running tests.
      try {
        WriteRunHistory(path, big);
      } catch (...) {
      }
      // Leaves without running destructors; a normal return would let the child's copy of `dir`
      // clean up the folder the parent is still using.
      _exit(0);
    }
    auto tempFile = [&]() -> std::optional<std::filesystem::path> {
      for (const auto& e : std::filesystem::directory_iterator(dir.path))
        if (e.path().extension() == ".tmp") return e.path();
      return std::nullopt;
    };
    std::optional<std::filesystem::path> temp;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Looks about every 200 microseconds to catch the file soon after it appears, and gives up
    // after 20 seconds instead of hanging.
    while (!(temp = tempFile()) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_TRUE(temp) << "the child never started its save";
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone; before that it might still replace the file while the
    // checks below run.
    waitpid(child, &status, 0);
    // The temporary file still being there means the replacement had not happened, so this round
    // did interrupt a save.
    if (std::filesystem::exists(*temp)) {
      killedMidWrite = true;
      EXPECT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(ReadBytes(path), old) << "round " << round;
      RunHistory h(path);
      h.Load();
      EXPECT_EQ(h.runs(), SomeRuns());
      EXPECT_FALSE(h.TakeError());
      // The killed child could not clean up, so its leftover is removed here.
      std::filesystem::remove(*temp);
    } else {
      // Puts back the history that `old` was read from, so the next round compares against the
      // same bytes.
      WriteRunHistory(path, SomeRuns());  // the child finished first: start over
    }
  }
  // Without this the test would pass even if the child had won all five rounds and nothing had
  // been checked.
  EXPECT_TRUE(killedMidWrite) << "no round killed the save while it wrote";
}

}  // namespace
}  // namespace zabel
