// The adventure turn: the turn's frame (days, the training button, lv3_f), the draw
// of each event and what every event shows and changes, the amounts and damages at
// their edges, DrawTableName, and a missing picture ending the turn.
//
// The status refresh runs at both ends of the turn and draws the score's Random(10)
// each time; those draws are answered by their place in the turn (TurnRandom), and the hero is kept where the closing refresh
// fires no rule (experience well below 30, HP and days above 0), so the transcript of
// the turn's own calls (sound, picture, message, question, training button) is what
// the tests compare.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>

#include "game/Game.h"
#include "records/CodePage.h"
#include "records/FileError.h"
#include "support/FakeWindow.h"
#include "support/ScriptedRandom.h"
#include "support/TurnRandom.h"

namespace zabel {
namespace {

using test::FakeWindow;
using test::ScriptedRandom;
using test::TurnRandom;
using Draws = std::vector<std::pair<int32_t, int32_t>>;

// The fake, plus the message colour in effect when each message is shown.
class TurnWindow : public FakeWindow {
 public:
  std::vector<uint32_t> textColours;
  void ShowText(const std::string& text) override {
    textColours.push_back(messageColour);
    FakeWindow::ShowText(text);
  }
  // The lines the turn itself writes, in order.
  std::vector<std::string> TurnLines() const {
    std::vector<std::string> out;
    for (const auto& l : log)
      for (const char* p : {"PlayWave ", "LoadPicture ", "ShowText ", "Ask ", "Visible "})
        if (l.rfind(p, 0) == 0) out.push_back(l);
    return out;
  }
};

class AdventureTest : public ::testing::Test {
 protected:
  AdventureTest() {
    PlayerRecord& t = s.tmy;
    t.name = "hero";
    t.lv = 5;
    t.st_vit = 2;
    t.st_adx = 1;
    t.hp = 20;
    t.maxhp = 30;
    t.mp = 3;
    t.maxmp = 10;
    t.gold = 100;
    t.item = 6;
    t.days = 100;
    s.item_names.at(3) = sj("薬草");
    s.reaitem_names.at(7) = sj("金の鍵");
    s.nakama_names.at(1) = sj("ポチ");
    s.stage_names.at(1) = sj("はじまり");
    s.stage_names.at(2) = sj("みずうみ");
    s.stage_names.at(256) = sj("さいご");
    w.enabled[Ctl::bouken_b] = true;
    w.messageColour = colour::red;  // as a previous turn may have left it
  }

  // One turn: Random(5) of the day charge, then `draws` (group, event and the
  // event's own), then Random(50) of the training button.
  void Turn(const Draws& draws, bool extraDays = false, bool training = false) {
    rnd.script.Push(5, extraDays ? 0 : 3);
    for (auto [n, v] : draws) rnd.script.Push(n, v);
    rnd.script.Push(50, training ? 0 : 17);
    rnd.StartTurn();
    game.bouken_bClick();
    EXPECT_TRUE(rnd.script.script.empty()) << "draws left over";
  }

