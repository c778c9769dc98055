// Seeds and replays: the seed a player types, the replay file's text, a whole run
// recorded by the session and played again (headless and in the window) to the same
// messages and the same files, the kept replays, and the fixtures of real runs that
// hold the rules to what they gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>

#include "records/CodePage.h"
#include "session/HeadlessPlayer.h"
#include "session/Replay.h"
#include "session/Seeds.h"
#include "session/Session.h"
#include "support/Files.h"
#include "support/SessionPlayer.h"

namespace zabel {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;

TEST(Seeds, ATypedSeedIsDecimalDigitsWithBlanksAroundAndFitsIn64Bits) {
  // A nullopt row is text that must be refused as a whole instead of being read up to the first
  // bad character: "12a" gives no seed, not 12. Blanks may stand around the digits but not between
  // them, so "  42\t" gives 42 and "12 34" gives nothing.
  const std::vector<std::pair<std::string, std::optional<uint64_t>>> cases = {
      {"0", 0},
      {"20270102", 20270102},
      {"  42\t", 42},
      {"　１２３　", 123},  // full-width digits and spaces
      {"1２3", 123},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},  // one past 64 bits
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"12 34", std::nullopt},
      {"12a", std::nullopt},
      {"0x10", std::nullopt},
      {"１．５", std::nullopt},
  };
  for (const auto& [typed, seed] : cases) EXPECT_EQ(ParseSeed(typed), seed) << "'" << typed << "'";
  EXPECT_EQ(SeedText(UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(ParseSeed(SeedText(987654321)), 987654321u);
  // The date is laid out as decimal digits, year * 10000 + month * 100 + day: 20270000 + 100 + 2 =
  // 20270102. January 2 therefore keeps its zeros and cannot run together with another day.
  EXPECT_EQ(DailySeed(2027, 1, 2), 20270102u);
  EXPECT_EQ(DailySeed(2027, 12, 31), 20271231u);
  // The largest input is the one tried, since a clock value cut down too little would show here
  // first. The result has to stay below 10^9.
  EXPECT_LT(ClockSeedOf(UINT64_MAX), 1000000000u) << "nine digits at most";
  EXPECT_NE(std::string(kNotASeedMessage), "");
}

// Sixteen steps chosen for the text's special cases: equal steps in a row (three clicks, two
// ticks), a tick standing alone, an empty name beside a filled one, and the three answers No,
// Closed and Yes.
Replay EveryKindOfStep() {
  Replay r;
  r.seed = 20270102;
  r.outcome = ReplayOutcome{"2027-01-02 15:30", 1234, true};
  r.steps = {ReplayStep::ClickOn(Ctl::bouken_b), ReplayStep::ClickOn(Ctl::bouken_b),
             ReplayStep::ClickOn(Ctl::bouken_b), ReplayStep::Of(ReplayStep::Kind::Tick),
             ReplayStep::ClickOn(Ctl::shop_b),   ReplayStep::Of(ReplayStep::Kind::Tick),
             ReplayStep::Of(ReplayStep::Kind::Tick), ReplayStep::Answered(Answer::No),
             ReplayStep::ClickOn(Ctl::re),       ReplayStep::Answered(Answer::Closed),
             ReplayStep::ClickOn(Ctl::Button2),  ReplayStep::Named(""),
             ReplayStep::Of(ReplayStep::Kind::Box), ReplayStep::ClickOn(Ctl::Button2),
             ReplayStep::Named(sj("ゆうしゃ")),   ReplayStep::Answered(Answer::Yes)};
  return r;
}

TEST(ReplayFormat, EveryKindOfStepIsOneShortLineAndReadsBackTheSame) {
  const Replay r = EveryKindOfStep();
  const std::string text = ReplayText(r);
  // Equal steps that follow each other fold into one line with a count, so the sixteen steps take
  // thirteen lines; the lone tick before shop_b stays apart from the two after it. A name is
  // written as the hex of its code page bytes, four characters of two bytes giving sixteen digits,
  // and an empty name leaves the bare word.
  EXPECT_EQ(text,
            "ZABEL2 REPLAY 1\n"
            "seed 20270102\n"
            "result 2027-01-02 15:30 1234 record\n"
            "bouken_b*3\n"
            "tick\n"
            "shop_b\n"
            "tick*2\n"
            "no\n"
            "re\n"
            "closed\n"
            "Button2\n"
            "name\n"
            "box\n"
            "Button2\n"
            "name 82e482a482b582e1\n"
            "yes\n"
            "end\n");
  std::string error;
  const auto back = ParseReplay(text, &error);
  ASSERT_TRUE(back) << error;
  // Equality with r also proves that the counts unfold again: "bouken_b*3" has to come back as
  // three separate clicks, not as one step.
  EXPECT_EQ(*back, r);
  // A file that passed through CR LF line ends still reads.
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The error pointer may be null when the caller does not want the reason.
  EXPECT_EQ(ParseReplay(crlf, nullptr), r);
  Replay bare;
  bare.seed = 5;
  EXPECT_EQ(ParseReplay(ReplayText(bare), nullptr), bare) << "no outcome, no steps";
}

TEST(ReplayFormat, ADamagedOrUnknownFileGivesOneClearLine) {
  const std::string head = "ZABEL2 REPLAY 1\nseed 7\n";
  const struct {
    const char* what;
    std::string bytes;
    const char* says;  // a part of the line
  } cases[] = {
      {"empty", "", "1行目"},
      {"no header", "hello\n", "1行目"},
      {"a later version", "ZABEL2 REPLAY 2\nseed 7\nend\n", "この版では読めない"},
      {"no seed", "ZABEL2 REPLAY 1\nbouken_b\nend\n", "2行目"},
      {"a seed past 64 bits", "ZABEL2 REPLAY 1\nseed 18446744073709551616\nend\n", "2行目"},
      {"an unknown control", head + "bouken_b\nbouken_x\nend\n", "4行目"},
      {"a name that is no hex", head + "name 8x\nend\n", "3行目"},
      {"an odd name", head + "name 82a\nend\n", "3行目"},
      {"a count of one", head + "tick*1\nend\n", "3行目"},
      {"a count past reason", head + "tick*99999999999\nend\n", "3行目"},
      {"cut short", head + "bouken_b\n", "end がありません"},
      {"cut inside a line", head + "bouk", "改行"},
      {"lines after the end", head + "end\nbouken_b\n", "4行目"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh string for each case, so a message left by the case before cannot satisfy the search
    // below.
    std::string error;
    EXPECT_FALSE(ParseReplay(c.bytes, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
  std::string error;
  // The result line is optional, but once present it has to be well formed: a score that is no
  // number refuses the whole file instead of dropping the outcome.
  EXPECT_FALSE(ParseReplay("ZABEL2 REPLAY 1\nseed 7\nresult 2027-01-02 15:30 x record\nend\n", &error));
  EXPECT_NE(error.find("3行目"), std::string::npos) << error;
  EXPECT_FALSE(ParseReplay(std::string("ZABEL2 REPLAY 1\nseed 7\n\xff\x01\nend\n"), &error));
  // The unsigned type matters: where char is signed, the UTF-8 bytes of the Japanese message would
  // be negative and fail the comparison although they are no control characters.
  for (unsigned char c : error) EXPECT_TRUE(c >= 0x20) << "a damaged byte is not quoted as it is";
}

// --- a whole run through the session, and its replay ---

bool Has(const Replay& r, ReplayStep::Kind kind) {
  for (const ReplayStep& s : r.steps)
    if (s.kind == kind) return true;
  return false;
}

// A run that makes a record under a Japanese name, after TIPS and an empty name, with
// the sale's question and a refresh tick that changed the run: the first seed whose
// run does.
test::SessionPlayer& ARecordRun() {
  // Built on the first call and then shared by the tests that ask for it, because the search may
  // play many whole runs. The tests must only read from it: one more click or tick would change
  // the messages and files the others compare with, and the order of the tests would begin to
  // matter.
  static std::unique_ptr<test::SessionPlayer> run = [] {
    for (uint64_t seed = 1;; ++seed) {
      test::PlayStyle style;
      style.seed = seed;
      style.tipsFirst = true;
      auto p = std::make_unique<test::SessionPlayer>(style);
      p->Play();
      const auto replay = ParseReplay(FileBytes(p->Kept()), nullptr);
      // Past seed 500 the search gives up and returns the run just played, seed 501, whatever it
      // was. The loop so ends even if no seed fits any more, and the expectations of the tests
      // that use the run report what it lacks.
      if (seed > 500 || (replay && replay->outcome && replay->outcome->record &&
                         Has(*replay, ReplayStep::Kind::Answer) && Has(*replay, ReplayStep::Kind::Tick)))
        return p;
    }
  }();
  return *run;
}

TEST(RecordedRun, TheReplayHoldsTheClicksTheAnswersTheNameAndOnlyTheTicksThatChangedTheRun) {
  test::SessionPlayer& p = ARecordRun();
  ASSERT_FALSE(p.Kept().empty()) << "the finished run was kept";
  const std::string text = FileBytes(p.Kept());
  std::string error;
  const auto replay = ParseReplay(text, &error);
  ASSERT_TRUE(replay) << error;
  std::cout << "seed " << replay->seed << "\n";
  ASSERT_TRUE(replay->outcome);
  EXPECT_TRUE(replay->outcome->record) << "this seed's run makes a record";
  EXPECT_EQ(replay->outcome->date, test::kRunDate);
  EXPECT_EQ(replay->outcome->score, p.session.History().runs().back().score);
  EXPECT_EQ(p.session.History().runs().back().seed, replay->seed) << "the history keeps the seed";
  EXPECT_EQ(p.session.RunSeed(), replay->seed);

  int clicks = 0, ticks = 0, ticksInQuestions = 0, answers = 0, boxes = 0;
  std::vector<std::string> names;
  for (size_t i = 0; i < replay->steps.size(); ++i) {
    const ReplayStep& s = replay->steps[i];
    switch (s.kind) {
      case ReplayStep::Kind::Click: ++clicks; break;
      case ReplayStep::Kind::Answer: ++answers; break;
      case ReplayStep::Kind::Box: ++boxes; break;
      case ReplayStep::Kind::Name: names.push_back(ToUtf8(s.name)); break;
      case ReplayStep::Kind::Tick: {
        ++ticks;
        // A tick belongs to a question when the ticks from it onwards lead straight to an answer.
        // For tick, tick, no, both ticks count; for tick, tick, shop_b, neither does. The outer
        // loop still visits each tick, as only j moves ahead.
        size_t j = i;
        while (j < replay->steps.size() && replay->steps[j].kind == ReplayStep::Kind::Tick) ++j;
        if (j < replay->steps.size() && replay->steps[j].kind == ReplayStep::Kind::Answer) ++ticksInQuestions;
        break;
      }
    }
  }
  EXPECT_EQ(clicks, p.presses_ + 3) << "every press, TIPS and two OKs (the restart is the replay's start)";
  EXPECT_GT(answers, 0) << "the sale's question came up";
  EXPECT_GT(ticksInQuestions, 0) << "a tick inside a question that changed the run";
  EXPECT_GT(ticks, 0);
  // p.ticks counts the ticks of the recorded run as it was played, ticks those that reached the
  // replay.
  EXPECT_LT(ticks, p.ticks / 4) << "ticks that changed nothing are left out";
  EXPECT_EQ(boxes, 2) << "TIPS and 名前を入力してね";
  // Each OK records the text that stood in the box at that moment. The first finds it empty and
  // brings up the request for a name, the second finds the name, which makes two names for a
  // single record.
  EXPECT_EQ(names, (std::vector<std::string>{"", "ゆうしゃ"}));
  EXPECT_LT(text.size(), 8192u) << "a whole run stays small";
}

TEST(RecordedRun, PlayedHeadlessItGivesTheSameMessagesAndTheSameFiles) {
  test::SessionPlayer& p = ARecordRun();
  const auto replay = ParseReplay(FileBytes(p.Kept()), nullptr);
  ASSERT_TRUE(replay);
  // The folder p played in already holds the record this run made, so the replay needs a new one
  // to begin from the same records as the run did.
  test::GameFolder game;  // the starting records, untouched
  const fs::path records = game.path() / "out";
  const HeadlessRun run = PlayHeadless(*replay, game.path(), records);
  EXPECT_TRUE(run.fitted);
  EXPECT_TRUE(run.errors.empty());
  const std::vector<std::string> played = p.Messages();
  // Without this, two empty lists would compare equal and the test would pass on a run that showed
  // nothing.
  ASSERT_GT(played.size(), 20u);
  EXPECT_EQ(run.messages, played);
  // The history keeps the date and the seed of a run, and PlayHeadless is handed neither apart
  // from the replay. Equal bytes in history.dat therefore need both to come from there and not
  // from a clock.
  for (const char* file : {"my.dat", "ex.dat", "history.dat"}) EXPECT_EQ(FileBytes(records / file), p.File(file)) << file;
  // The u8 literal makes the path from UTF-8 on each platform; a plain narrow string would be read
  // in the platform's own narrow encoding, which need not be UTF-8.
  EXPECT_EQ(FileBytes(records / fs::path(u8"結果.txt")), p.File("結果.txt"));
  EXPECT_FALSE(fs::exists(records / "replays")) << "a run played again is not kept again";
}

// The refresh ticks that end a run by the final battle's death come after the last
// press, and a revival's draw on a tick moves every draw after it: a run whose replay
// dropped those ticks would end elsewhere.
TEST(RecordedRun, RunsThatEndEveryWayPlayBackTheSame) {
  int finals = 0, deaths = 0;
  size_t longest = 0;
  for (uint64_t seed = 10; seed < 22; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::PlayStyle style;
    style.seed = seed;
    // Seeds 10 to 21 give player values 70 to 147, so the twelve runs differ in both numbers.
    style.player = static_cast<uint32_t>(seed * 7);
    test::SessionPlayer p(style);
    p.Play();
    ASSERT_FALSE(p.Kept().empty());
    const std::string text = FileBytes(p.Kept());
    EXPECT_LT(text.size(), 8192u);
    longest = std::max(longest, text.size());
    const auto replay = ParseReplay(text, nullptr);
    ASSERT_TRUE(replay);
    // Whatever is not Died counts as a final. Both counters must be above zero after the loop, so
    // a change of the rules that shifts the draws may call for another range of seeds even when
    // playback itself still works.
    const RunEnding ending = p.session.History().runs().back().ending;
    (ending == RunEnding::Died ? deaths : finals) += 1;
    test::GameFolder game;
    const HeadlessRun run = PlayHeadless(*replay, game.path(), game.path() / "out");
    EXPECT_TRUE(run.fitted);
    EXPECT_EQ(run.messages, p.Messages());
    EXPECT_EQ(FileBytes(game.path() / "out" / "history.dat"), p.File("history.dat"));
    EXPECT_EQ(FileBytes(game.path() / "out" / fs::path(u8"結果.txt")), p.File("結果.txt"));
  }
  EXPECT_GT(finals, 0);
  EXPECT_GT(deaths, 0);
  std::cout << "the longest replay: " << longest << " bytes\n";
}

// Without a folder the headless player writes nothing anywhere.
TEST(HeadlessPlayer, WithoutARecordsFolderNothingIsKept) {
  test::SessionPlayer& p = ARecordRun();
  const auto replay = ParseReplay(FileBytes(p.Kept()), nullptr);
  ASSERT_TRUE(replay);
  test::GameFolder game;
  // Taken before the play, because this run makes a record: if the player wrote into the game
  // folder, my.dat would be the file to change.
  const std::string before = FileBytes(game.dat("my.dat"));
  const HeadlessRun run = PlayHeadless(*replay, game.path(), std::nullopt);
  EXPECT_EQ(run.messages, p.Messages());
  EXPECT_EQ(FileBytes(game.dat("my.dat")), before);
  EXPECT_FALSE(fs::exists(game.dat("history.dat")));
  EXPECT_FALSE(fs::exists(game.result()));
}

// --- playback in the window ---

// A session as a window has it: each Hooks::schedule call is a step of the event loop,
// run when the test turns the loop.
struct WindowSession {
  // The order of these members matters. The session's initializer uses the folder, the window and
  // both generators, so they must be declared before it, and since members go in reverse order the
  // session is destroyed before what it refers to.
  test::GameFolder folder;
  test::FakeWindow w;
  SeededRandom run{0}, clock{5};
  // Only the number of entries counts, not their value: one for each schedule call that no turn
  // has served yet.
  std::deque<int> loop;
  // The hooks capture this, so a WindowSession must stay where it was built and not be copied or
  // moved. The last one stands for the clock's seed; its 99 is what the seed tests look for in an
  // unseeded run.
  Session session{folder.path(), w, run, clock,
                  Session::Hooks{[this] { loop.push_back(0); }, {}, {}, [] { return std::string(test::kRunDate); },
                                 [] { return uint64_t{99}; }}};
  // Turns the loop once; false when nothing waited.
  bool Turn() {
    if (loop.empty()) return false;
    loop.pop_front();
    // A schedule call made during Drain adds a new entry that waits for the next turn. This is
    // what spreads a playback over the turns instead of running it through in one.
    session.Drain();
    return true;
  }
};

TEST(Playback, InTheWindowTheRunPlaysStepByStepWithTheButtonsLockedAndNothingKept) {
  test::SessionPlayer& recorded = ARecordRun();
  const auto replay = ParseReplay(FileBytes(recorded.Kept()), nullptr);
  ASSERT_TRUE(replay);
  WindowSession ws;
  ws.session.Start();
  ASSERT_TRUE(ws.session.StartPlayback(*replay));
  EXPECT_FALSE(ws.session.StartPlayback(*replay)) << "one playback at a time";
  EXPECT_TRUE(ws.session.PlayingBack());
  EXPECT_TRUE(ws.w.texts.empty()) << "the steps wait for the loop";
  int turns = 0;
  while (ws.Turn()) {
    ++turns;
    // What the player does meanwhile reaches nothing: no click, no live refresh.
    const PlayerRecord before = ws.session.state().tmy;
    // The state was copied after the turn's own step, so the comparison below sees just what these
    // clicks and the tick do, not what the playback changed.
    ws.session.Click(Ctl::bouken_b);
    ws.session.Click(Ctl::magic_b);
    // The replay brings its own ticks. A live one let through as well could take a draw and move
    // the draws after it, and the rest of the run would no longer match.
    if (ws.session.TimerOn(Timer::Timer2)) ws.session.Tick(Timer::Timer2);  // as a running timer would
    EXPECT_EQ(ws.session.state().tmy, before);
    ws.session.Tick(Timer::Timer3);  // the title's ticks draw from the clock only
  }
  EXPECT_GT(turns, 10) << "a step a turn of the loop";
  EXPECT_LE(turns, static_cast<int>(replay->steps.size()) + 2) << "the steps inside a handler are played inside it";
  EXPECT_FALSE(ws.session.PlayingBack());
  std::vector<std::string> shown;
  for (const std::string& t : ws.w.texts) shown.push_back(MessageLine(t));
  EXPECT_EQ(shown, recorded.Messages());
  EXPECT_TRUE(ws.w.Lines("Ask").empty()) << "the questions were answered from the replay, without a box";
  EXPECT_TRUE(ws.session.History().runs().empty()) << "a run played back is not the player's";
  EXPECT_TRUE(ws.session.KeptReplays().empty());
}

TEST(Playback, StoppedItEndsAfterTheStepUnderWayAndThePlayerPlaysOn) {
  const auto replay = ParseReplay(FileBytes(ARecordRun().Kept()), nullptr);
  ASSERT_TRUE(replay);
  WindowSession ws;
  ws.session.Start();
  ASSERT_TRUE(ws.session.StartPlayback(*replay));
  for (int i = 0; i < 4; ++i) ws.Turn();
  ws.session.StopPlayback();
  EXPECT_FALSE(ws.session.PlayingBack());
  const size_t shown = ws.w.texts.size();
  // A turn scheduled before the stop may still be waiting. It has to run and find nothing to play,
  // so the loop is emptied before the texts are counted again.
  while (ws.Turn()) {
  }
  EXPECT_EQ(ws.w.texts.size(), shown) << "no step after the stop";
  ws.session.Click(Ctl::bouken_b);
  EXPECT_GT(ws.w.texts.size(), shown) << "the buttons take clicks again";
}

// --- seeds chosen by the player ---

TEST(Seeds, TheSameSeedGivesTheSameRunAndANoKeepsTheGameAndDropsTheSeed) {
  auto firstTen = [](uint64_t seed) {
    // A new session for each call, with its own folder and generators, so the seed is the one
    // thing that differs between the lists compared below.
    WindowSession ws;
    ws.session.Start();
    ws.session.StartSeeded(seed);
    EXPECT_EQ(ws.session.RunSeed(), seed);
    for (int i = 0; i < 10 && ws.session.TakesClick(Ctl::bouken_b); ++i) ws.session.Click(Ctl::bouken_b);
    // The texts may be fewer than ten if the button stops taking clicks early; the minimum keeps
    // the range inside the list, and the size check on the first list then reports it.
    return std::vector<std::string>(ws.w.texts.begin(), ws.w.texts.begin() + std::min<size_t>(10, ws.w.texts.size()));
  };
  const auto a = firstTen(20270102);
  EXPECT_EQ(a.size(), 10u);
  EXPECT_EQ(firstTen(20270102), a);
  EXPECT_NE(firstTen(20270103), a);

  WindowSession ws;
  ws.session.Start();
  ws.session.Click(Ctl::re);
  EXPECT_EQ(ws.session.RunSeed(), 99u) << "an unseeded run's seed comes from the clock";
  ws.session.Click(Ctl::bouken_b);
  const PlayerRecord played = ws.session.state().tmy;
  // A run is under way now, so StartSeeded asks before it gives the run up, and the fake window
  // answers from this list.
  ws.w.answers = {Answer::No};
  ws.session.StartSeeded(5);
  EXPECT_EQ(ws.session.state().tmy, played) << "No keeps the game";
  EXPECT_EQ(ws.session.RunSeed(), 99u);
  ws.w.answers = {Answer::Yes};
  // If the refused 5 were still pending, this restart would pick it up and RunSeed would give 5
  // instead of the clock's 99.
  ws.session.Click(Ctl::re);
  EXPECT_EQ(ws.session.RunSeed(), 99u) << "the dropped seed is not used by a later restart";
  ws.w.answers = {Answer::Yes};
  ws.session.StartSeeded(5);
  EXPECT_EQ(ws.session.RunSeed(), 5u);
}

// --- the kept replays ---

TEST(KeptReplays, TheLast100AreKeptNewestFirstAndTheOldestGo) {
  test::PlayStyle style;
  style.seed = 10;
  test::SessionPlayer p(style);
  const fs::path folder = p.session.ReplayFolder();
  fs::create_directories(folder);
  // The dates rise with i: 0 gives 2026-01-01 10:00, 59 gives 10:59, 60 gives 2026-01-02 10:00 and
  // 99 gives 10:39. File names do not sort that way (old-10 comes before old-2), so the order
  // expected below has to come from the dates inside the files.
  for (int i = 0; i < 100; ++i) {
    Replay old;
    old.seed = static_cast<uint64_t>(i);
    char date[32];
    std::snprintf(date, sizeof date, "2026-01-%02d 10:%02d", 1 + i / 60, i % 60);
    old.outcome = ReplayOutcome{date, i, false};
    // The stream is a temporary, closed at the end of the statement, so each file is complete
    // before the session reads the folder.
    std::ofstream(folder / ("old-" + std::to_string(i) + ".replay"), std::ios::binary) << ReplayText(old);
  }
  // Neither this file nor the text file may count towards the hundred. With the new run there are
  // 101 replays, so exactly old-0 has to go; counting a stray file as well would push out old-1
  // too.
  std::ofstream(folder / "damaged.replay", std::ios::binary) << "ZABEL2 REPLAY 1\nseed\n";
  std::ofstream(folder / "notes.txt", std::ios::binary) << "not a replay";
  p.Play();
  const auto kept = p.session.KeptReplays();
  // An assertion, not an expectation, since front() and back() below need a list that is not
  // empty.
  ASSERT_EQ(kept.size(), 100u) << "the damaged file is no kept replay";
  EXPECT_EQ(kept.front().date, test::kRunDate);
  EXPECT_EQ(kept.front().seed, 10u);
  EXPECT_EQ(kept.front().name, "ゆうしゃ");
  EXPECT_FALSE(fs::exists(folder / "old-0.replay")) << "the oldest went";
  EXPECT_TRUE(fs::exists(folder / "old-1.replay"));
  EXPECT_EQ(kept.back().file, "old-1.replay");
  EXPECT_TRUE(fs::exists(folder / "damaged.replay")) << "what is no replay of ours is left alone";

  std::string error;
  EXPECT_FALSE(p.session.LoadKeptReplay("damaged.replay", &error));
  EXPECT_NE(error.find("2行目"), std::string::npos) << error;
  // A name that leads out of the replay folder is refused, for loading here and for removal below.
  EXPECT_FALSE(p.session.LoadKeptReplay("../my.dat", &error));
  EXPECT_TRUE(p.session.LoadKeptReplay(kept.front().file, &error)) << error;
  EXPECT_FALSE(p.session.RemoveKeptReplay("../my.dat"));
  EXPECT_TRUE(p.session.RemoveKeptReplay("old-1.replay"));
  EXPECT_FALSE(fs::exists(folder / "old-1.replay"));
  // Removing a replay that is already gone gives false, so the result tells whether a file was
  // really removed.
  EXPECT_FALSE(p.session.RemoveKeptReplay("old-1.replay"));
}

TEST(KeptReplays, AReplayThatCannotBeWrittenIsToldOnceAndPlayGoesOn) {
  test::PlayStyle style;
  style.seed = 11;
  test::SessionPlayer p(style);
  // With a plain file at that path the folder cannot be created, so saving the replay fails on
  // each platform without any change of permissions.
  std::ofstream(p.session.ReplayFolder(), std::ios::binary) << "a file where the folder should be";
  p.Play();
  EXPECT_EQ(p.session.History().runs().size(), 1u) << "the history is kept all the same";
  // The failed replay is reported through the same call as a failed history. Taking the error also
  // clears it, so it is kept in a variable for the checks that follow.
  const auto error = p.session.TakeHistoryError();
  ASSERT_TRUE(error);
  EXPECT_NE(ToUtf8(*error).find("再生ファイルを保存できませんでした"), std::string::npos) << ToUtf8(*error);
  EXPECT_FALSE(p.session.TakeHistoryError()) << "once";
}

}  // namespace
}  // namespace zabel
