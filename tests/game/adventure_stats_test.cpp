// The chances of the adventure: a million turns through bouken_bClick with a seeded
// generator, each turn told apart by its message, against the chances of the draw
// tree (a chi-square test). Also checked: the extra 2 days come one turn in five and
// the training button one turn in fifty, every turn charges the days its event
// should, and every event comes up.
//
// Under AddressSanitizer the same test runs 10,000 turns: the sanitizers look for
// faults in the code that runs, which a hundred times the turns would only repeat,
// and the release build keeps the million. The rarest event still comes about 23
// times in 10,000 turns, enough for the chi-square test.
//
// The hero is set back to the restart values before every turn, so that no closing
// refresh fires a rule of its own and every trap is disarmed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/Game.h"
#include "records/CodePage.h"
#include "support/NullWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZABEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZABEL_UNDER_ASAN 1
#endif
#endif

namespace zabel {
namespace {

#ifdef ZABEL_UNDER_ASAN
constexpr long kTurns = 10000;
#else
constexpr long kTurns = 1000000;
#endif

// Keeps only what the count needs: the messages of the current turn and whether the
// training button was shown. The shop's question is always answered Yes.
class CountingWindow : public test::NullWindow {
 public:
  std::string turnText;
  bool trainingShown = false;

  void ShowText(const std::string& text) override { turnText += text; }
  void SetVisible(Ctl c, bool on) override {
    if (c == Ctl::tokkun_b && on) trainingShown = true;
  }
};

struct Outcome {
  const char* message;  // UTF-8, ASCII digits left out (amounts and damages vary)
  double chance;        // per turn
  int32_t days;         // days the event itself costs
};

std::vector<Outcome> Outcomes() {
  const double battle = 6.0 / 11 / 19, fierce = 1.0 / 11 / 2, trap = 2.0 / 11 / 2;
  const double wonder = 1.0 / 11 / 8, journey = 1.0 / 11 / 9;
  return {
      {"敵が現れた!!\rあなたの攻撃\r敵を粉砕した!!\r経験値かくとく！\rお金円かくとく！", 5 * battle, 0},
      {"日が暮れた", 2 * battle, 5},
      {"敵が現れた!!\r敵の攻撃!!\rダメージ受けた！", 3 * battle, 0},
      {"敵が現れた!!\rあなたの攻撃\r敵を粉砕した!!\r経験値かくとく！\r【名】を見つけた!!", 2 * battle, 0},
      {"ボスが現れた!!\rあなたの攻撃\rボスをコナゴナにした!!\r経験値をかくとく！\rNEXTMAP【名のほこら】に入った!!",
       battle, 10},
      {"ＥＸＴＲＡエネミーが現れた!!\rあなたの攻撃\rなんとかやっつけた!!\r経験値をかくとく！\rレアitem【名】を見つけた!!",
       battle, 0},
      {"ＥＸＴＲＡエネミーが現れた!!\r敵の攻撃!!\rダメージ受けた！", battle, 0},
      {"ボスが現れた!!\rボスの攻撃!!\rダメージ受けた！", battle, 0},
      {"敵が現れた!!\r敵の攻撃!!\rすばやく交わした!!\r経験値かくとく！", battle, 0},
      {"珍しい敵が現れた!!\rあなたの攻撃\r敵を粉砕した!!\rなんと経験値も獲得！\rお金円かくとく！", battle / 5, 0},
      {"珍しい敵が現れた!!\rだが、ものすごい速さで逃げて行った!!", battle * 4 / 5, 0},
      {"魔女が現れた!!\rあなたの攻撃\r敵を粉砕した!!\r経験値かくとく！\rお金円かくとく！", battle / 2, 0},
      {"魔女が現れた!!\r魔法をかけられた!!\rHPが半分になった", battle / 2, 0},
      {"凶暴なワナがあった!!\rワナを解除した!!\rMPを消費した\r経験値が増えた", fierce, 0},
      {"宝箱を発見した!!\r空だった････", fierce, 0},
      {"ワナがあった!!\rワナを解除した!!\rMPを消費した\r経験値が増えた", trap, 0},
      {"宝箱を発見した!!\r【名】を手に入れた!!", trap, 0},
      {"しんぴのほこらを見つけた！\r最大Hpが上がった", wonder, 0},
      {"しんぴのほこらを見つけた！\r最大Mpが上がった", wonder, 0},
      {"女神様の泉を見つけた！\rHpが回復した!!", wonder, 0},
      {"魔人様の泉を見つけた！\rMpが回復した!!", wonder, 0},
      {"レアitem【名】を見つけた!!", wonder, 0},
      {"フワフワがいた！\rフワフワは石っころを５個くれた!!\rITEMが５こ増えた!!", wonder / 4, 0},
      {"フワフワがいた！\rフワフワは手をふっている････", wonder * 3 / 4, 0},
      {"エンエンがいた！\rエンエンは、アナタのLVを一時的に倍にした!!", wonder / 5, 0},
      {"エンエンがいた！\rエンエンは驚いているようだ････", wonder * 4 / 5, 0},
      {"謎のお店を発見!!ITEMを半分売った\r円手に入れた", wonder, 0},
      {"夢のドルメク城を発見した！\rお金が.倍になった!!", 2 * journey, 10},
      {"なにもおきなかった。", 2 * journey, 1},
      {"敵が現れた!!\r敵は逃げて行った!!\rお金を円拾った", 2 * journey, 0},
      {"名が仲間になった!!", journey, 10},
      {"幻の時間城を発見した!!\r時間が１０日さかのぼった!!", journey, -10},
      {"なんと儚きドルメクにであった！\rお金をくれた!!", journey, 5},
  };
}

// The chi-square value that a fair count exceeds with chance 0.001
// (Wilson-Hilferty), for `df` degrees of freedom.
double ChiSquareLimit(int df) {
  const double z = 3.090232;  // one-sided 0.001 of the normal distribution
  const double a = 2.0 / (9.0 * df);
  return df * std::pow(1.0 - a + z * std::sqrt(a), 3.0);
}

double ChiSquare(const std::vector<long>& observed, const std::vector<double>& chances, long n) {
  double chi = 0;
  for (size_t i = 0; i < observed.size(); ++i) {
    const double expected = chances[i] * static_cast<double>(n);
    chi += (observed[i] - expected) * (observed[i] - expected) / expected;
  }
  return chi;
}

TEST(AdventureChances, EveryEventComesWithItsChance) {
  constexpr uint64_t kSeed = 20261219;
  const std::string seedText = "seed " + std::to_string(kSeed);

  const std::vector<Outcome> outcomes = Outcomes();
  std::map<std::string, size_t> index;
  double total = 0;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    index[sj(outcomes[i].message)] = i;
    total += outcomes[i].chance;
  }
  ASSERT_EQ(index.size(), outcomes.size()) << "two outcomes share a message";
  ASSERT_NEAR(total, 1.0, 1e-12);

