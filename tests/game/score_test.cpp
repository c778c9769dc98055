// The score: each term of the weight table, the wrapping sum, the floor at 0, the cap
// after the labels, the gauge that lags one refresh, the grouped number texts and the
// TIPS box.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "game/Numbers.h"
#include "support/RuleFixture.h"

namespace zabel {
namespace {

using test::RuleTest;

TEST(GroupedNumberText, GroupsByManAndOkuKeepingTheLowerZeros) {
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "0"},
      {7, "7"},
      {9999, "9999"},
      {10000, "1万0000"},
      {100000, "10万0000"},
      {123456, "12万3456"},
      {999999, "99万9999"},
      {99999999, "9999万9999"},
      {100000000, "1億0000万0000"},
      {123456789, "1億2345万6789"},
      {1000000001, "10億0000万0001"},
      {INT32_MAX, "21億4748万3647"},
      // Negative numbers: the groups are cut from texts that carry the minus sign, so
      // it survives only where the cut keeps it.
      {-1, "-1"},
      {-999, "-999"},
      {-1234, "1234"},
      {-9999, "9999"},
      {-10000, "-1万0000"},
      {-123456, "-12万3456"},
      {-123456789, "-1億2345万6789"},
      {INT32_MIN, "-21億4748万3648"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(ToUtf8(GroupedNumberText(n)), text) << n;
}

class ScoreTest : public RuleTest {};

// Every row of the weight table, one at a time, on top of 1000 gold (5000 points)
// so that the negative terms show too.
TEST_F(ScoreTest, EachTermCountsWithItsWeight) {
  struct Row {
    const char* term;
    std::function<void(GameState&)> change;
    int32_t points;
  };
  const std::vector<Row> rows = {
      {"nothing", [](GameState&) {}, 0},
      {"a day spent", [](GameState& g) { g.tmy.days = 364; }, 10},
      {"days below 0", [](GameState& g) { g.tmy.days = -5; }, 3700},
      {"a companion", [](GameState& g) { g.tmy.nakama = 1; }, 400},
      {"hp below 10", [](GameState& g) { g.tmy.hp = 5; }, -50},
      {"mp below 10", [](GameState& g) { g.tmy.mp = 5; }, -50},
      {"level 3", [](GameState& g) { g.tmy.lv = 3; }, 2000},
      {"level 2 tripled", [](GameState& g) { g.tmy.lv = 2; g.lv3_f = 1; }, 5000},
      {"maxhp 20", [](GameState& g) { g.tmy.maxhp = 20; }, 100},
      {"maxmp 20: nine a point", [](GameState& g) { g.tmy.maxmp = 20; }, 90},
      {"hp and maxhp 20", [](GameState& g) { g.tmy.maxhp = g.tmy.hp = 20; }, 200},
      {"STR", [](GameState& g) { g.tmy.st_str = 1; }, 100},
      {"VIT", [](GameState& g) { g.tmy.st_vit = 1; }, 90},
      {"INT", [](GameState& g) { g.tmy.st_int = 1; }, 120},
      {"ADX", [](GameState& g) { g.tmy.st_adx = 1; }, 150},
      {"an item", [](GameState& g) { g.tmy.item = 1; }, 15},
      {"a rare item", [](GameState& g) { g.tmy.reaitem = 1; }, 500},
      {"a gold piece", [](GameState& g) { g.tmy.gold = 1001; }, 5},
      {"a map", [](GameState& g) { g.tmy.mapno = 1; }, 300},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.term);
    test::FreshHero(s);
    s.tmy.gold = 1000;
    row.change(s);
    game.RefreshStatus();
    EXPECT_EQ(s.score, 5000 + row.points);
  }
}

TEST_F(ScoreTest, AFreshDrawOnEveryRefresh) {
  rnd.skip.clear();
  for (int32_t draw : {0, 9, 4}) rnd.Push(10, draw);
  std::vector<int32_t> scores;
  for (int i = 0; i < 3; ++i) {
    game.RefreshStatus();
    scores.push_back(s.score);
  }
  EXPECT_EQ(scores, (std::vector<int32_t>{0, 9, 4})) << "a fresh game scores only the draw";
  EXPECT_EQ(Shown(Ctl::score_l), "POINT:4点");
}

// The sum wraps at 32 bits before the floor and the cap look at it.
TEST_F(ScoreTest, TheSumWrapsThenNegativeGivesZero) {
  struct Row {
    const char* what;
    std::function<void(GameState&)> change;
    int32_t score;
    const char* label;
  };
  const std::vector<Row> rows = {
      {"far too many days left", [](GameState& g) { g.tmy.days = 10000; }, 0, "POINT:0点"},
      // 8589935 * 500 = 2^32 + 204: a wrapped product, not a capped one.
      {"a rare-item term past 2^32", [](GameState& g) { g.tmy.reaitem = 8589935; }, 204, "POINT:204点"},
      // 429496730 * 5 wraps below 0.
      {"a gold term past 2^31", [](GameState& g) { g.tmy.gold = 429496730; }, 0, "POINT:0点"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    test::FreshHero(s);
    row.change(s);
    game.RefreshStatus();
    EXPECT_EQ(s.score, row.score);
    EXPECT_EQ(Shown(Ctl::score_l), row.label);
  }
}

TEST_F(ScoreTest, TheLabelShowsTheFullSumAndTheStoreIsCapped) {
  rnd.skip.clear();
  rnd.Push(10, 2);
  rnd.Push(10, 2);
  s.tmy.gold = 246913;  // 1234565 points
  game.RefreshStatus();
  EXPECT_EQ(Shown(Ctl::score_l), "POINT:123万4567点");
  EXPECT_EQ(s.score, 999999);
  game.RefreshStatus();  // the first refresh past 9999 holds the bar at 9999
  const auto& g = w.gauges[Ctl::score_ll];
  EXPECT_EQ(g.max, 30000);
  EXPECT_EQ(g.progress, 30000) << "the bar is full";
}

// Progress first, then the range: the bar stands at 9999 of 30000 on the refresh
// that first passes 9999 and reaches its length on the next one.
TEST_F(ScoreTest, TheGaugeLagsOneRefreshWhenItFirstPassesTheBlueRange) {
  rnd.skip.clear();
  s.tmy.gold = 1999;  // 9995 points
  struct Step {
    int32_t draw;
    int32_t max, progress;
    uint32_t bar, back;
  };
  const std::vector<Step> steps = {
      {4, 9999, 9999, 0xFF0000, 0xF2A400},    // 9999: blue
      {5, 30000, 9999, 0x0000FF, 0x8080FF},   // 10000: red, bar held at the old range
      {5, 30000, 10000, 0x0000FF, 0x8080FF},  // the next refresh shows its length
      {0, 9999, 9995, 0xFF0000, 0xF2A400},    // back under: blue again
  };
  for (const Step& st : steps) rnd.Push(10, st.draw);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("refresh " + std::to_string(i + 1));
    game.RefreshStatus();
    const auto& g = w.gauges[Ctl::score_ll];
    EXPECT_EQ(g.max, steps[i].max);
    EXPECT_EQ(g.progress, steps[i].progress);
    EXPECT_EQ(g.bar, steps[i].bar);
    EXPECT_EQ(g.back, steps[i].back);
  }
  EXPECT_EQ(w.Lines("GaugeProgress score_ll").size(), 4u);
}

TEST_F(ScoreTest, TheHighScoreLabel) {
  s.tmy.name = sj("ゆうしゃ");
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "(HI:0点,▽ゆうしゃさん)"},
      {123456789, "(HI:1億2345万6789点,▽ゆうしゃさん)"},
      {20000, "(HI:2万0000点,▽ゆうしゃさん)"},
  };
  for (const auto& [hiscore, label] : cases) {
    s.tmy.hiscore = hiscore;
    game.RefreshStatus();
    EXPECT_EQ(Shown(Ctl::hi_l), label);
    EXPECT_EQ(w.captions[Ctl::hi_l], sj(label)) << "byte for byte";
  }
}

