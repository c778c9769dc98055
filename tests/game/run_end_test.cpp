// How the window learns that a run ended: RunWatch looks at the state after each
// handler of the real rules (a recording window, scripted draws) and tells when a run
// began, when and how it ended, and under which name its record was stored.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/Numbers.h"
#include "game/RunEnd.h"
#include "records/CodePage.h"
#include "support/FakeWindow.h"
#include "support/Files.h"
#include "support/ScriptedRandom.h"

namespace zabel {
namespace {

class RunEndTest : public ::testing::Test {
 protected:
  RunEndTest() {
    std::filesystem::create_directories(dir.path / "dat");
    rnd.skip = {10};  // the score's draw
  }
  RunEvents Look() { return watch.AfterHandler(s, {w.timers[Timer::Timer2], w.visible[Ctl::entry_box]}); }
  // From the title screen into a new game.
  void Start() {
    EXPECT_FALSE(Look().started) << "nothing runs at the title";
    game.reClick();
    EXPECT_TRUE(Look().started);
    game.Timer2Timer();
    const RunEvents ev = Look();
    EXPECT_FALSE(ev.started || ev.ended) << "a tick of a running game changes nothing";
  }
  // A tick on which the hero dies and the one-in-six draw does not revive him.
  void TickToDeath() {
    s.tmy.hp = 0;
    rnd.Push(numbers::kRevivalOneIn, 1);
    game.Timer2Timer();
  }

  test::TempDir dir;
  GameState s;
  test::FakeWindow w;
  test::ScriptedRandom rnd;
  Game game{s, w, rnd, dir.path};
  RunWatch watch;
};

TEST_F(RunEndTest, DeathEndsTheRunOnceWithTheLastRefreshsNumbers) {
  Start();
  s.tmy.hiscore = 1000000;  // no record
  s.tmy.lv = 4;
  s.tmy.st_adx = 2;
  s.tmy.days = 300;
  TickToDeath();
  const RunEvents ev = Look();
  ASSERT_TRUE(ev.ended);
  EXPECT_EQ(ev.ended->ending, RunEnding::Died);
  EXPECT_EQ(ev.ended->level, 4);
  EXPECT_EQ(ev.ended->daysUsed, 65);
  EXPECT_EQ(ev.ended->score, s.score) << "the score the game-over refresh stored";
  EXPECT_EQ(ev.ended->score, 65 * 10 + 3 * 1000 + 2 * 150 - 100) << "days, level, ADX, HP 0 of 10";
  EXPECT_FALSE(ev.ended->record);
  EXPECT_FALSE(Look().ended) << "reported once";
}

TEST_F(RunEndTest, ARevivalIsNoEnd) {
  Start();
  s.tmy.hp = 0;
  rnd.Push(numbers::kRevivalOneIn, 0);
  game.Timer2Timer();
  EXPECT_GT(s.tmy.hp, 0);
  EXPECT_FALSE(Look().ended);
}

// The days run out: the final battle sets HP to 0 and the next refresh's death ends
// the run, fighting the battle once more; STR decides how it ended.
TEST_F(RunEndTest, TheFinalBattleEndsTheRunAsWonOrLost) {
  const struct {
    int32_t str;
    RunEnding ending;
    int32_t level;
  } cases[] = {
      {numbers::kFinalBattleStr - 1, RunEnding::FinalLost, 1},
      {numbers::kFinalBattleStr, RunEnding::FinalWon, 1 + 3 + 3},
  };
  for (const auto& c : cases) {
    Start();
    s.tmy.hiscore = 1000000;
    s.tmy.st_str = c.str;
    s.tmy.days = 0;
    game.Timer2Timer();  // the battle
    EXPECT_FALSE(Look().ended) << "the battle alone does not end the run";
    rnd.Push(numbers::kRevivalOneIn, 1);
    game.Timer2Timer();  // death, and the battle once more
    const RunEvents ev = Look();
    ASSERT_TRUE(ev.ended) << c.str;
    EXPECT_EQ(ev.ended->ending, c.ending) << c.str;
    EXPECT_EQ(ev.ended->level, c.level) << c.str;
    EXPECT_EQ(ev.ended->daysUsed, numbers::kStartDays);
  }
}

TEST_F(RunEndTest, ARecordRunIsNamedWhenItsOkGoesThrough) {
  Start();
  s.tmy.hiscore = 0;
  s.tmy.days = 340;
  game.Timer2Timer();  // the score of this refresh is the one the death step compares
  ASSERT_GT(s.score, 0);
  TickToDeath();
  RunEvents ev = Look();
  ASSERT_TRUE(ev.ended);
  EXPECT_TRUE(ev.ended->record) << "the new-record box is up";
  EXPECT_FALSE(ev.recordName);

  w.entryText = "";
  game.Button2Click();  // an empty name is refused: the box stays
  EXPECT_FALSE(Look().recordName);
  w.entryText = sj("ゆうしゃ");
  game.Button2Click();
  ev = Look();
  ASSERT_TRUE(ev.recordName);
  EXPECT_EQ(*ev.recordName, sj("ゆうしゃ"));
  EXPECT_EQ(s.tmy.hiscore, s.score);
  EXPECT_FALSE(Look().recordName) << "named once";
}

TEST_F(RunEndTest, ARestartMidGameBeginsANewRunOnlyWhenItGoesThrough) {
  Start();
  s.tmy.days = 200;
  s.tmy.gold = 30;
  game.Timer2Timer();
  Look();
  w.answers = {Answer::No};
  game.reClick();
  EXPECT_FALSE(Look().started) << "No keeps the game";
  w.answers = {Answer::Yes};
  game.reClick();
  const RunEvents ev = Look();
  EXPECT_TRUE(ev.started);
  EXPECT_FALSE(ev.ended) << "a run given up is no finished run";
  game.Timer2Timer();
  EXPECT_FALSE(Look().started) << "the fresh game's ticks are the same run";
}

}  // namespace
}  // namespace zabel
