// Seeds and replays: the seed a player types, the replay file's text, a whole run
// recorded by the session and played again (headless and in the window) to the same
// messages and the same files, the kept replays, and the fixtures of real runs that
// hold the rules to what they gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
  EXPECT_EQ(DailySeed(2027, 1, 2), 20270102u);
  EXPECT_EQ(DailySeed(2027, 12, 31), 20271231u);
  EXPECT_LT(ClockSeedOf(UINT64_MAX), 1000000000u) << "nine digits at most";
  EXPECT_NE(std::string(kNotASeedMessage), "");
}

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
  EXPECT_EQ(*back, r);
  // A file that passed through CR LF line ends still reads.
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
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
    std::string error;
    EXPECT_FALSE(ParseReplay(c.bytes, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
  std::string error;
  EXPECT_FALSE(ParseReplay("ZABEL2 REPLAY 1\nseed 7\nresult 2027-01-02 15:30 x record\nend\n", &error));
  EXPECT_NE(error.find("3行目"), std::string::npos) << error;
  EXPECT_FALSE(ParseReplay(std::string("ZABEL2 REPLAY 1\nseed 7\n\xff\x01\nend\n"), &error));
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
  static std::unique_ptr<test::SessionPlayer> run = [] {
    for (uint64_t seed = 1;; ++seed) {
      test::PlayStyle style;
      style.seed = seed;
      style.tipsFirst = true;
      auto p = std::make_unique<test::SessionPlayer>(style);
      p->Play();
      const auto replay = ParseReplay(FileBytes(p->Kept()), nullptr);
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
  EXPECT_LT(ticks, p.ticks / 4) << "ticks that changed nothing are left out";
  EXPECT_EQ(boxes, 2) << "TIPS and 名前を入力してね";
  EXPECT_EQ(names, (std::vector<std::string>{"", "ゆうしゃ"}));
  EXPECT_LT(text.size(), 8192u) << "a whole run stays small";
}

TEST(RecordedRun, PlayedHeadlessItGivesTheSameMessagesAndTheSameFiles) {
  test::SessionPlayer& p = ARecordRun();
  const auto replay = ParseReplay(FileBytes(p.Kept()), nullptr);
  ASSERT_TRUE(replay);
  test::GameFolder game;  // the starting records, untouched
  const fs::path records = game.path() / "out";
  const HeadlessRun run = PlayHeadless(*replay, game.path(), records);
  EXPECT_TRUE(run.fitted);
  EXPECT_TRUE(run.errors.empty());
  const std::vector<std::string> played = p.Messages();
  ASSERT_GT(played.size(), 20u);
  EXPECT_EQ(run.messages, played);
  for (const char* file : {"my.dat", "ex.dat", "history.dat"}) EXPECT_EQ(FileBytes(records / file), p.File(file)) << file;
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
    style.player = static_cast<uint32_t>(seed * 7);
    test::SessionPlayer p(style);
    p.Play();
    ASSERT_FALSE(p.Kept().empty());
    const std::string text = FileBytes(p.Kept());
    EXPECT_LT(text.size(), 8192u);
    longest = std::max(longest, text.size());
    const auto replay = ParseReplay(text, nullptr);
    ASSERT_TRUE(replay);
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
  const std::string before = FileBytes(game.dat("my.dat"));
  const HeadlessRun run = PlayHeadless(*replay, game.path(), std::nullopt);
  EXPECT_EQ(run.messages, p.Messages());
  EXPECT_EQ(FileBytes(game.dat("my.dat")), before);
  EXPECT_FALSE(fs::exists(game.dat("history.dat")));
  EXPECT_FALSE(fs::exists(game.result()));
}

}  // namespace
}  // namespace zabel
