// The town actions: magic, training and the shop. A refused action changes nothing
// and runs no refresh; a paid one shows its message, applies its gain and ends with
// a refresh that sees the new numbers.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "support/RuleFixture.h"

namespace zabel {
namespace {

// The tests call the button handlers on game directly, then compare the player record in s.tmy and
// the window's log with what the press should have left behind.
class TownTest : public test::RuleTest {
 protected:
  // What a refused action may do: set the colour and say why.
  void ExpectRefused(const std::string& message, const PlayerRecord& before) {
    // The whole log is compared, not a part of it, so a sound, a picture or a refresh caption
    // would fail here. The caller therefore has to clear the window after its setup and copy the
    // record just before the press.
    EXPECT_EQ(w.log, (std::vector<std::string>{"Colour FFFFFF", "ShowText " + message}));
    EXPECT_EQ(s.tmy, before) << "nothing changes";
  }
};

// 1 MP is the highest refused amount; the next test casts with exactly 2. HP is set low so that a
// heal that slipped through would show in the record.
TEST_F(TownTest, MagicIsRefusedBelowTwoMp) {
  for (int32_t mp : {1, 0, -4}) {
    test::FreshHero(s);
    s.tmy.mp = mp;
    s.tmy.hp = 3;
    w.Clear();
    const PlayerRecord before = s.tmy;
    game.magic_bClick();
    ExpectRefused("MPが足りない！！", before);
  }
}

// The heal is st_int + 2, and the message names that sum before the refresh clamps HP to its
// maximum. With st_int 5 and 9 of 10 HP the message says 7, 9 + 7 gives 16, and the clamp leaves
// 10. With st_int -5 the heal is -3, so 5 HP drop to 2. A cast costs 2 MP and 2 days whatever it
// heals.
TEST_F(TownTest, MagicHealsIntPlusTwoAndNamesTheWholeHeal) {
  struct Row {
    int32_t mp, st_int, hp, maxhp, days;
    const char* message;
    int32_t mpAfter, hpAfter, daysAfter;
  };
  const std::vector<Row> rows = {
      {2, 0, 5, 10, 100, "HPが2回復した!!", 0, 7, 98},
      {10, 5, 9, 10, 100, "HPが7回復した!!", 8, 10, 98},  // the clamp takes 6 back
      {3, -5, 5, 10, 100, "HPが-3回復した!!", 1, 2, 98},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    test::FreshHero(s);
    s.tmy.mp = row.mp;
    s.tmy.st_int = row.st_int;
    s.tmy.hp = row.hp;
    s.tmy.maxhp = row.maxhp;
    s.tmy.days = row.days;
    w.Clear();
    // A known picture is put in place first, so that a load by the magic handler would be noticed.
    w.picture = "teki.bmp";
    game.magic_bClick();
    ASSERT_GE(w.log.size(), 4u);
    // The state_l caption marks the start of the closing refresh, so this prefix proves that the
    // message comes before it. The rest of the log is left open because the refresh goes on
    // writing.
    EXPECT_EQ(std::vector<std::string>(w.log.begin(), w.log.begin() + 4),
              (std::vector<std::string>{"Colour FFFFFF", "PlayWave hp.wav", std::string("ShowText ") + row.message,
                                        "Caption state_l " + Shown(Ctl::state_l)}));
    EXPECT_EQ(s.tmy.mp, row.mpAfter);
    EXPECT_EQ(s.tmy.hp, row.hpAfter);
    EXPECT_EQ(s.tmy.days, row.daysAfter);
    EXPECT_EQ(w.picture, "teki.bmp") << "magic loads no picture";
    EXPECT_TRUE(w.Lines("LoadPicture").empty());
  }
}

// The cast's own 2 days bring the count from 2 to 0, and the refresh that follows finds no days
// left. The battle's text is read with back() because the heal message was shown before it.
TEST_F(TownTest, MagicOnTheLastTwoDaysStartsTheFinalBattle) {
  s.tmy.days = 2;
  game.magic_bClick();
  EXPECT_EQ(s.tmy.days, 0);
  EXPECT_EQ(s.tmy.hp, 0);
  EXPECT_EQ(Texts().back(), "時は来た・・・・\r歳後のボス・イレイサーとの戦い!!\rあなたは負けた!!");
}

// 19 gold is one short of the price. The button is shown beforehand because a paid training hides
// it, and a refused one must leave it alone.
TEST_F(TownTest, TrainingIsRefusedBelowTwentyGoldAndTheButtonStays) {
  w.visible[Ctl::tokkun_b] = true;
  s.tmy.gold = 19;
  w.Clear();
  const PlayerRecord before = s.tmy;
  game.tokkun_bClick();
  ExpectRefused("お金が足りない!!", before);
  EXPECT_TRUE(w.visible[Ctl::tokkun_b]);
}

// Draws 0 to 3 raise one value each, 4 to 9 give 1 experience, 10 to 12 give nothing and 13 gives
// 3 experience. The position in rows is the draw itself, so the order of the rows matters.
TEST_F(TownTest, TrainingDrawsOneOfFourteenOutcomesAndHidesTheButton) {
  using Change = std::function<void(PlayerRecord&)>;
  // Raising a maximum leaves the current HP or MP as it is; the comparison of the whole record
  // would catch a refill.
  const Change maxhp = [](PlayerRecord& t) { t.maxhp += 1; };
  const Change maxmp = [](PlayerRecord& t) { t.maxmp += 1; };
  const Change str = [](PlayerRecord& t) { t.st_str += 1; };
  const Change in = [](PlayerRecord& t) { t.st_int += 1; };
  const Change exp1 = [](PlayerRecord& t) { t.expv += 1; };
  const Change none = [](PlayerRecord&) {};
  const Change exp3 = [](PlayerRecord& t) { t.expv += 3; };
  const std::string head = "１週間、特訓した!!\r";
  const std::vector<std::pair<std::string, Change>> rows = {
      {"最大HPが1増えた!!", maxhp}, {"最大MPが1増えた!!", maxmp}, {"攻撃力が1増えた!!", str},
      {"魔力が1増えた!!", in},      {"経験値が1増えた", exp1},    {"経験値が1増えた", exp1},
      {"経験値が1増えた", exp1},    {"経験値が1増えた", exp1},    {"経験値が1増えた", exp1},
      {"経験値が1増えた", exp1},    {"強くなったような気がする", none}, {"強くなったような気がする", none},
      {"強くなったような気がする", none}, {"経験値が3増えた", exp3},
  };
  ASSERT_EQ(rows.size(), 14u);
  for (int32_t draw = 0; draw < 14; ++draw) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    test::FreshHero(s);
    s.tmy.gold = 25;
    s.tmy.days = 100;
    w.visible[Ctl::tokkun_b] = true;
    w.Clear();
    PlayerRecord expected = s.tmy;
    // Training costs 20 gold and 7 days: 25 becomes 5 and 100 becomes 93, even for the draws that
    // bring no gain.
    expected.gold = 5;
    expected.days = 93;
    rows[static_cast<size_t>(draw)].second(expected);
    rnd.Push(14, draw);
    game.tokkun_bClick();
    EXPECT_EQ(s.tmy, expected);
    // Exactly one text is expected, so the closing refresh must add no message of its own.
    EXPECT_EQ(Texts(), std::vector<std::string>{head + rows[static_cast<size_t>(draw)].first});
    ASSERT_GE(w.log.size(), 6u);
    // The button has to be hidden before the refresh starts, which is why its entry stands ahead
    // of the state_l caption.
    EXPECT_EQ(std::vector<std::string>(w.log.begin(), w.log.begin() + 6),
              (std::vector<std::string>{"Colour FFFFFF", "PlayWave sorin.wav", "LoadPicture tokkun.bmp",
                                        "ShowText " + head + rows[static_cast<size_t>(draw)].first,
                                        "Visible tokkun_b 0", "Caption state_l " + Shown(Ctl::state_l)}));
    EXPECT_FALSE(w.visible[Ctl::tokkun_b]) << "the shopping button is in reach again";
  }
}

// Exactly 20 gold is enough. Draw 13 adds 3 to 27 experience, and the closing refresh turns the 30
// into a level and leaves 0. The draws are queued in the order they are used: the training
// outcome, then the level-up.
TEST_F(TownTest, TrainingWithTwentyGoldAndThreeToThirtyLevelsUp) {
  s.tmy.gold = 20;
  s.tmy.expv = 27;
  rnd.Push(14, 13);
  rnd.Push(5, 0);
  game.tokkun_bClick();
  EXPECT_EQ(s.tmy.gold, 0);
  EXPECT_EQ(s.tmy.lv, 2);
  EXPECT_EQ(s.tmy.expv, 0);
}

// 9 gold is the highest refused amount, and 10 is the first row of the goods below. A negative
// purse is refused in the same way.
TEST_F(TownTest, ShopIsRefusedBelowTenGold) {
  for (int32_t gold : {9, 0, -50}) {
    test::FreshHero(s);
    s.tmy.gold = gold;
    w.Clear();
    const PlayerRecord before = s.tmy;
    game.shop_bClick();
    ExpectRefused("お金が足りない!!", before);
  }
}

// Both bounds of every row of the goods, and nothing from 10000 gold on. The hero
// starts at 5 of 10 HP and MP with 100 days, so the closing refresh changes only
// what a purchase brings about.
TEST_F(TownTest, EveryBoundaryOfTheGoods) {
  using Change = std::function<void(PlayerRecord&)>;
  const Change hp1 = [](PlayerRecord& t) { t.hp += 1; };
  const Change mp1 = [](PlayerRecord& t) { t.mp += 1; };
  const Change adx = [](PlayerRecord& t) { t.st_adx += 1; };
  const Change vit = [](PlayerRecord& t) { t.st_vit += 1; };
  const Change str = [](PlayerRecord& t) { t.st_str += 1; };
  const Change in = [](PlayerRecord& t) { t.st_int += 1; };
  const Change fullHp = [](PlayerRecord& t) { t.hp = t.maxhp; };
  const Change exp5 = [](PlayerRecord& t) { t.expv += 5; };
  const Change fullMp = [](PlayerRecord& t) { t.mp = t.maxmp; };
  const Change maxhp = [](PlayerRecord& t) { t.maxhp += 1; };
  const Change maxmp = [](PlayerRecord& t) { t.maxmp += 1; };
  const Change days30 = [](PlayerRecord& t) { t.days += 30; };
  const Change map = [](PlayerRecord& t) { t.mapno += 1; };
  // 30 experience: the closing refresh levels the hero up (draw 0).
  const Change exp30 = [](PlayerRecord& t) {
    // The experience is not mentioned because the level-up uses up the 30 just gained. HP and MP
    // are filled after the maxima have grown, so the order of these lines matters.
    t.lv += 1;
    t.maxhp += 1;
    t.maxmp += 1;
    t.hp = t.maxhp;
    t.mp = t.maxmp;
  };
  const Change rare = [](PlayerRecord& t) { t.reaitem += 1; };
  const Change friend_ = [](PlayerRecord& t) { t.nakama += 1; };
  struct Row {
    int32_t gold;
    const char* message;  // nullptr: no message
    // An empty function tests as false, so the rows without goods skip the gain.
    Change gain;
    // Rare items and friends have counters of their own and leave the item count alone.
    bool countsAsItem;
  };
  const char* herb = "「薬草」を買った!!\rHpが１回復した";
  const char* berry = "「赤い実」を買った!!\rMpが１回復した";
  const char* seed = "「素早さの種」を買った!!\rADXが1upした";
  const char* armour = "「ハガネのよろい」を買った!!\rVITが1upした";
  const char* sword = "「ザベル王剣」を買った!!\rSTRが1upした";
  const char* devil = "「悪魔の実」を買った!!\rINTが1upした";
  const char* purupon = "「ぷるぽん」を買った!!\rHpが完全回復した";
  const char* shoes = "「しあわせの靴」を買った!!\r経験値が5upした";
  const char* dress = "「赤いドレス」を買った!!\rMpが完全回復した";
  const char* cross = "「コクンコクン・クロス」を買った!!\r最大Hpが1upした";
  const char* wind = "「風の子ＣＯＴＯＲＩ」を買った!!\r最大Mpが1upした";
  const char* glove = "レアITEM「てぶくろ草」を買った!!";
  const char* egg = "「時のたまご」を買った!!\r時が１ヶ月さかのぼった";
  const char* zabel = "仲間「ザベルザベル」と友達になった!!";
  const char* hill = "「遠く風鳴る丘の出来事」を手に入れた!!\r経験値が30upした";
  const char* hole = "「ワームホール」を手に入れた!!\r次のMAPへ移動した";
  const char* hero = "仲間「ヒーロー・グリングリン」と友達になった!!";
  const char* seeker = "仲間「探す者・シド」と友達になった!!";
  // The ranges join without a gap: 15 gold still buys the herb and 16 already the berry. A bound
  // moved by one would give a row its neighbour's goods.
  const std::vector<Row> rows = {
      {10, herb, hp1, true},       {15, herb, hp1, true},       {16, berry, mp1, true},
      {19, berry, mp1, true},      {20, seed, adx, true},       {30, seed, adx, true},
      {31, armour, vit, true},     {40, armour, vit, true},     {41, sword, str, true},
      {80, sword, str, true},      {81, devil, in, true},       {110, devil, in, true},
      {111, purupon, fullHp, true}, {130, purupon, fullHp, true}, {131, shoes, exp5, true},
      {150, shoes, exp5, true},    {151, dress, fullMp, true},  {165, dress, fullMp, true},
      {166, cross, maxhp, true},   {190, cross, maxhp, true},   {191, wind, maxmp, true},
      {230, wind, maxmp, true},    {231, glove, rare, false},   {250, glove, rare, false},
      {251, egg, days30, true},    {300, egg, days30, true},    {301, zabel, friend_, false},
      {499, zabel, friend_, false}, {500, hill, exp30, true},   {600, hill, exp30, true},
      {601, hole, map, true},      {700, hole, map, true},      {701, hero, friend_, false},
      {2000, hero, friend_, false}, {2001, seeker, friend_, false}, {9999, seeker, friend_, false},
      {10000, nullptr, nullptr, false}, {INT32_MAX, nullptr, nullptr, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.gold) + " gold");
    test::FreshHero(s);
    s.tmy.hp = s.tmy.mp = 5;
    s.tmy.days = 100;
    s.tmy.gold = row.gold;
    w.Clear();
    w.captions[Ctl::moji_l] = sj("まえの話");
    PlayerRecord expected = s.tmy;
    // A visit takes the whole purse, whatever the goods, and 5 days, even from 10000 gold on where
    // nothing is bought.
    expected.gold = 0;
    expected.days = 95;
    // The gain is applied after the cost because the egg adds to the days: 100 - 5 + 30 = 125.
    if (row.gain) row.gain(expected);
    if (row.countsAsItem) expected.item += 1;
    // Comparing the pointers is enough, since the rows hold the very pointer kept in hill. Its 30
    // experience cause a level-up, which needs a scripted draw.
    if (row.message == hill) rnd.Push(5, 0);
    game.shop_bClick();
    EXPECT_EQ(s.tmy, expected);
    ASSERT_GE(w.log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(w.log.begin(), w.log.begin() + 3),
              (std::vector<std::string>{"Colour FFFFFF", "PlayWave store.wav", "LoadPicture store.bmp"}));
    if (row.message) {
      // The purchase's message comes first; the closing refresh may show texts after it.
      EXPECT_EQ(Texts().front(), row.message);
    } else {
      EXPECT_TRUE(w.texts.empty());
      EXPECT_EQ(Shown(Ctl::moji_l), "まえの話") << "the message label keeps its text";
      EXPECT_EQ(w.picture, "store.bmp");
    }
    EXPECT_FALSE(w.Lines("Caption state_l").empty()) << "the visit ends with a refresh";
  }
}