  GameState s;
  TurnWindow w;
  TurnRandom rnd;
  Game game{s, w, rnd, "/nonexistent-game-dir"};
};

// --- every event and outcome ---

struct EventCase {
  const char* name;
  Draws draws;                                  // from the group draw on
  std::function<void(GameState&)> setup;        // before the turn; may be empty
  const char* sound;                            // nullptr: no sound at all
  const char* picture;
  std::vector<std::string> texts;               // UTF-8
  std::vector<uint32_t> colours;                // colour in effect at each message
  std::optional<Answer> answer;                 // the shop's question
  std::function<void(GameState&)> change;       // the event's changes, days included
};

std::vector<EventCase> EventCases() {
  using namespace colour;
  const std::string ask = "持っているITEMを半分売りますか?";
  return {
      {"enemy defeated, gold", {{11, 3}, {19, 4}, {5, 4}}, {}, "teki.wav", "teki.bmp",
       {"敵が現れた!!\rあなたの攻撃\r敵を粉砕した!!\r経験値1かくとく！\rお金12円かくとく！"}, {white}, {},
       [](GameState& g) { g.tmy.expv += 1; g.tmy.gold += 12; }},
      {"enemy defeated, item", {{11, 0}, {19, 7}, {255, 2}}, {}, "teki.wav", "teki.bmp",
       {"敵が現れた!!\rあなたの攻撃\r敵を粉砕した!!\r経験値1かくとく！\r【薬草】を見つけた!!"}, {white}, {},
       [](GameState& g) { g.tmy.expv += 1; g.tmy.item += 1; }},
      {"enemy attack", {{11, 5}, {19, 9}}, {}, "teki.wav", "teki.bmp",
       {"敵が現れた!!\r敵の攻撃!!\r3ダメージ受けた！"}, {red}, {},
       [](GameState& g) { g.tmy.hp -= 3; }},
      {"enemy attack dodged", {{11, 1}, {19, 15}}, {}, "teki.wav", "teki.bmp",
       {"敵が現れた!!\r敵の攻撃!!\rすばやく交わした!!\r経験値1かくとく！"}, {white}, {},
       [](GameState& g) { g.tmy.expv += 1; }},
      {"boss defeated", {{11, 2}, {19, 11}}, {}, "boss.wav", "boss.bmp",
       {"ボスが現れた!!\rあなたの攻撃\rボスをコナゴナにした!!\r経験値を10かくとく！\rNEXTMAP【みずうみのほこら】に入った!!"},
       {white}, {},
       [](GameState& g) { g.tmy.mapno += 1; g.tmy.expv += 10; g.tmy.days -= 10; }},
      {"boss attack", {{11, 0}, {19, 14}}, {}, "boss.wav", "boss.bmp",
       {"ボスが現れた!!\rボスの攻撃!!\r6ダメージ受けた！"}, {red}, {},
       [](GameState& g) { g.tmy.hp -= 6; }},
      {"extra enemy defeated", {{11, 4}, {19, 12}, {255, 6}}, {}, "ex.wav", "ex.bmp",
       {"ＥＸＴＲＡエネミーが現れた!!\rあなたの攻撃\rなんとかやっつけた!!\r経験値を5かくとく！\rレアitem【金の鍵】を見つけた!!"},
       {white}, {},
       [](GameState& g) { g.tmy.expv += 5; g.tmy.reaitem += 1; }},
      {"extra enemy attack", {{11, 0}, {19, 13}}, {}, "ex.wav", "ex.bmp",
       {"ＥＸＴＲＡエネミーが現れた!!\r敵の攻撃!!\r5ダメージ受けた！"}, {red}, {},
       [](GameState& g) { g.tmy.hp -= 5; }},
      {"rare enemy defeated", {{11, 0}, {19, 17}, {5, 0}, {5, 2}}, {}, "teki.wav", "ene2.bmp",
       {"珍しい敵が現れた!!\rあなたの攻撃\r敵を粉砕した!!\rなんと経験値20も獲得！\rお金10円かくとく！"}, {white}, {},
       [](GameState& g) { g.tmy.expv += 20; g.tmy.gold += 10; }},
      {"rare enemy flees", {{11, 0}, {19, 17}, {5, 1}}, {}, "teki.wav", "ene2.bmp",
       {"珍しい敵が現れた!!\rだが、ものすごい速さで逃げて行った!!"}, {white}, {}, [](GameState&) {}},
      {"witch defeated", {{11, 0}, {19, 18}, {2, 0}, {5, 4}}, {}, "teki.wav", "ene3.bmp",
       {"魔女が現れた!!\rあなたの攻撃\r敵を粉砕した!!\r経験値1かくとく！\rお金20円かくとく！"}, {white}, {},
       [](GameState& g) { g.tmy.expv += 1; g.tmy.gold += 20; }},
      {"witch's spell", {{11, 0}, {19, 18}, {2, 1}}, {}, "teki.wav", "ene3.bmp",
       {"魔女が現れた!!\r魔法をかけられた!!\rHPが半分になった"}, {red}, {},
       [](GameState& g) { g.tmy.hp = 11; }},
      {"nightfall", {{11, 0}, {19, 16}}, {}, "hi.wav", "hi.bmp", {"日が暮れた"}, {white}, {},
       [](GameState& g) { g.tmy.days -= 5; }},

      {"fierce trap disarmed", {{11, 6}, {2, 0}}, {}, "wana.wav", "wana2.bmp",
       {"凶暴なワナがあった!!\rワナを解除した!!\rMPを2消費した\r経験値が2増えた"}, {white}, {},
       [](GameState& g) { g.tmy.expv += 2; g.tmy.mp -= 2; }},
      {"fierce trap hurts (1 MP is not enough)", {{11, 6}, {2, 0}, {3, 1}},
       [](GameState& g) { g.tmy.mp = 1; }, "wana.wav", "wana2.bmp",
       {"凶暴なワナがあった!!\rMpが足りない!!\r10ダメージうけた"}, {red}, {},
       [](GameState& g) { g.tmy.hp -= 10; }},
      {"empty chest", {{11, 6}, {2, 1}}, {}, "takara.wav", "kara.bmp", {"宝箱を発見した!!\r空だった････"},
       {white}, {}, [](GameState&) {}},
      {"trap disarmed", {{11, 7}, {2, 0}}, {}, "wana.wav", "wana.bmp",
       {"ワナがあった!!\rワナを解除した!!\rMPを1消費した\r経験値が1増えた"}, {white}, {},
       [](GameState& g) { g.tmy.mp -= 1; g.tmy.expv += 1; }},
      {"trap hurts (no MP)", {{11, 8}, {2, 0}, {2, 1}}, [](GameState& g) { g.tmy.mp = 0; }, "wana.wav",
       "wana.bmp", {"ワナがあった!!\rMpが足りない!!\r6ダメージうけた"}, {red}, {},
       [](GameState& g) { g.tmy.hp -= 6; }},
      {"treasure chest", {{11, 8}, {2, 1}, {255, 2}}, {}, "takara.wav", "takara.bmp",
       {"宝箱を発見した!!\r【薬草】を手に入れた!!"}, {white}, {}, [](GameState& g) { g.tmy.item += 1; }},
      {"treasure chest from an empty item table", {{11, 7}, {2, 1}},
       [](GameState& g) { g.item_names = NameTable{}; }, "takara.wav", "takara.bmp",
       {"宝箱を発見した!!\r【】を手に入れた!!"}, {white}, {}, [](GameState& g) { g.tmy.item += 1; }},

      {"shrine of HP", {{11, 9}, {8, 0}}, {}, "hakken.wav", "hokora.bmp",
       {"しんぴのほこらを見つけた！\r最大Hpが1上がった"}, {aqua}, {}, [](GameState& g) { g.tmy.maxhp += 1; }},
      {"shrine of MP", {{11, 9}, {8, 1}}, {}, "hakken.wav", "hokora.bmp",
       {"しんぴのほこらを見つけた！\r最大Mpが1上がった"}, {aqua}, {}, [](GameState& g) { g.tmy.maxmp += 1; }},
      {"goddess spring", {{11, 9}, {8, 2}}, {}, "hp.wav", "megami.bmp", {"女神様の泉を見つけた！\rHpが5回復した!!"},
       {aqua}, {}, [](GameState& g) { g.tmy.hp += 5; }},
      {"majin spring", {{11, 9}, {8, 3}}, {}, "hp.wav", "majin.bmp", {"魔人様の泉を見つけた！\rMpが5回復した!!"},
       {aqua}, {}, [](GameState& g) { g.tmy.mp += 5; }},
      {"rare item", {{11, 9}, {8, 4}, {255, 6}}, {}, "takara.wav", "rea.bmp", {"レアitem【金の鍵】を見つけた!!"},
       {white}, {}, [](GameState& g) { g.tmy.reaitem += 1; }},
      {"Fuwafuwa's gift", {{11, 9}, {8, 5}, {4, 0}}, {}, "2.wav", "fuwa.bmp",
       {"フワフワがいた！\rフワフワは石っころを５個くれた!!\rITEMが５こ増えた!!"}, {aqua}, {},
       [](GameState& g) { g.tmy.item += 5; g.tmy.fuwa_cnt += 1; }},
      {"Fuwafuwa waves", {{11, 9}, {8, 5}, {4, 3}}, {}, "2.wav", "fuwa.bmp",
       {"フワフワがいた！\rフワフワは手をふっている････"}, {aqua}, {}, [](GameState&) {}},
      {"Enen's blessing sets the count to 10", {{11, 9}, {8, 6}, {5, 0}}, [](GameState& g) { g.lv3_f = 4; },
       "2.wav", "enen.bmp", {"エンエンがいた！\rエンエンは、アナタのLVを一時的に3倍にした!!"}, {aqua}, {},
       [](GameState& g) { g.lv3_f = 10; g.tmy.enen_cnt += 1; }},
      {"Enen is surprised", {{11, 9}, {8, 6}, {5, 2}}, [](GameState& g) { g.lv3_f = 4; }, "2.wav", "enen.bmp",
       {"エンエンがいた！\rエンエンは驚いているようだ････"}, {aqua}, {}, [](GameState& g) { g.lv3_f = 3; }},
      {"mysterious shop, sold", {{11, 9}, {8, 7}}, {}, "takara.wav", "shop2.bmp",
       {"謎のお店を発見!!", "ITEMを半分売った\r150円手に入れた"}, {white, white}, Answer::Yes,
       [](GameState& g) { g.tmy.gold += 150; g.tmy.item = 3; }},
      {"mysterious shop, declined", {{11, 9}, {8, 7}}, {}, "takara.wav", "shop2.bmp", {"謎のお店を発見!!"},
       {white}, Answer::No, [](GameState&) {}},
      {"mysterious shop, closed", {{11, 9}, {8, 7}}, {}, "takara.wav", "shop2.bmp", {"謎のお店を発見!!"},
       {white}, Answer::Closed, [](GameState&) {}},

      {"dream castle", {{11, 10}, {9, 1}}, {}, "dm.wav", "dm.bmp",
       {"夢のドルメク城を発見した！\rお金が1.5倍になった!!"}, {yellow}, {},
       [](GameState& g) { g.tmy.gold = 150; g.tmy.days -= 10; }},
      {"nothing happens", {{11, 10}, {9, 3}}, {}, nullptr, "black.bmp", {"なにもおきなかった。"}, {white}, {},
       [](GameState& g) { g.tmy.days -= 1; }},
      {"fleeing enemy", {{11, 10}, {9, 4}}, {}, "teki.wav", "teki.bmp",
       {"敵が現れた!!\r敵は逃げて行った!!\rお金を5円拾った"}, {white}, {}, [](GameState& g) { g.tmy.gold += 5; }},
      {"companion", {{11, 10}, {9, 6}, {255, 0}}, {}, "nakama.wav", "nakama.bmp", {"ポチが仲間になった!!"},
       {white}, {}, [](GameState& g) { g.tmy.nakama += 1; g.tmy.days -= 10; }},
      {"time castle", {{11, 10}, {9, 7}}, {}, "toki.wav", "toki.bmp",
       {"幻の時間城を発見した!!\r時間が１０日さかのぼった!!"}, {yellow}, {}, [](GameState& g) { g.tmy.days += 10; }},
      {"gift of 500 gold", {{11, 10}, {9, 8}}, {}, "dm.wav", "dm2.bmp",
       {"なんと儚きドルメクにであった！\rお金を500くれた!!"}, {yellow}, {},
       [](GameState& g) { g.tmy.gold += 500; g.tmy.days -= 5; }},
  };
}

// Each event and outcome with both day charges and both outcomes of the training
// button draw: its sound, picture, messages and their colour, the question, the
// changes, the days charged and the training button.
TEST_F(AdventureTest, EveryEventShowsAndChangesWhatItShould) {
  const GameState base = s;
  for (const EventCase& c : EventCases()) {
    for (bool extraDays : {false, true}) {
      for (bool training : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (extraDays ? ", 4 days" : ", 2 days") +
                     (training ? ", training shows" : ""));
        s = base;
        if (c.setup) c.setup(s);
        GameState expected = s;
        c.change(expected);
        expected.tmy.days -= extraDays ? 4 : 2;
        w.Clear();
        w.textColours.clear();
        w.messageColour = colour::red;
        if (c.answer) w.answers = {*c.answer};

        Turn(c.draws, extraDays, training);

        std::vector<std::string> lines;
        if (c.sound) lines.push_back(std::string("PlayWave ") + c.sound);
        lines.push_back(std::string("LoadPicture ") + c.picture);
        lines.push_back("ShowText " + c.texts[0]);
        if (c.answer) lines.push_back("Ask 持っているITEMを半分売りますか?");
        for (size_t i = 1; i < c.texts.size(); ++i) lines.push_back("ShowText " + c.texts[i]);
        if (training) lines.push_back("Visible tokkun_b 1");
        EXPECT_EQ(w.TurnLines(), lines);

        ASSERT_EQ(w.texts.size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(w.texts[i], sj(c.texts[i])) << "message " << i;
        EXPECT_EQ(w.textColours, c.colours);
        EXPECT_EQ(s.tmy, expected.tmy);
        EXPECT_EQ(s.lv3_f, expected.lv3_f);
        if (training) EXPECT_TRUE(w.visible[Ctl::tokkun_b]);
        else EXPECT_FALSE(w.visible[Ctl::tokkun_b]);
        w.visible[Ctl::tokkun_b] = false;
      }
    }
  }
}

// The messages in the game's code page, checked against bytes worked out by hand:
// half-width dots, full-width digits and letters, ASCII "!!" and the carriage return.
TEST_F(AdventureTest, MessagesAreTheCodePageBytes) {
  const struct {
    Draws draws;
    const char* hex;
  } cases[] = {
      {{{11, 6}, {2, 1}}, "95f394a082f094ad8ca982b582bd21210d8bf382be82c182bda5a5a5a5"},
      {{{11, 9}, {8, 5}, {4, 0}},
       "8374838f8374838f82aa82a282bd81490d8374838f8374838f82cd90ce82c182b182eb82f082548cc282ad82ea82bd21"
       "210d4954454d82aa825482b1919d82a682bd2121"},
      {{{11, 10}, {9, 7}},
       "8cb682cc8e9e8ad48fe982f094ad8ca982b582bd21210d8e9e8ad482aa8250824f93fa82b382a982cc82da82c182bd2121"},
      {{{11, 0}, {19, 13}}, "826482778273827182608347836c837e815b82aa8cbb82ea82bd21210d934782cc8d558c8221210d35"
                            "835f8381815b83578ef382af82bd8149"},
  };
  for (const auto& c : cases) {
    w.Clear();
    Turn(c.draws);
    ASSERT_EQ(w.texts.size(), 1u);
    std::string hex;
    for (unsigned char b : w.texts[0]) {
      static const char digits[] = "0123456789abcdef";
      hex += digits[b >> 4];
      hex += digits[b & 15];
    }
    EXPECT_EQ(hex, c.hex);
  }
}

// --- damages and amounts at their edges ---

struct DamageCase {
  const char* name;
  Draws draws;
  int32_t lv, vit, adx, mp;
  int32_t damage;
};

// Attacks use lv + k - VIT, the traps their own forms with ADX, all at least 1, and
// always with the stored level even while it shows tripled.
TEST_F(AdventureTest, DamagesAtLeastOneFromTheStoredLevel) {
  const Draws enemy = {{11, 0}, {19, 6}}, extra = {{11, 0}, {19, 13}}, boss = {{11, 0}, {19, 14}};
  const Draws fierce0 = {{11, 6}, {2, 0}, {3, 0}}, fierce2 = {{11, 6}, {2, 0}, {3, 2}};
  const Draws trap0 = {{11, 7}, {2, 0}, {2, 0}}, trap1 = {{11, 7}, {2, 0}, {2, 1}};
  const DamageCase cases[] = {
      {"enemy, lv 5 VIT 2", enemy, 5, 2, 0, 10, 3},
      {"extra enemy, lv 5 VIT 2", extra, 5, 2, 0, 10, 5},
      {"boss, lv 5 VIT 2", boss, 5, 2, 0, 10, 6},
      {"boss, VIT lv + 2", boss, 5, 7, 0, 10, 1},
      {"boss, VIT lv + 3", boss, 5, 8, 0, 10, 1},
      {"extra enemy, VIT lv + 3", extra, 5, 8, 0, 10, 1},
      {"enemy, VIT lv + 3", enemy, 5, 8, 0, 10, 1},
      {"enemy, VIT far above", enemy, 5, 1000000, 0, 10, 1},
      {"fierce trap, lv 3 ADX 0, least", fierce0, 3, 0, 0, 1, 6},
      {"fierce trap, lv 3 ADX 0, most", fierce2, 3, 0, 0, 1, 8},
      {"fierce trap, ADX 2 lv + 1, most", fierce2, 3, 0, 7, 1, 1},
      {"fierce trap, ADX 2 lv + 1, least", fierce0, 3, 0, 7, 1, 1},
      {"trap, lv 3 ADX 0, least", trap0, 3, 0, 0, 0, 4},
      {"trap, lv 3 ADX 0, most", trap1, 3, 0, 0, 0, 5},
      {"trap, ADX lv + 1, most", trap1, 3, 0, 4, 0, 1},
      {"trap, ADX lv + 1, least", trap0, 3, 0, 4, 0, 1},
  };
  for (int32_t lv3 : {0, 5}) {
    for (const DamageCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (lv3 ? ", level tripled" : ""));
      s.lv3_f = lv3;
      s.tmy.lv = c.lv;
      s.tmy.st_vit = c.vit;
      s.tmy.st_adx = c.adx;
      s.tmy.mp = c.mp;
      s.tmy.hp = s.tmy.maxhp = 50;
      w.Clear();
      Turn(c.draws);
      EXPECT_EQ(s.tmy.hp, 50 - c.damage);
      ASSERT_EQ(w.texts.size(), 1u);
      const std::string tail = std::to_string(c.damage) + (c.draws[0].second == 0 ? sj("ダメージ受けた！") : sj("ダメージうけた"));
      EXPECT_TRUE(w.texts[0].ends_with("\r" + tail)) << ToUtf8(w.texts[0]);
    }
  }
}

// Disarming needs 2 MP for the fierce trap and 1 for the trap, and uses them up.
TEST_F(AdventureTest, TrapsDisarmWithEnoughMp) {
  const struct {
    Draws draws;
    int32_t mp;
    bool disarmed;
    int32_t mpAfter;
  } cases[] = {
      {{{11, 6}, {2, 0}}, 2, true, 0},
      {{{11, 6}, {2, 0}, {3, 0}}, 1, false, 1},
      {{{11, 7}, {2, 0}}, 1, true, 0},
      {{{11, 8}, {2, 0}, {2, 0}}, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mp " + std::to_string(c.mp) + " at the " + (c.draws[0].second == 6 ? "fierce trap" : "trap"));
    s.tmy.mp = c.mp;
    s.tmy.hp = 20;
    s.tmy.expv = 0;
    Turn(c.draws);
    EXPECT_EQ(s.tmy.mp, c.mpAfter);
    EXPECT_EQ(s.tmy.hp < 20, !c.disarmed);
    EXPECT_EQ(s.tmy.expv > 0, c.disarmed);
  }
}

// Below 0 (a hero whose first refresh of the turn ended the game still meets her)
// the half is truncated toward zero too.
TEST_F(AdventureTest, WitchHalvesHpTruncatedPlusOne) {
  const std::pair<int32_t, int32_t> cases[] = {{1, 1},   {2, 2},   {3, 2},  {10, 6},
                                               {11, 6},  {29, 15}, {-3, 0}, {-4, -1}};
  for (auto [before, after] : cases) {
    s.tmy.hp = before;
    Turn({{11, 0}, {19, 18}, {2, 1}});
    EXPECT_EQ(s.tmy.hp, after) << "from " << before;
  }
}

// The gold of a win lies in 8..12 (enemy, rare enemy) and 16..20 (witch).
TEST_F(AdventureTest, GoldOfAWinAtBothEnds) {
  const struct {
    Draws draws;
    int32_t gold;
  } cases[] = {
      {{{11, 0}, {19, 0}, {5, 0}}, 8},           {{{11, 0}, {19, 4}, {5, 4}}, 12},
      {{{11, 0}, {19, 17}, {5, 0}, {5, 0}}, 8},  {{{11, 0}, {19, 17}, {5, 0}, {5, 4}}, 12},
      {{{11, 0}, {19, 18}, {2, 0}, {5, 0}}, 16}, {{{11, 0}, {19, 18}, {2, 0}, {5, 4}}, 20},
  };
  for (const auto& c : cases) {
    s.tmy.gold = 0;
    s.tmy.expv = 0;
    w.Clear();
    Turn(c.draws);
    EXPECT_EQ(s.tmy.gold, c.gold);
    ASSERT_EQ(w.texts.size(), 1u);
    EXPECT_TRUE(w.texts[0].ends_with(sj("お金") + std::to_string(c.gold) + sj("円かくとく！")));
  }
}

// Yes sells the larger half of the items at 50 gold each, 0 items included.
TEST_F(AdventureTest, ShopSellsTheLargerHalf) {
  const struct {
    int32_t items, gold, left;
  } cases[] = {{0, 0, 0}, {1, 50, 0}, {5, 150, 2}, {6, 150, 3}, {7, 200, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + " items");
    s.tmy.item = c.items;
    s.tmy.gold = 100;
    w.Clear();
    w.answers = {Answer::Yes};
    Turn({{11, 9}, {8, 7}});
    EXPECT_EQ(s.tmy.gold, 100 + c.gold);
    EXPECT_EQ(s.tmy.item, c.left);
    ASSERT_EQ(w.texts.size(), 2u);
    EXPECT_EQ(w.texts[1], sj("ITEMを半分売った\r") + std::to_string(c.gold) + sj("円手に入れた"));
  }
}

// The ticks that run while the question is open may change the hero and even end
// the game; the turn then goes on with the state they left, the sale included.
TEST_F(AdventureTest, ShopSaleUsesTheStateFoundAfterTheQuestion) {
  s.tmy.item = 6;
  w.answers = {Answer::Yes};
  w.whileAsking = [&] {
    s.tmy.item = 2;
    w.SetEnabled(Ctl::bouken_b, false);
  };
  Turn({{11, 9}, {8, 7}}, false, true);
  EXPECT_EQ(s.tmy.item, 1);
  EXPECT_EQ(s.tmy.gold, 150);
  ASSERT_EQ(w.texts.size(), 2u);
  EXPECT_EQ(w.texts[1], sj("ITEMを半分売った\r50円手に入れた"));
  EXPECT_TRUE(w.visible[Ctl::tokkun_b]);
}

// Half as much again, the larger half when odd; a huge purse wraps at 32 bits.
TEST_F(AdventureTest, DreamCastleGivesHalfAsMuchAgain) {
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0}, {1, 2}, {7, 11}, {10, 15}, {2000000000, -1294967296}, {INT32_MAX, 1073741823}, {-7, -10}};
  for (auto [before, after] : cases) {
    s.tmy.gold = before;
    Turn({{11, 10}, {9, 0}});
    EXPECT_EQ(s.tmy.gold, after) << "from " << before;
  }
}

