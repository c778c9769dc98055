// The status refresh: the panel shows the numbers as they stand before the clamps;
// level-up, death with revival, game over, the final battle, the caps and the title
// flags fire on every refresh on which their condition holds.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "support/RuleFixture.h"
#include "records/FileError.h"

namespace zabel {
namespace {

// Drives the status refresh through a fake window and scripted random draws. The tests set up a
// hero in the game state, queue the draws they expect as range and result, call RefreshStatus,
// then read back the hero, the captions and the window's ordered log. State carries over between
// refreshes, so a step that fires late in one refresh, such as the final battle, is seen by the
// death check of the next. The checks fix this order: panel, level-up, death or revival, score,
// battle. Many of them read the log by position, so an extra window call in the refresh moves what
// they compare.
const std::string kDied = "あなたは死んだ!!\rGAMEOVER";
const std::string kDots = "・・・・・・・・・・・・・・・・・・・・・・・・";
const std::string kRevived = "・・・・・なんとアナタは聖ペテロの力によって復活した!!";
const std::string kLost = "時は来た・・・・\r歳後のボス・イレイサーとの戦い!!\rあなたは負けた!!";
const std::string kWon =
    "時は来た・・・・\r歳後のボス・イレイサーとの戦い!!\rあなたは勝利した!!\rレベルが急上昇した!!\rあなたは寿命で死んだ";

class RefreshTest : public test::RuleTest {
 protected:
  // True only when the timer and all four buttons are off at once. A test that expects true should
  // switch them on first, as the death test does, or the result could come from the starting state
  // instead of the refresh.
  bool GameOver() {
    return !w.timers[Timer::Timer2] && !w.enabled[Ctl::bouken_b] && !w.enabled[Ctl::magic_b] &&
           !w.enabled[Ctl::tokkun_b] && !w.enabled[Ctl::shop_b];
  }
};

TEST_F(RefreshTest, ThePanelPiecesByteForByte) {
  PlayerRecord& t = s.tmy;
  t.lv = 4;
  // The shown level is 4 * 3 = 12, while the stored level stays 4.
  s.lv3_f = 2;  // shown at level 12
  t.expv = 7;
  t.hp = 8;
  t.maxhp = 11;
  t.mp = 3;
  t.maxmp = 12;
  t.st_str = 1;
  t.st_int = 2;
  t.st_vit = 3;
  t.st_adx = 4;
  t.gold = -5;
  t.item = 6;
  t.reaitem = 7;
  t.nakama = 8;
  t.days = 200;
  // Names are looked up one above the map number, so map 0 shows entry 1.
  s.stage_names.at(1) = sj("はじまり");
  game.RefreshStatus();
  EXPECT_EQ(w.captions[Ctl::state_l],
            sj("ﾕｱ･ｽﾃｰﾀｽ\rLV:12 exp:7/30\rHP:8/11\rMP:3/12\rSTR:1\rINT:2\rVIT:3\rADX:4\r\rGOLD:-5G\r"
               "ITEM:6 レアITEM:7\r仲間:8人"));
  EXPECT_EQ(w.captions[Ctl::stage_l], sj("MAP【はじまりのほこら】"));
  EXPECT_EQ(w.captions[Ctl::time_l], sj("死ぬまで後:200日"));
  EXPECT_EQ(t.lv, 4) << "only the shown level is tripled";
  // The gauges get their ranges first, then their progress.
  EXPECT_EQ(w.Lines("Gauge").size(), 7u);
  // Skips the two entries logged before the gauges and takes the next four. The order matters
  // because progress is held to the range in force when it is set: a new HP above the old maximum
  // would be cut short if its range came second.
  const std::vector<std::string> gauges(w.log.begin() + 2, w.log.begin() + 6);
  EXPECT_EQ(gauges, (std::vector<std::string>{"GaugeMax hp_l 11", "GaugeMax mp_l 12", "GaugeProgress hp_l 8",
                                              "GaugeProgress mp_l 3"}));
}

TEST_F(RefreshTest, AfterTheRestartThePanelShowsAFreshHero) {
  s.stage_names.at(1) = sj("はじまり");
  game.RefreshStatus();
  EXPECT_EQ(Shown(Ctl::state_l),
            "ﾕｱ･ｽﾃｰﾀｽ\rLV:1 exp:0/30\rHP:10/10\rMP:10/10\rSTR:0\rINT:0\rVIT:0\rADX:0\r\rGOLD:0G\rITEM:0 レアITEM:0\r仲間:0人");
  EXPECT_EQ(Shown(Ctl::time_l), "死ぬまで後:365日");
  EXPECT_EQ(Shown(Ctl::stage_l), "MAP【はじまりのほこら】");
}

TEST_F(RefreshTest, TheMapLabelForEveryMapNumber) {
  // Fills entries 1 to 256, which serve map numbers 0 to 255. Any number outside that gives an
  // empty name between the fixed parts of the label, including INT32_MAX, where adding 1 would
  // overflow.
  for (int k = 1; k <= 256; ++k) s.stage_names.at(k) = "m" + std::to_string(k);
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "MAP【m1のほこら】"},     {254, "MAP【m255のほこら】"}, {255, "MAP【m256のほこら】"},
      {256, "MAP【のほこら】"},     {INT32_MAX, "MAP【のほこら】"},  {-1, "MAP【のほこら】"},
      {INT32_MIN, "MAP【のほこら】"},
  };
  for (const auto& [mapno, label] : cases) {
    s.tmy.mapno = mapno;
    game.RefreshStatus();
    EXPECT_EQ(Shown(Ctl::stage_l), label) << mapno;
  }
}