// The closing refresh sees the purchase.
TEST_F(TownTest, TheRefreshAfterAVisitSeesWhatItBrought) {
  s.stage_names.at(2) = sj("つぎ");
  // 650 gold buys the move to the next map, so the label must already carry the name from entry 2.
  s.tmy.gold = 650;
  game.shop_bClick();
  EXPECT_EQ(Shown(Ctl::stage_l), "MAP【つぎのほこら】");

  test::FreshHero(s);
  // The egg's 30 days must be added before the refresh looks at the count: 4 - 5 + 30 = 29. A
  // check between cost and gain would see -1 and start the battle.
  s.tmy.gold = 280;
  s.tmy.days = 4;
  game.shop_bClick();
  EXPECT_EQ(s.tmy.days, 29);
  EXPECT_EQ(s.tmy.hp, 10) << "no final battle";

  test::FreshHero(s);
  // The seed bought for 20 gold adds no days, so 3 - 5 leaves -2. The count is not raised back to
  // 0, and a negative one starts the battle too.
  s.tmy.gold = 20;
  s.tmy.days = 3;
  game.shop_bClick();
  EXPECT_EQ(s.tmy.days, -2);
  EXPECT_EQ(s.tmy.hp, 0) << "the final battle was fought";

  test::FreshHero(s);
  // 120 gold lies in the full-heal range of 111 to 130, so HP goes from 3 to its maximum of 10.
  s.tmy.gold = 120;
  s.tmy.hp = 3;
  game.shop_bClick();
  EXPECT_EQ(s.tmy.hp, 10);
  EXPECT_EQ(s.tmy.item, 1);
  EXPECT_EQ(s.tmy.gold, 0);
}

}  // namespace
}  // namespace zabel