// The boss message names the map the hero enters, entry mapno + 2; past the table
// the name is empty, and a map number at the top of the range wraps.
TEST_F(AdventureTest, BossNamesTheNextMap) {
  const struct {
    int32_t mapno;
    std::string name;
    int32_t after;
  } cases[] = {
      {0, "みずうみ", 1}, {254, "さいご", 255}, {255, "", 256}, {INT32_MAX, "", INT32_MIN},
  };
  for (const auto& c : cases) {
    s.tmy.mapno = c.mapno;
    s.tmy.expv = 0;
    w.Clear();
    Turn({{11, 0}, {19, 11}});
    ASSERT_EQ(w.texts.size(), 1u);
    EXPECT_TRUE(w.texts[0].ends_with(sj("NEXTMAP【" + c.name + "のほこら】に入った!!"))) << c.mapno;
    EXPECT_EQ(s.tmy.mapno, c.after);
  }
}

// --- the frame of the turn ---

// lv3_f loses one at the start of every turn and never goes below 0.
TEST_F(AdventureTest, TripledLevelCountsDownOverTenTurns) {
  s.lv3_f = 10;
  for (int turn = 1; turn <= 12; ++turn) {
    Turn({{11, 10}, {9, 2}});
    EXPECT_EQ(s.lv3_f, turn < 10 ? 10 - turn : 0) << "after turn " << turn;
  }
  EXPECT_EQ(s.tmy.days, 100 - 12 * 3);
}