TEST_F(RefreshTest, TheDaysLabelKeepsTheMinusSign) {
  s.tmy.days = -4;
  // Days at or below 0 also start the final battle in this same refresh, and STR 10 makes it a
  // win. The label is written earlier and the battle leaves the days alone, so the caption still
  // shows -4.
  s.tmy.st_str = 10;
  game.RefreshStatus();
  EXPECT_EQ(Shown(Ctl::time_l), "死ぬまで後:-4日");
}

// The texts show the values as they were; the clamps come after them.
TEST_F(RefreshTest, TheTextsShowTheValuesBeforeTheClamps) {
  struct Row {
    const char* what;
    std::function<void(PlayerRecord&)> change;
    const char* shownPiece;
    std::function<int32_t(const PlayerRecord&)> field;
    int32_t after;
  };
  // Each row pairs the text shown with the value stored afterwards. HP is cut to its maximum, MP
  // is held from 0 to its maximum, items stop at 0, and gold may stay negative. The space after
  // "ITEM:-2" pins the end of the number.
  const std::vector<Row> rows = {
      {"hp above maxhp", [](PlayerRecord& t) { t.hp = 12; }, "HP:12/10", [](const PlayerRecord& t) { return t.hp; }, 10},
      {"mp above maxmp", [](PlayerRecord& t) { t.mp = 15; }, "MP:15/10", [](const PlayerRecord& t) { return t.mp; }, 10},
      {"mp below 0", [](PlayerRecord& t) { t.mp = -3; }, "MP:-3/10", [](const PlayerRecord& t) { return t.mp; }, 0},
      {"item below 0", [](PlayerRecord& t) { t.item = -2; }, "ITEM:-2 ", [](const PlayerRecord& t) { return t.item; }, 0},
      {"gold below 0 stays", [](PlayerRecord& t) { t.gold = -7; }, "GOLD:-7G", [](const PlayerRecord& t) { return t.gold; }, -7},
      {"mp at maxmp stays", [](PlayerRecord& t) { t.mp = 10; }, "MP:10/10", [](const PlayerRecord& t) { return t.mp; }, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new hero for each row keeps one row's change from showing up in the next.
    test::FreshHero(s);
    row.change(s.tmy);
    game.RefreshStatus();
    EXPECT_NE(Shown(Ctl::state_l).find(row.shownPiece), std::string::npos) << Shown(Ctl::state_l);
    EXPECT_EQ(row.field(s.tmy), row.after);
  }
  // The HP gauge gets 12 and shows it clamped to its range.
  test::FreshHero(s);
  s.tmy.hp = 12;
  game.RefreshStatus();
  EXPECT_EQ(w.gauges[Ctl::hp_l].progress, 10);
  game.RefreshStatus();
  EXPECT_NE(Shown(Ctl::state_l).find("HP:10/10"), std::string::npos) << "the next refresh shows the clamp";
}

TEST_F(RefreshTest, OneLevelUpARefreshWithItsMessageAndGain) {
  const std::string head = "なんとレベルアップした!!\r最大Hpと最大Mpが1ずつあがった!";
  struct Row {
    int32_t draw;
    std::string message;
    int32_t str, vit, adx, in;
  };
  const std::vector<Row> rows = {
      {0, head, 0, 0, 0, 0},
      {1, head + "\r攻撃力が1上がった!!", 1, 0, 0, 0},
      {2, head + "\r防御力が1上がった!!", 0, 1, 0, 0},
      {3, head + "\r素早さが1上がった!!", 0, 0, 1, 0},
      {4, head + "\r魔力が1上がった!!", 0, 0, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("draw " + std::to_string(row.draw));
    test::FreshHero(s);
    // Half as much again as the 30 needed: the surplus 15 must vanish, not count towards level 3.
    s.tmy.expv = 45;
    s.tmy.hp = 3;
    s.tmy.mp = 1;
    w.Clear();
    // Starts from red so that the white expected below has to come from the level-up itself.
    w.messageColour = colour::red;
    // The draw from 5 picks the gain: 0 gives none, 1 to 4 raise STR, VIT, ADX and INT in that
    // order.
    rnd.Push(5, row.draw);
    game.RefreshStatus();
    EXPECT_EQ(Texts(), std::vector<std::string>{row.message});
    ASSERT_GE(w.log.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(w.log.begin() + 7, w.log.begin() + 11),
              (std::vector<std::string>{"Colour FFFFFF", "PlayWave lv.wav", "LoadPicture lvup.bmp",
                                        "ShowText " + row.message}));
    EXPECT_EQ(s.tmy.lv, 2);
    EXPECT_EQ(s.tmy.expv, 0) << "experience past 30 is dropped";
    EXPECT_EQ(s.tmy.maxhp, 11);
    EXPECT_EQ(s.tmy.maxmp, 11);
    // Both maxima go from 10 to 11 first and the refill follows, so HP 3 and MP 1 end at the new
    // maximum, not at the old one.
    EXPECT_EQ(s.tmy.hp, 11);
    EXPECT_EQ(s.tmy.mp, 11);
    EXPECT_EQ(s.tmy.st_str, row.str);
    EXPECT_EQ(s.tmy.st_vit, row.vit);
    EXPECT_EQ(s.tmy.st_adx, row.adx);
    EXPECT_EQ(s.tmy.st_int, row.in);
  }
  // 29 experience is not enough; the script would refuse an unexpected draw.
  test::FreshHero(s);
  s.tmy.expv = 29;
  game.RefreshStatus();
  EXPECT_EQ(s.tmy.lv, 1);
  EXPECT_TRUE(rnd.script.empty());
}

TEST_F(RefreshTest, ALevelUpOnTheSameRefreshSavesTheHero) {
  s.tmy.expv = 30;
  // Would be fatal by itself, but the level-up runs before the death check and refills HP to 11.
  s.tmy.hp = -5;
  rnd.Push(5, 0);  // no Random(6): the death step does not fire
  game.RefreshStatus();
  EXPECT_EQ(s.tmy.hp, 11);
  EXPECT_EQ(Texts().size(), 1u);
  EXPECT_FALSE(GameOver());
}

TEST_F(RefreshTest, DeathWithoutRevivalEndsTheGameInOrder) {
  // The lowest and highest draws from 6 that do not revive; only 0 does.
  for (int32_t draw : {1, 5}) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    test::FreshHero(s);
    w.Clear();
    for (Ctl c : {Ctl::bouken_b, Ctl::magic_b, Ctl::tokkun_b, Ctl::shop_b}) w.enabled[c] = true;
    w.timers[Timer::Timer2] = true;
    s.tmy.hp = -3;  // not clamped
    rnd.Push(6, draw);
    game.RefreshStatus();
    EXPECT_EQ(s.tmy.hp, -3);
    const std::vector<std::string> expected = {
        "Colour 0000FF",      "LoadPicture die.bmp", "ShowText " + kDied,
        "PlayWave die.wav",   "Enabled bouken_b 0",  "Timer2 0",
        "Enabled magic_b 0",  "Enabled tokkun_b 0",  "Enabled shop_b 0"};
    ASSERT_GE(w.log.size(), 7u + expected.size());
    // The death entries start right after the seven that the panel writes. The buttons and the
    // timer go off only after the text and the sound.
    EXPECT_EQ(std::vector<std::string>(w.log.begin() + 7, w.log.begin() + 7 + expected.size()), expected);
    EXPECT_TRUE(GameOver());
    EXPECT_FALSE(w.visible[Ctl::entry_box]);
    EXPECT_FALSE(w.Lines("Caption score_l").empty()) << "the score step still runs";
  }
}

// The new-record box compares the high score with the score of the previous
// refresh, strictly. The run's end fixes the score's random term: the previous
// refresh's counted terms with the term the ending refresh draws, which this
// refresh's own score takes as well.
TEST_F(RefreshTest, TheNewRecordBoxNeedsAScoreAboveTheHighScore) {
  struct Row {
    int32_t hiscore, strength, term;  // the previous refresh counts 100 points a strength
    bool box;
  };
  // Compared as 101 against 100, 100 against 100, 100 against 101 and 0 against -1. Only the first
  // and last are strictly greater, so a tie opens no box.
  for (const Row row : {Row{100, 1, 1, true}, Row{100, 1, 0, false}, Row{101, 1, 0, false}, Row{-1, 0, 0, true}}) {
    SCOPED_TRACE(std::to_string(row.hiscore) + " vs " + std::to_string(row.strength * 100 + row.term));
    test::FreshHero(s);
    w.visible[Ctl::entry_box] = false;
    w.enabled[Ctl::re] = true;
    s.tmy.hiscore = row.hiscore;
    s.tmy.st_str = row.strength;
    game.RefreshStatus();  // the previous refresh, its term from the skipped draw (0)
    s.tmy.hp = 0;
    // Worth 300000 * 5 = 1500000 points, which the cap turns into 999999. If the death step
    // compared this refresh's score, the box would open in every row.
    s.tmy.gold = 300000;  // this refresh's own score is far above either
    rnd.Push(6, 2);
    // While 10 is in the skip list, the score's draw bypasses the script. Clearing it makes the
    // ending refresh take its term from the queue, after the revival draw; it is put back below
    // for the next row's first refresh.
    rnd.skip.clear();
    rnd.Push(10, row.term);
    game.RefreshStatus();
    rnd.skip = {10};
    EXPECT_EQ(w.visible[Ctl::entry_box], row.box);
    EXPECT_EQ(w.enabled[Ctl::re], !row.box);
    EXPECT_EQ(s.score, 999999) << "the score is recomputed after the test";
    EXPECT_TRUE(rnd.script.empty()) << "one draw of the term at the run's end";
  }
}

TEST_F(RefreshTest, RevivalRestoresATenthOfMaxHpAndEndsTheRefresh) {
  // Revival gives maxhp / 10 + 1 in integer division: 29 gives 2 + 1 = 3, 30 gives 3 + 1 = 4, and
  // 9 gives 0 + 1 = 1, so the hero never comes back with 0 HP.
  for (const auto& [maxhp, hp] : std::vector<std::pair<int32_t, int32_t>>{{10, 2}, {29, 3}, {30, 4}, {9, 1}}) {
    SCOPED_TRACE("maxhp " + std::to_string(maxhp));
    test::FreshHero(s);
    w.Clear();
    s.tmy.maxhp = maxhp;
    s.tmy.hp = 0;
    // The revival adds one to this counter, giving 100. Since the refresh stops there, the cap to
    // 99 is not reached until the next one.
    s.tmy.angel_cnt = 99;
    s.tmy.st_str = 25;  // would set a flag
    s.tmy.days = 0;     // would fight the final battle
    // A marker value: still finding it afterwards shows that the score step was skipped.
    s.score = 1234;
    rnd.Push(6, 0);
    game.RefreshStatus();
    EXPECT_EQ(s.tmy.hp, hp);
    EXPECT_EQ(Texts(), (std::vector<std::string>{kDied, kDots, kRevived}));
    // Taken from the end of the log, so it also proves that nothing was written after the revival
    // text.
    const std::vector<std::string> tail(w.log.end() - 4, w.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"ShowText " + kDots, "Colour FFFF00", "LoadPicture angel.bmp",
                                              "ShowText " + kRevived}));
    EXPECT_EQ(s.tmy.angel_cnt, 100) << "the cap waits for the next refresh";
    EXPECT_EQ(s.tmy.jiru_f, 0);
    EXPECT_EQ(s.score, 1234);
    EXPECT_TRUE(w.Lines("Caption score_l").empty());
    EXPECT_FALSE(GameOver());
  }
  game.RefreshStatus();  // hp 1 of 9, days 0: the next refresh runs in full
  EXPECT_EQ(s.tmy.angel_cnt, 99);
  EXPECT_EQ(s.tmy.jiru_f, 1);
  EXPECT_EQ(s.tmy.hp, 0) << "and fights the final battle";
}