  GameState s;
  for (NameTable* t : {&s.item_names, &s.nakama_names, &s.reaitem_names, &s.stage_names})
    t->entries.fill(sj("名"));
  PlayerRecord start;
  start.lv = 1;
  start.hp = start.maxhp = start.mp = start.maxmp = 10;
  start.days = 365;

  CountingWindow w;
  SeededRandom rnd(kSeed);
  Game game(s, w, rnd, "/nonexistent-game-dir");

  std::vector<long> counts(outcomes.size(), 0);
  long extraDays = 0, training = 0;
  for (long turn = 0; turn < kTurns; ++turn) {
    s.tmy = start;
    s.lv3_f = 0;
    w.turnText.clear();
    w.trainingShown = false;
    game.bouken_bClick();

    std::string message;
    for (char c : w.turnText)
      if (c < '0' || c > '9') message += c;
    auto it = index.find(message);
    ASSERT_NE(it, index.end()) << "turn " << turn << " (" << seedText << ") showed " << ToUtf8(w.turnText);
    ++counts[it->second];
    const int32_t charged = start.days - s.tmy.days - outcomes[it->second].days;
    ASSERT_TRUE(charged == 2 || charged == 4)
        << "turn " << turn << " (" << seedText << ") charged " << charged << " days besides its event";
    if (charged == 4) ++extraDays;
    if (w.trainingShown) ++training;
  }

  for (size_t i = 0; i < outcomes.size(); ++i)
    EXPECT_GT(counts[i], 0) << seedText << ": in " << kTurns << " turns never came " << outcomes[i].message;

  std::vector<double> chances;
  for (const Outcome& o : outcomes) chances.push_back(o.chance);
  const double chi = ChiSquare(counts, chances, kTurns);
  std::string table;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    std::string shown = outcomes[i].message;
    for (char& c : shown)
      if (c == '\r') c = '/';
    table += "\n  " + std::to_string(counts[i]) + " of expected " +
             std::to_string(outcomes[i].chance * kTurns) + ": " + shown;
  }
  EXPECT_LT(chi, ChiSquareLimit(static_cast<int>(outcomes.size()) - 1)) << seedText << table;

  const double dayChi = ChiSquare({extraDays, kTurns - extraDays}, {0.2, 0.8}, kTurns);
  EXPECT_LT(dayChi, ChiSquareLimit(1)) << seedText << ": extra days on " << extraDays << " turns";
  const double trainingChi = ChiSquare({training, kTurns - training}, {0.02, 0.98}, kTurns);
  EXPECT_LT(trainingChi, ChiSquareLimit(1)) << seedText << ": training shown on " << training << " turns";
}

}  // namespace
}  // namespace zabel
