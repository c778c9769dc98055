// The help's hints say what the rules do: each number is found by playing the rules
// (the traps at two levels and with too little MP, the shop at the edges of every band
// the help lists, a training, the final battle at each STR) and the help must say it.
// A number changed in the rules and not in the help (or the other way round) fails.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "game/Game.h"
#include "records/CodePage.h"
#include "session/HelpText.h"
#include "session/SettingsRows.h"
#include "support/FakeWindow.h"
#include "support/ScriptedRandom.h"

namespace zabel {
namespace {

const HelpSection& Section(const std::string& title) {
  for (const HelpSection& s : HelpSections())
    if (s.title == title) return s;
  ADD_FAILURE() << "no help section " << title;
  static const HelpSection none;
  return none;
}

std::string Whole(const HelpSection& s) {
  std::string out = s.body;
  for (const std::string& item : s.items) out += "\n" + item;
  return out;
}

#define EXPECT_SAYS(text, part) EXPECT_NE((text).find(part), std::string::npos) << "missing: " << (part) << "\nin: " << (text)

class HelpHints : public ::testing::Test {
 protected:
  GameState s;
  test::FakeWindow w;
  // The events' own draws are scripted; the day charge's Random(5), the training
  // button's Random(50) and the score's Random(10) are answered 0.
  test::ScriptedRandom rnd;
  Game game{s, w, rnd, "/nonexistent-game-dir"};
  const std::string hints = Whole(Section("生きのびるヒント"));

