// The history of finished runs: the file's bytes and their round trip, a damaged or
// unreadable file shown as empty with one message and kept once as history.dat.bad,
// what is not a file in its place, a failed save that lets the game go on, a save
// killed half-way that leaves the old file as it was (and its temporary file for the
// next start to remove), and the name of a record whose save had to be retried.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

#include "game/Game.h"
#include "game/RunEnd.h"
#include "records/CodePage.h"
#include "records/RunHistory.h"
#include "support/FakeWindow.h"
#include "support/Files.h"
#include "support/ScriptedRandom.h"

namespace zabel {
namespace {

namespace fs = std::filesystem;
using test::FolderEntries;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Runs `body` in a child process, as the ordinary user "nobody" when `asNobody`
// (permission bits do not stop root), ended by SIGALRM after 10 s so that a call that
// blocks shows as "signal 14". Tells "exit N" or "signal N".
std::string InChild(const std::function<int()>& body, bool asNobody = false) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(10);
    if (asNobody && ::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(250);
    int code = 251;
    try {
      code = body();
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "exit " + std::to_string(WEXITSTATUS(status));
}

bool Says(const std::optional<std::string>& message, const char* utf8) {
  return message && ToUtf8(*message).find(utf8) != std::string::npos;
}

std::vector<RunRecord> SomeRuns() {
  return {
      {"2026-12-01 20:15", 1234, 5, 120, RunEnding::Died, false, ""},
      {"2026-12-02 08:00", 999999, 40, 365, RunEnding::FinalWon, true, sj("ゆうしゃ")},
      {"2026-12-03 23:59", 0, -3, 400, RunEnding::FinalLost, true, sj("a\tb ｶﾅ")},
  };
}

TEST(RunHistoryFile, BytesAreHeaderThenOneCrLfLinePerRun) {
  const std::string text = RunHistoryText({SomeRuns()[0], SomeRuns()[1]});
  EXPECT_EQ(text, "ZABEL2 RUNS 1\r\n2026-12-01 20:15\t1234\t5\t120\tdied\t0\t\r\n" "2026-12-02 08:00\t999999\t40\t365\tfinal-won\t1\t" +
                      sj("ゆうしゃ") + "\r\n");
}

// The seed came later, as the line's last field: lines written before it still read
// (without a seed), and a name written by hand with a tab keeps it.
TEST(RunHistoryFile, TheSeedIsTheLastFieldAndOlderLinesReadWithoutIt) {
  RunRecord seeded = SomeRuns()[1];
  seeded.seed = 18446744073709551615ull;
  RunRecord tabbed = SomeRuns()[2];  // the name "a\tb ｶﾅ"
  tabbed.seed = 20270102;
  const std::string text = RunHistoryText({seeded, tabbed});
  EXPECT_EQ(text, "ZABEL2 RUNS 1\r\n2026-12-02 08:00\t999999\t40\t365\tfinal-won\t1\t" + sj("ゆうしゃ") +
                      "\t18446744073709551615\r\n2026-12-03 23:59\t0\t-3\t400\tfinal-lost\t1\t" + sj("a\tb ｶﾅ") +
                      "\t20270102\r\n");
  EXPECT_EQ(ParseRunHistory(text), (std::vector<RunRecord>{seeded, tabbed}));
  const auto old = ParseRunHistory(RunHistoryText(SomeRuns()));
  ASSERT_TRUE(old);
  EXPECT_EQ(*old, SomeRuns());
  for (const RunRecord& r : *old) EXPECT_FALSE(r.seed);
  // After the name's last tab only a decimal number is a seed.
  const auto noSeed = ParseRunHistory("ZABEL2 RUNS 1\r\n2026-12-01 20:15\t1\t1\t2\tdied\t1\tname\t12x\r\n");
  ASSERT_TRUE(noSeed);
  EXPECT_EQ(noSeed->front().name, "name\t12x");
  EXPECT_FALSE(noSeed->front().seed);
}

TEST(RunHistoryFile, RoundTripThroughTheFile) {
  TempDir dir;
  WriteRunHistory(dir / "history.dat", SomeRuns());
  EXPECT_EQ(ReadBytes(dir / "history.dat"), RunHistoryText(SomeRuns()));
  RunHistory h(dir / "history.dat");
  h.Load();
  EXPECT_EQ(h.runs(), SomeRuns()) << "the name keeps its tab and its code page 932 bytes";
  EXPECT_FALSE(h.TakeError());
  // An empty history is the header alone.
  WriteRunHistory(dir / "empty.dat", {});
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
  EXPECT_EQ(ReadBytes(dir / "history.dat"), RunHistoryText({SomeRuns()[0]}));
}

TEST(RunHistoryStore, DamagedFileShowsEmptyReportsOnceAndIsKeptAside) {
  TempDir dir;
  const std::string damaged = "ZABEL2 RUNS 1\r\nnot a run\r\n";
  WriteBytes(dir / "history.dat", damaged);
  RunHistory h(dir / "history.dat");
  h.Load();
  EXPECT_TRUE(h.runs().empty());
  const auto error = h.TakeError();
  ASSERT_TRUE(error);
  EXPECT_NE(ToUtf8(*error).find("2行目"), std::string::npos) << ToUtf8(*error);
  EXPECT_FALSE(h.TakeError()) << "the message comes once";
  h.Load();
  EXPECT_FALSE(h.TakeError()) << "once per session, also when the file is read again";

  h.Append(SomeRuns()[0]);
  EXPECT_EQ(ReadBytes(dir / "history.dat"), RunHistoryText({SomeRuns()[0]}));
  EXPECT_EQ(ReadBytes(dir / "history.dat.bad"), damaged) << "the damaged file is set aside, not lost";
}

TEST(RunHistoryStore, FailedSaveKeepsTheRunInMemoryAndReportsOnce) {
  TempDir dir;
  std::filesystem::create_directories(dir / "history.dat");  // a folder where the file should be
  RunHistory h(dir / "history.dat");
  h.Append(SomeRuns()[0]);
  h.Append(SomeRuns()[1]);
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

// What stands at history.dat is read like every other file of the game: a folder, a
// named pipe or a device is refused at once (no crash, no wait for a writer) and shown
// as an empty history with one message; it is nobody's history, so it is left alone
// and not kept aside. A run's save then fails with its message, and the game goes on.
TEST(RunHistoryStore, WhatIsNoFileIsRefusedAtOnceAndLeftAlone) {
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> rows = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }},
      {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const auto& [what, make] : rows) {
    SCOPED_TRACE(what);
    TempDir dir;
    const fs::path path = dir / "history.dat";
    make(path);
    const fs::file_type before = fs::symlink_status(path).type();
    EXPECT_EQ(InChild([&] {
                RunHistory h(path);
                h.Load();
                if (!h.runs().empty() || !Says(h.TakeError(), "history.dat を読めませんでした")) return 1;
                h.Append(SomeRuns()[0]);
                return h.runs().size() == 1 ? 0 : 2;
              }),
              "exit 0");
    EXPECT_EQ(fs::symlink_status(path).type(), before) << "left as it was";
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "history.dat.bad"))) << "nothing is set aside";
  }
}