// An attack down to 0 HP, or a turn that uses the last days, still ends with the
// training draw and the closing refresh.
TEST_F(AdventureTest, ATurnThatEndsTheHeroStillRunsToTheEnd) {
  s.tmy.hp = 3;
  Turn({{11, 0}, {19, 6}}, false, true);
  EXPECT_EQ(s.tmy.hp, 0);
  auto lines = w.TurnLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[3], "Visible tokkun_b 1");

  w.Clear();
  w.visible[Ctl::tokkun_b] = false;
  s.tmy.hp = 20;
  s.tmy.days = 7;
  Turn({{11, 0}, {19, 5}}, false, true);
  EXPECT_EQ(s.tmy.days, 0);
  lines = w.TurnLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[3], "Visible tokkun_b 1");
}

// A picture that cannot be loaded ends the turn: the day charge stands, the event
// shows and changes nothing, no training draw.
TEST_F(AdventureTest, AMissingPictureAbandonsTheTurn) {
  const struct {
    Draws draws;
    const char* picture;
    const char* sound;
  } cases[] = {
      {{{11, 0}, {19, 0}}, "teki.bmp", "teki.wav"},
      {{{11, 9}, {8, 7}}, "shop2.bmp", "takara.wav"},
      {{{11, 10}, {9, 2}}, "black.bmp", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const PlayerRecord before = s.tmy;
    w.Clear();
    w.badPictures = {c.picture};
    w.messageColour = colour::red;
    rnd.script.Push(5, 0);
    for (auto [n, v] : c.draws) rnd.script.Push(n, v);
    rnd.StartTurn();
    EXPECT_THROW(game.bouken_bClick(), PictureError);
    EXPECT_TRUE(rnd.script.script.empty());
    std::vector<std::string> lines;
    if (c.sound) lines.push_back(std::string("PlayWave ") + c.sound);
    lines.push_back(std::string("LoadPicture ") + c.picture);
    EXPECT_EQ(w.TurnLines(), lines);
    EXPECT_EQ(w.messageColour, colour::white);
    PlayerRecord expected = before;
    expected.days -= 4;
    EXPECT_EQ(s.tmy, expected);
  }
}

// --- DrawTableName ---

TEST_F(AdventureTest, DrawTableNameDrawsAgainWhileEmpty) {
  const struct {
    std::vector<int32_t> filled;  // the non-empty entries
    std::vector<int32_t> draws;   // Random(255) values
    int32_t entry;                // the entry returned
  } cases[] = {
      {{1}, {0}, 1},
      {{255}, {254}, 255},
      {{5}, {0, 3, 254, 4}, 5},
      {{5, 256}, {4}, 5},
  };
  for (const auto& c : cases) {
    NameTable table;
    for (int32_t k : c.filled) table.at(k) = "name" + std::to_string(k);
    for (int32_t v : c.draws) rnd.script.Push(255, v);
    EXPECT_EQ(game.DrawTableName(table), "name" + std::to_string(c.entry));
    EXPECT_TRUE(rnd.script.script.empty());
  }
}

// Entry 256 is never drawn, so a table whose only name is there has none to give:
// the empty name, without a single draw.
TEST_F(AdventureTest, DrawTableNameOfATableWithoutNamesIsEmptyWithoutDrawing) {
  NameTable onlyLast;
  onlyLast.at(256) = "last";
  EXPECT_EQ(game.DrawTableName(onlyLast), "");
  EXPECT_EQ(game.DrawTableName(NameTable{}), "");
}

}  // namespace
}  // namespace zabel