TEST_F(RefreshTest, TheFinalBattleIsLostBelowStrTenAndWonFromTen) {
  struct Row {
    int32_t str, days;
    std::string message;
    int32_t lv;
  };
  // The limit is STR 10, and a win adds 3 levels (5 to 8) while a loss adds none. Days far below 0
  // fight just as 0 does.
  for (const Row& row : {Row{9, 0, kLost, 5}, Row{10, 0, kWon, 8}, Row{10, -3, kWon, 8}, Row{0, -100, kLost, 5}}) {
    SCOPED_TRACE("STR " + std::to_string(row.str) + " days " + std::to_string(row.days));
    test::FreshHero(s);
    w.Clear();
    s.tmy.lv = 5;
    s.tmy.st_str = row.str;
    s.tmy.days = row.days;
    game.RefreshStatus();
    // The battle's entries close the log, after the score label. The death check has already
    // passed by then, which is why HP 0 does not end the game in this refresh.
    const std::vector<std::string> tail(w.log.end() - 4, w.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"PlayWave boss.wav", "LoadPicture boss2.bmp", "Colour 0000FF",
                                              "ShowText " + row.message}));
    EXPECT_EQ(s.tmy.lv, row.lv);
    EXPECT_EQ(s.tmy.hp, 0);
    EXPECT_EQ(s.tmy.days, row.days);
    EXPECT_FALSE(GameOver()) << "the death step comes on the next refresh";
  }
  test::FreshHero(s);
  s.tmy.days = 1;
  w.Clear();
  game.RefreshStatus();
  EXPECT_TRUE(w.texts.empty()) << "one day left: no battle";
}