  HelpHints() {
    rnd.skip = {5, 10, 50};
    w.enabled[Ctl::bouken_b] = true;
  }
  void Hero(int32_t lv, int32_t adx, int32_t mp) {
    PlayerRecord& t = s.tmy;
    t.lv = lv;
    t.st_adx = adx;
    t.mp = mp;
    t.maxmp = 50;
    t.hp = t.maxhp = 500;
    t.expv = 0;
    t.days = 300;
  }
  // One turn that meets the trap (fierce or not), with `draw` for its damage when it
  // hurts: the HP it took.
  int32_t Trap(bool fierce, int32_t lv, int32_t adx, int32_t mp, int32_t draw) {
    Hero(lv, adx, mp);
    w.Clear();
    rnd.Push(11, fierce ? 6 : 7);
    rnd.Push(2, 0);
    rnd.Push(fierce ? 3 : 2, draw);  // a disarmed trap leaves its damage draw
    game.bouken_bClick();
    rnd.script.clear();
    return 500 - s.tmy.hp;
  }
  // The message of a purchase with `gold` carried (UTF-8), "" when none was shown.
  std::string Buy(int32_t gold) {
    Hero(1, 0, 0);
    s.tmy.gold = gold;
    w.Clear();
    game.shop_bClick();
    return w.texts.empty() ? "" : ToUtf8(w.texts.front());  // a level-up may follow it
  }
};

// The least MP that disarms each trap, and the damage of one that is not disarmed: how
// it grows with the level, what it adds, how far its draw goes, ADX taken off, and its
// least.
TEST_F(HelpHints, TheTrapsAsTheyPlay) {
  struct Found {
    int32_t mp = -1, perLevel = 0, low = 0, high = 0;
  };
  auto find = [&](bool fierce) {
    Found f;
    for (int32_t mp = 0; mp < 5 && f.mp < 0; ++mp)
      if (Trap(fierce, 3, 0, mp, 0) == 0) f.mp = mp;
    const int32_t drawMax = fierce ? 2 : 1;
    f.perLevel = Trap(fierce, 8, 0, 0, 0) - Trap(fierce, 7, 0, 0, 0);
    f.low = Trap(fierce, 7, 0, 0, 0) - 7 * f.perLevel;
    f.high = Trap(fierce, 7, 0, 0, drawMax) - 7 * f.perLevel;
    EXPECT_EQ(Trap(fierce, 7, 2, 0, 0), Trap(fierce, 7, 0, 0, 0) - 2) << "ADX is taken off";
    EXPECT_EQ(Trap(fierce, 1, 100, 0, 0), 1) << "never less than 1";
    return f;
  };
  auto range = [](const Found& f) {
    const std::string level = f.perLevel == 1 ? "レベル" : "レベル×" + std::to_string(f.perLevel);
    auto plus = [&](int32_t n) { return n == 0 ? level : level + "＋" + std::to_string(n); };
    return "（" + plus(f.low) + "）〜（" + plus(f.high) + "）";
  };
  const Found trap = find(false), fierce = find(true);
  ASSERT_GT(trap.perLevel, 0) << "a trap hurts more as the level rises";
  ASSERT_GT(fierce.perLevel, 0);
  EXPECT_SAYS(hints, "MPが" + std::to_string(trap.mp) + "以上あれば、MPを" + std::to_string(trap.mp) + "使って外せます");
  EXPECT_SAYS(hints, "凶暴なワナはMP" + std::to_string(fierce.mp) + "）");
  EXPECT_SAYS(hints, "MPが足りないと " + range(trap) + "（凶暴なワナは " + range(fierce) + "）からADXを引いたダメージ");
  EXPECT_SAYS(hints, "少なくとも1");
}

// Every band the help lists buys what it says at both its edges; the bands run without
// a gap from the least gold that buys to the most, as the help says.
TEST_F(HelpHints, TheShopsBandsAsTheyPlay) {
  const HelpSection& shop = Section("お店の品物");
  ASSERT_FALSE(shop.items.empty());
  const std::regex line("^(\\d+)〜(\\d+)G (.*)$");
  int32_t next = -1, last = -1;
  for (const std::string& item : shop.items) {
    SCOPED_TRACE(item);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(item, m, line));
    const int32_t low = std::stoi(m[1]), high = std::stoi(m[2]);
    const std::string says = m[3];
    if (next >= 0) {
      EXPECT_EQ(low, next) << "no gap between the bands";
    }
    next = high + 1;
    if (last < 0) {
      EXPECT_SAYS(shop.body, std::to_string(low) + "G未満では買えず");
      EXPECT_EQ(Buy(low - 1), "お金が足りない!!");
    }
    last = high;
    for (int32_t gold : {low, high}) {
      const std::string bought = Buy(gold);
      const size_t cr = bought.find('\r');
      if (cr == std::string::npos) {
        EXPECT_EQ(says, bought) << gold << "G";
      } else {
        EXPECT_TRUE(says.starts_with(bought.substr(bought.find("「"), bought.find("」") + 3 - bought.find("「"))))
            << gold << "G buys " << bought;
        EXPECT_TRUE(says.ends_with("… " + bought.substr(cr + 1))) << gold << "G buys " << bought;
      }
      EXPECT_EQ(s.tmy.gold, 0) << "the whole purse goes";
    }
  }
  EXPECT_EQ(Buy(last + 1), "") << "above the last band nothing is bought";
  EXPECT_SAYS(shop.body, std::to_string(last + 1) + "G以上では何も手に入りません");
  Buy(next);
  EXPECT_SAYS(shop.body, std::to_string(300 - s.tmy.days) + "日かかります");
}

// The training: what it costs, and that it is refused, its button left, without the gold.
TEST_F(HelpHints, TheTrainingAsItPlays) {
  int32_t gold = 0;
  for (; gold < 100; ++gold) {
    Hero(1, 0, 0);
    s.tmy.gold = gold;
    w.visible[Ctl::tokkun_b] = true;
    rnd.Push(14, 12);  // "強くなったような気がする": nothing else changes
    game.tokkun_bClick();
    rnd.script.clear();
    if (!w.visible[Ctl::tokkun_b]) break;
    EXPECT_EQ(s.tmy.days, 300) << "refused for lack of gold";
  }
  EXPECT_SAYS(hints, "修行（" + std::to_string(gold) + "G・" + std::to_string(300 - s.tmy.days) + "日）");
  EXPECT_SAYS(hints, "お金が" + std::to_string(gold) + "Gないと修行できず、ボタンも残ります");
}

// The final battle: the least STR that wins it, and the band of the shop that raises STR.
TEST_F(HelpHints, TheFinalBattleAsItPlays) {
  int32_t str = 0;
  for (; str < 100; ++str) {
    Hero(1, 0, 0);
    s.tmy.st_str = str;
    s.tmy.days = 0;
    w.Clear();
    game.Timer2Timer();
    ASSERT_FALSE(w.texts.empty());
    if (ToUtf8(w.texts.back()).find("勝利") != std::string::npos) break;
  }
  EXPECT_SAYS(hints, "<b>STRが" + std::to_string(str) + "以上</b>なら勝てます");
  for (const std::string& item : Section("お店の品物").items) {
    if (item.find("STR") == std::string::npos) continue;
    const std::string band = item.substr(0, item.find(' '));
    EXPECT_SAYS(hints, "STRは " + band + " の買い物");
    Hero(1, 0, 0);
    s.tmy.gold = std::stoi(band);
    const int32_t before = s.tmy.st_str;
    game.shop_bClick();
    EXPECT_EQ(s.tmy.st_str, before + 1) << band << " raises STR";
  }
}

// The help names every message speed the settings offer.
TEST(HelpText, NamesTheMessageSpeeds) {
  const std::string speed = Whole(Section("メッセージの速さ"));
  for (const SettingChoice& c : SettingRowOf(Setting::MessageSpeed).choices) EXPECT_SAYS(speed, c.text);
}

}  // namespace
}  // namespace zabel