// A file the game could not read (no read permission, as an ordinary user) is kept as
// history.dat.bad by the next save, byte for byte, before the new history replaces
// it. Only the first such file is kept: a second damaged start leaves the first
// history.dat.bad as it was, and says so.
TEST(RunHistoryStore, WhatCouldNotBeReadIsKeptOnceAsBad) {
  TempDir dir;
  fs::permissions(dir.path, fs::perms::all);
  const fs::path path = dir / "history.dat", bad = dir / "history.dat.bad";
  const std::string first = RunHistoryText(SomeRuns());
  WriteBytes(path, first);
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  fs::permissions(path, fs::perms::owner_write);  // no one may read it
  EXPECT_EQ(InChild(
                [&] {
                  RunHistory h(path);
                  h.Load();
                  if (!h.runs().empty() || !Says(h.TakeError(), "history.dat.bad として残します")) return 1;
                  h.Append(SomeRuns()[0]);
                  return h.TakeError() ? 2 : 0;
                },
                /*asNobody=*/true),
            "exit 0");
  EXPECT_EQ(ReadBytes(bad), first) << "the unreadable file is kept whole";
  EXPECT_EQ(ReadBytes(path), RunHistoryText({SomeRuns()[0]}));

  // A second start finds a damaged file: it is shown empty and replaced, the first
  // kept file stays.
  WriteBytes(path, "ZABEL2 RUNS 1\r\nbroken\r\n");
  RunHistory h(path);
  h.Load();
  EXPECT_TRUE(Says(h.TakeError(), "history.dat.bad に残っている"));
  h.Append(SomeRuns()[1]);
  EXPECT_FALSE(h.TakeError());
  EXPECT_EQ(ReadBytes(bad), first) << "the first kept file is never replaced";
  EXPECT_EQ(ReadBytes(path), RunHistoryText({SomeRuns()[1]}));
  EXPECT_EQ(FolderEntries(dir.path), (std::vector<std::string>{"history.dat", "history.dat.bad"}));
}