TEST_F(ScoreTest, TipsPlaysItsSoundAndShowsTheHelp) {
  game.Button3Click();
  EXPECT_EQ(w.log, (std::vector<std::string>{
                       "PlayWave 1.wav",
                       "Message ●得点計算\r\rLV:1000\rﾚｱItem:500\r仲間:400\rMAP:300\rSTR,INT,VIT,ADX:100\rItem:15\r"
                       "経過時間,HP,MP,最大HP,最大MP:10\rGOLD:5"}));
}

}  // namespace
}  // namespace zabel

namespace zabel {
namespace {

// The run's draws come from the run's generator, what the clock paces from the clock's:
// a title frame and a living refresh draw only from the clock's, so that the number
// of ticks never moves a draw of the run; the refresh that ends the run draws the
// revival and the written score's term from the run's, and nothing from the clock's.
TEST(TwoGenerators, TheClockPacedDrawsNeverTouchTheRunsGenerator) {
  GameState s;
  test::FakeWindow w;
  test::ScriptedRandom run, clock;
  Game game{s, w, run, clock, "/nonexistent-game-dir"};
  test::FreshHero(s);
  s.tmy.st_str = 2;  // 200 points

  s.flick = 1;
  clock.Push(3, 2);
  game.Timer3Timer();
  EXPECT_EQ(w.log.back(), "PaintTitle 2");

  clock.Push(10, 7);
  game.RefreshStatus();
  EXPECT_EQ(s.score, 207) << "the label's flicker";
  EXPECT_EQ(ToUtf8(w.captions[Ctl::score_l]), "POINT:207点");

  s.tmy.hiscore = 204;
  s.tmy.hp = 0;
  run.Push(numbers::kRevivalOneIn, 1);  // no revival
  run.Push(10, 3);                      // the run's end fixes the term
  game.RefreshStatus();
  EXPECT_TRUE(run.script.empty() && clock.script.empty());
  // Judged on 200 + 3, not on the 207 the label showed.
  EXPECT_FALSE(w.visible[Ctl::entry_box]);
  EXPECT_EQ(s.score, 103) << "the written score: this refresh's terms (HP 0 counts -100) and the run's term";
  EXPECT_EQ(ToUtf8(s.score_text), "POINT:103点");
}

}  // namespace
}  // namespace zabel
