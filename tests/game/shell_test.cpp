// The shell rules: the text reveal, the restart and the title animation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "game/Game.h"
#include "game/Reveal.h"
#include "support/FakeClock.h"
#include "support/FakeWindow.h"
#include "support/ScriptedRandom.h"

namespace zabel {
namespace {

using test::FakeClock;
using test::FakeWindow;
using test::ScriptedRandom;

struct RevealCase {
  std::string text;
  std::vector<std::string> steps;
};

// Every step's caption and the waits: the cut is by bytes. Each reveal starts again
// from the empty caption (the step counter is back at 0).
TEST(Reveal, CaptionsOfEveryStepAndTheTimeTaken) {
  const std::string kana = sj("ｱ漢ｲ");  // 1 + 2 + 1 bytes
  const std::vector<RevealCase> cases = {
      {"", {""}},
      {"a", {"", "a"}},
      {"abcd", {"", "ab", "abcd"}},
      {"abcde", {"", "ab", "abcd", "abcde"}},
      {kana, {"", kana.substr(0, 2), kana}},
      {kana + "x", {"", kana.substr(0, 2), kana, kana + "x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text of " + std::to_string(c.text.size()) + " bytes");
    for (int run = 0; run < 2; ++run) {  // the second reveal of a text starts from 0 again
      FakeClock clock;
      std::vector<std::string> shown;
      RevealText(c.text, [&](const std::string& s) { shown.push_back(s); }, clock);
      EXPECT_EQ(shown, c.steps);
      ASSERT_EQ(clock.sleeps.size(), c.steps.size() + 1);
      EXPECT_EQ(clock.sleeps.back(), 400);
      EXPECT_EQ(clock.Total(), 20L * static_cast<long>(c.steps.size()) + 400);
    }
  }
  // The half-width/two-byte mix shows half of the two-byte character at step 2.
  EXPECT_EQ(cases[4].steps[1].size(), 2u);
  EXPECT_NE(cases[4].steps[1], cases[4].text.substr(0, 1));
}

TEST(Reveal, SixtyBytesTakeThirtyOneSteps) {
  FakeClock clock;
  int steps = 0;
  RevealText(std::string(60, 'x'), [&](const std::string&) { ++steps; }, clock);
  EXPECT_EQ(steps, 31);
  EXPECT_EQ(clock.Total(), 31 * 20 + 400);
}

// A hand-edited table line of any length must not hold play: the steps and their
// timing stay as they are up to the bound (far past anything the label can show),
// then the whole text is shown at once and the reveal ends with its pause. A line of
// 100 MB takes the same 513 steps as one of 2 KB.
TEST(Reveal, AHugeTextShowsAtOnceOncePastTheBound) {
  const std::string huge(100u << 20, 'x');
  struct Row {
    size_t length;
    size_t steps;  // captions shown
    long ms;       // time waited
  };
  const Row rows[] = {
      {1024, 513, 513 * 20 + 400},  // the longest text revealed step by step to its end
      {1026, 514, 514 * 20 + 400},  // its last step is the whole text: nothing cut short
      {1027, 514, 513 * 20 + 400},  // the 514th step shows the whole text, without its wait
      {2048, 514, 513 * 20 + 400},
      {huge.size(), 514, 513 * 20 + 400},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("a text of " + std::to_string(r.length) + " bytes");
    const std::string text = huge.substr(0, r.length);
    FakeClock clock;
    size_t shown = 0;
    size_t lastSize = 0;
    size_t longestStep = 0;
    RevealText(text, [&](const std::string& s) {
      ++shown;
      if (s.size() < text.size()) longestStep = std::max(longestStep, s.size());
      lastSize = s.size();
    }, clock);
    EXPECT_EQ(shown, r.steps);
    EXPECT_EQ(clock.Total(), r.ms);
    EXPECT_EQ(clock.sleeps.back(), 400);
    EXPECT_LE(longestStep, 1024u);
    EXPECT_EQ(lastSize, text.size()) << "the whole text is shown at the end";
  }
}

// A close ends a running reveal at once: the whole text, no more steps, no pause; a
// reveal that starts while the close is pending ends before its first step.
TEST(Reveal, HurryEndsTheRevealAtOnce) {
  const std::string text(60, 'x');
  // 31 waits: all 31 steps are over and the whole text is shown; only the pause is left.
  for (size_t at : {size_t{0}, size_t{1}, size_t{5}, size_t{30}, size_t{31}}) {
    SCOPED_TRACE("hurried after " + std::to_string(at) + " waits");
    FakeClock clock;
    std::vector<std::string> shown;
    RevealText(text, [&](const std::string& s) { shown.push_back(s); }, clock,
               [&] { return clock.sleeps.size() >= at; });
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), text);
    EXPECT_EQ(shown.size(), std::min<size_t>(at + 1, 31));
    EXPECT_EQ(clock.sleeps, std::vector<int>(at, 20)) << "no step after the hurry, and no pause";
  }
}

// The message speed changes only the waits after the steps: every speed shows the
// same captions in the same order and ends with the same pause; ×2 and ×4 take a half
// and a quarter of each step's wait, speed 0 none (the whole text at once, then the
// pause). The hurry still ends a fast reveal at once.
TEST(Reveal, MessageSpeedChangesOnlyTheStepsWaits) {
  const std::string text = sj("敵が現れた!!\r敵の攻撃!!\r3ダメージ受けた！") + "x";
  FakeClock today;
  std::vector<std::string> todaysSteps;
  RevealText(text, [&](const std::string& s) { todaysSteps.push_back(s); }, today);
  const size_t steps = todaysSteps.size();
  ASSERT_EQ(steps, (text.size() + 1) / 2 + 1);
  const struct {
    int speed;
    int stepMs;
  } rows[] = {{1, 20}, {2, 10}, {4, 5}, {0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE("speed " + std::to_string(r.speed));
    EXPECT_EQ(RevealStepMs(r.speed), r.stepMs);
    FakeClock clock;
    std::vector<std::string> shown;
    RevealText(text, [&](const std::string& s) { shown.push_back(s); }, clock, {}, RevealStepMs(r.speed));
    EXPECT_EQ(shown, todaysSteps);
    std::vector<int> waits(r.stepMs > 0 ? steps : 0, r.stepMs);
    waits.push_back(400);
    EXPECT_EQ(clock.sleeps, waits);
    EXPECT_EQ(clock.Total() - 400, (today.Total() - 400) * r.stepMs / 20);
  }
  FakeClock clock;
  std::vector<std::string> shown;
  RevealText(text, [&](const std::string& s) { shown.push_back(s); }, clock,
             [&] { return clock.sleeps.size() >= 3; }, RevealStepMs(4));
  EXPECT_EQ(shown.back(), text);
  EXPECT_EQ(clock.sleeps, std::vector<int>(3, 5)) << "no step after the hurry, and no pause";
}

class ShellTest : public ::testing::Test {
 protected:
  GameState s;
  FakeWindow w;
  ScriptedRandom rnd;
  Game game{s, w, rnd, "/nonexistent-game-dir"};
  ShellTest() { rnd.skip = {10}; }  // the restart's refresh draws the score's Random(10)
};

TEST_F(ShellTest, FirstRestartAsksNothingAndSetsEveryRestartValue) {
  s.tmy.name = "someone";
  s.tmy.hiscore = 777;
  s.tmy.res1 = 5;
  s.tmy.res2 = -6;
  s.tmy.fuwa_cnt = 3;
  s.tmy.hero_f = 1;
  s.tmy.gold = 99;
  s.tmy.lv = 7;
  s.tmy.expv = 12;
  s.tmy.st_str = s.tmy.st_int = s.tmy.st_vit = s.tmy.st_adx = s.tmy.item = 4;
  s.tmy.hp = s.tmy.maxhp = s.tmy.mp = s.tmy.maxmp = 50;
  s.tmy.mapno = s.tmy.reaitem = s.tmy.nakama = 8;
  s.score = 1234;
  s.lv3_f = 6;
  s.stage_names.at(1) = "first";

  game.reClick();

  EXPECT_TRUE(w.Lines("Ask").empty());
  ASSERT_GE(w.log.size(), 3u);
  EXPECT_EQ(w.log[0], "PlayWave 1.wav");
  EXPECT_TRUE(w.stretch);
  EXPECT_FALSE(w.timers[Timer::Timer3]);
  EXPECT_TRUE(w.timers[Timer::Timer2]);
  EXPECT_EQ(w.picture, "start.bmp");
  EXPECT_EQ(w.messageColour, colour::white);
  for (Ctl c : {Ctl::bouken_b, Ctl::magic_b, Ctl::tokkun_b, Ctl::shop_b}) EXPECT_TRUE(w.enabled[c]) << CtlName(c);
  EXPECT_FALSE(w.visible[Ctl::tokkun_b]) << "restart does not show the training button";

  PlayerRecord expected = s.tmy;
  expected.lv = 1;
  expected.expv = 0;
  expected.st_str = expected.st_int = expected.st_vit = expected.st_adx = expected.item = 0;
  expected.hp = expected.maxhp = expected.maxmp = expected.mp = 10;
  expected.mapno = expected.gold = expected.reaitem = expected.nakama = 0;
  expected.days = 365;
  EXPECT_EQ(s.tmy.name, "someone");
  EXPECT_EQ(s.tmy.hiscore, 777);
  EXPECT_EQ(s.tmy.res1, 5);
  EXPECT_EQ(s.tmy.res2, -6);
  EXPECT_EQ(s.tmy.fuwa_cnt, 3);
  EXPECT_EQ(s.lv3_f, 0);
  EXPECT_EQ(s.stage_names[1], "first");
  // The refresh at the end may clamp or score, but the restart values are these.
  EXPECT_EQ(s.tmy.lv, expected.lv);
  EXPECT_EQ(s.tmy.days, 365);
  EXPECT_EQ(s.tmy.gold, 0);
  EXPECT_EQ(s.tmy.maxhp, 10);
}

TEST_F(ShellTest, LaterRestartsAskAndOnlyNoKeepsTheGame) {
  rnd.fallback = nullptr;
  struct Row {
    Answer answer;
    bool restarts;
  };
  for (Row row : {Row{Answer::No, false}, Row{Answer::Yes, true}, Row{Answer::Closed, true}}) {
    s.played = true;  // a game has been started before
    w.visible[Ctl::tokkun_b] = true;
    w.enabled[Ctl::tokkun_b] = false;
    s.tmy.gold = 55;
    s.tmy.days = 100;
    w.Clear();
    w.answers = {row.answer};
    game.reClick();
    ASSERT_EQ(w.Lines("Ask").size(), 1u);
    EXPECT_EQ(w.log[0], "PlayWave 1.wav");
    if (row.restarts) {
      EXPECT_EQ(s.tmy.gold, 0);
      EXPECT_EQ(s.tmy.days, 365);
      EXPECT_TRUE(w.visible[Ctl::tokkun_b]) << "a visible training button stays visible";
      EXPECT_TRUE(w.enabled[Ctl::tokkun_b]);
    } else {
      EXPECT_EQ(w.log.size(), 2u) << "No plays the sound and changes nothing else";
      EXPECT_EQ(s.tmy.gold, 55);
      EXPECT_EQ(s.tmy.days, 100);
    }
  }
}

TEST_F(ShellTest, RestartStopsWhereTheStartPictureFails) {
  w.badPictures = {"start.bmp"};
  EXPECT_THROW(game.reClick(), PictureError);
  EXPECT_TRUE(w.timers[Timer::Timer2]) << "the refresh timer is already on";
  EXPECT_EQ(s.tmy.days, 365);
}

TEST_F(ShellTest, TitleAnimationPaintsBlackFirstThenThePicture) {
  rnd.Push(3, 2);
  rnd.Push(3, 0);
  for (int i = 0; i < 4; ++i) game.Timer3Timer();
  EXPECT_EQ(w.log, (std::vector<std::string>{"PaintBlack", "PaintTitle 2", "PaintBlack", "PaintTitle 0"}));
  EXPECT_EQ(s.flick, 0);
}

// Start-up runs LoadData, places the box, loads the title; a failure ends it there.
TEST(StartUp, StopsAtTheStepThatFails) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("zabel-startup-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(ZABEL_TEST_DATA) / "dat", dir / "dat", fs::copy_options::recursive);
  {
    GameState s;
    FakeWindow w;
    ScriptedRandom rnd;
    Game game{s, w, rnd, dir};
    w.badPictures = {"title.bmp"};
    EXPECT_THROW(game.FormCreate(), PictureError);
    EXPECT_EQ(w.log, (std::vector<std::string>{"PlaceEntryBox", "LoadTitlePicture title.bmp"}));
    EXPECT_FALSE(s.stage_names[1].empty()) << "the tables were loaded first";
  }
  {
    GameState s;
    FakeWindow w;
    ScriptedRandom rnd;
    Game game{s, w, rnd, dir / "missing"};
    try {
      game.FormCreate();
      ADD_FAILURE() << "start-up without dat/ must fail";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), 103);
    }
    EXPECT_TRUE(w.log.empty()) << "nothing after LoadData runs";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zabel