// With a full disk (here the file-size limit) the new record's save fails, and so
// would the history's: the record is in memory only. The history names the run once
// my.dat holds the record, with the name it was finally saved under, here by the
// close's retry once there is room again. Driven as the front ends do: the rules'
// handlers, then RunWatch, then the history.
TEST(RunHistoryStore, ARecordSavedOnlyByARetryGetsItsNameInTheHistory) {
  TempDir dir;
  fs::create_directories(dir / "dat");
  GameState s;
  test::FakeWindow w;
  test::ScriptedRandom rnd;
  Game game{s, w, rnd, dir.path};
  RunWatch watch;
  RunHistory history(dir.path / "dat" / "history.dat");
  auto after = [&](bool timer2, bool box) {
    const RunEvents ev = watch.AfterHandler(s, {timer2, box});
    if (ev.ended) {
      RunRecord run = *ev.ended;
      run.date = "2026-12-19 12:00";  // the front end's clock
      history.Append(run);
    }
    if (ev.recordName) history.NameLastRun(*ev.recordName);
  };
  auto stored = [&] {
    RunHistory again(dir.path / "dat" / "history.dat");
    again.Load();
    return again.runs();
  };
  after(true, false);  // a run
  s.score = 777;
  after(false, true);  // it ended with a record: the box asks for a name
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_TRUE(stored()[0].record);

  EXPECT_EQ(InChild([&] {
              struct rlimit room;
              if (::getrlimit(RLIMIT_FSIZE, &room) != 0) return 10;
              const struct rlimit full{16, room.rlim_max};
              if (::setrlimit(RLIMIT_FSIZE, &full) != 0) return 11;
              w.entryText = sj("勇者");
              try {
                game.Button2Click();
                return 1;
              } catch (const IoError&) {
              }
              after(false, false);
              if (!s.record_unsaved) return 2;
              if (!stored().at(0).name.empty()) return 3;  // nothing saved with a name yet
              if (::setrlimit(RLIMIT_FSIZE, &room) != 0) return 12;  // room again
              game.FormClose();                                    // saves the record
              after(false, false);
              return s.record_unsaved ? 4 : 0;
            }),
            "exit 0");
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_TRUE(stored()[0].record);
  EXPECT_EQ(stored()[0].name, sj("勇者")) << "the name my.dat holds";
  EXPECT_NE(ReadBytes(dir / "dat" / "my.dat").find(sj("勇者") + "\r\n"), std::string::npos);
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
      std::vector<RunRecord> big(400000, SomeRuns()[1]);
      try {
        WriteRunHistory(path, big);
      } catch (...) {
      }
      _exit(0);
    }
    auto tempFile = [&]() -> std::optional<std::filesystem::path> {
      for (const auto& e : std::filesystem::directory_iterator(dir.path))
        if (e.path().extension() == ".tmp") return e.path();
      return std::nullopt;
    };
    std::optional<std::filesystem::path> temp;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(temp = tempFile()) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_TRUE(temp) << "the child never started its save";
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (std::filesystem::exists(*temp)) {
      killedMidWrite = true;
      EXPECT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(ReadBytes(path), old) << "round " << round;
      // The next start removes what the killed save left.
      RunHistory h(path);
      h.Load();
      EXPECT_EQ(h.runs(), SomeRuns());
      EXPECT_FALSE(h.TakeError());
      EXPECT_FALSE(std::filesystem::exists(*temp)) << "the temporary file of the killed save is removed at start";
      EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"history.dat"});
    } else {
      WriteRunHistory(path, SomeRuns());  // the child finished first: start over
    }
  }
  EXPECT_TRUE(killedMidWrite) << "no round killed the save while it wrote";
}

}  // namespace
}  // namespace zabel