// The loop at the end of the days: battle, death and revival, battle again, until a
// death without revival, whose refresh fights once more.
TEST_F(RefreshTest, TheFinalBattleLoopsThroughARevivalUntilTheGameIsOver) {
  s.tmy.days = 0;
  s.tmy.st_str = 10;
  s.tmy.lv = 1;
  game.RefreshStatus();  // battle: hp 0
  rnd.Push(6, 0);
  game.RefreshStatus();  // death, revived: no battle
  EXPECT_EQ(s.tmy.hp, 2);
  game.RefreshStatus();  // battle again
  rnd.Push(6, 4);
  game.RefreshStatus();  // death for good, and the battle once more
  EXPECT_TRUE(GameOver());
  EXPECT_EQ(s.tmy.lv, 10) << "three battles won";
  EXPECT_EQ(Texts(), (std::vector<std::string>{kWon, kDied, kDots, kRevived, kWon, kDied, kWon}));
  EXPECT_EQ(w.picture, "boss2.bmp");
  EXPECT_TRUE(rnd.script.empty());
}

TEST_F(RefreshTest, CountersCapAt99AndFlagsNeedTheirThresholdsExceeded) {
  using Get = std::function<int32_t(const PlayerRecord&)>;
  struct Row {
    const char* what;
    std::function<void(PlayerRecord&)> change;
    Get field;
    int32_t after;
  };
  const Get fuwa = [](const PlayerRecord& t) { return t.fuwa_cnt; };
  const Get enen = [](const PlayerRecord& t) { return t.enen_cnt; };
  const Get angel = [](const PlayerRecord& t) { return t.angel_cnt; };
  const Get jiru = [](const PlayerRecord& t) { return t.jiru_f; };
  const Get mhou = [](const PlayerRecord& t) { return t.mhou_f; };
  const Get neko = [](const PlayerRecord& t) { return t.neko_f; };
  const Get treasure = [](const PlayerRecord& t) { return t.treasure_f; };
  const Get hero = [](const PlayerRecord& t) { return t.hero_f; };
  const Get ougon = [](const PlayerRecord& t) { return t.ougon_f; };
  // Rows come in pairs around each limit. The stats need more than 20, rare items and companions
  // more than 30, gold more than 9999. The counters have an upper cap only, so -4 stays.
  const std::vector<Row> rows = {
      {"fuwa 100", [](PlayerRecord& t) { t.fuwa_cnt = 100; }, fuwa, 99},
      {"fuwa 99", [](PlayerRecord& t) { t.fuwa_cnt = 99; }, fuwa, 99},
      {"enen 5000", [](PlayerRecord& t) { t.enen_cnt = 5000; }, enen, 99},
      {"angel 100", [](PlayerRecord& t) { t.angel_cnt = 100; }, angel, 99},
      {"angel -4", [](PlayerRecord& t) { t.angel_cnt = -4; }, angel, -4},
      {"STR 20", [](PlayerRecord& t) { t.st_str = 20; }, jiru, 0},
      {"STR 21", [](PlayerRecord& t) { t.st_str = 21; }, jiru, 1},
      {"INT 20", [](PlayerRecord& t) { t.st_int = 20; }, mhou, 0},
      {"INT 21", [](PlayerRecord& t) { t.st_int = 21; }, mhou, 1},
      {"ADX 20", [](PlayerRecord& t) { t.st_adx = 20; }, neko, 0},
      {"ADX 21", [](PlayerRecord& t) { t.st_adx = 21; }, neko, 1},
      {"rare items 30", [](PlayerRecord& t) { t.reaitem = 30; }, treasure, 0},
      {"rare items 31", [](PlayerRecord& t) { t.reaitem = 31; }, treasure, 1},
      {"companions 30", [](PlayerRecord& t) { t.nakama = 30; }, hero, 0},
      {"companions 31", [](PlayerRecord& t) { t.nakama = 31; }, hero, 1},
      {"gold 9999", [](PlayerRecord& t) { t.gold = 9999; }, ougon, 0},
      {"gold 10000", [](PlayerRecord& t) { t.gold = 10000; }, ougon, 1},
      {"a flag set before stays", [](PlayerRecord& t) { t.jiru_f = 1; }, jiru, 1},
      {"a flag is set to 1, not added", [](PlayerRecord& t) { t.hero_f = 1; t.nakama = 40; }, hero, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PlayerRecord fresh;
    // Replacing the whole record first makes sure that a flag set by one row cannot satisfy the
    // next.
    s.tmy = fresh;
    test::FreshHero(s);
    row.change(s.tmy);
    game.RefreshStatus();
    EXPECT_EQ(row.field(s.tmy), row.after);
  }
}

// A picture that cannot be loaded does not stop the refresh, and its error box
// comes up once in the run, not on every tick.
TEST_F(RefreshTest, APictureErrorIsReportedOncePerFileAndTheRefreshGoesOn) {
  w.badPictures = {"lvup.bmp", "boss2.bmp"};
  // A picture the refresh does not load itself, so finding it later shows that the failed loads
  // left the display alone.
  w.picture = "teki.bmp";
  for (int i = 0; i < 3; ++i) {
    s.tmy.expv = 30;
    rnd.Push(5, 1);
    EXPECT_NO_THROW(game.RefreshStatus());
  }
  EXPECT_EQ(s.tmy.lv, 4) << "every level-up took place";
  EXPECT_EQ(s.tmy.st_str, 3);
  EXPECT_EQ(w.texts.size(), 3u);
  EXPECT_EQ(w.picture, "teki.bmp") << "the picture shown before stays";
  ASSERT_EQ(w.errors.size(), 1u);
  EXPECT_EQ(w.errors[0], PictureError("/game/cg/lvup.bmp").message());

  s.tmy.days = 0;
  // Raises STR from the 3 gained above to the winning limit, so the level goes from 4 to 7.
  s.tmy.st_str = 10;
  game.RefreshStatus();
  EXPECT_EQ(s.tmy.hp, 0) << "the battle was fought without its picture";
  EXPECT_EQ(s.tmy.lv, 7);
  ASSERT_EQ(w.errors.size(), 2u) << "another file has its own box";
  EXPECT_EQ(w.errors[1], PictureError("/game/cg/boss2.bmp").message());
  EXPECT_EQ(w.log.back().rfind("Error ", 0), 0u) << "the box comes when the refresh is over";
}

// The error box is modal and the refresh timer ticks while it is open: the refresh
// that a tick starts there must find the failing one finished, so one level-up
// stays one level-up.
TEST(RefreshPictureError, ATickInsideTheErrorBoxFindsTheRefreshFinished) {
  // Stands in for a modal box by running a tick before ShowError returns, so a second refresh
  // starts inside the first one's call.
  struct TickingWindow : test::FakeWindow {
    std::function<void()> tick;
    void ShowError(const std::string& message) override {
      FakeWindow::ShowError(message);
      if (tick) tick();
    }
  };
  GameState s;
  test::FreshHero(s);
  TickingWindow w;
  test::ScriptedRandom rnd;
  rnd.skip = {10};
  Game game{s, w, rnd, "/nonexistent-game-dir"};
  // The nested tick cannot recurse further: it finds experience 0, gains no level, loads no
  // picture and so raises no second error.
  w.tick = [&] { game.Timer2Timer(); };
  w.badPictures = {"lvup.bmp"};
  s.tmy.expv = 30;
  // Only one level-up draw is queued. If the nested refresh still saw 30 experience, it would ask
  // for a second draw that the script does not hold.
  rnd.Push(5, 0);
  game.RefreshStatus();
  EXPECT_EQ(s.tmy.lv, 2);
  EXPECT_EQ(s.tmy.expv, 0);
  EXPECT_EQ(w.errors.size(), 1u);
  EXPECT_EQ(w.Lines("Caption state_l").size(), 2u) << "the tick ran its own refresh";
}

}  // namespace
}  // namespace zabel
