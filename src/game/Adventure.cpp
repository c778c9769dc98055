// The adventure turn: bouken_bClick, the draw of the turn's one event, every event
// of the adventure, and DrawTableName.
//
// Each event runs the same sequence: sound, picture, its own draws and amounts, the
// message colour (where the event names one), the message, then its changes. The
// changes are applied raw, without clamps: the closing refresh of the turn clamps,
// levels up and finds the hero dead. A picture that cannot be loaded throws
// PictureError, which ends the turn there; whatever the turn had charged before
// stands.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/Game.h"
#include "game/Numbers.h"
#include "game/Say.h"

namespace zabel {
namespace {

using namespace numbers;

// One change of a simple event: a number of the record goes up (or down) by `by`.
struct Change {
  Int32 PlayerRecord::*field = nullptr;  // none: the row has fewer changes
  int32_t by = 0;
};

// An event that draws nothing and only adds fixed amounts: its sound (none: whatever
// still plays from an earlier action goes on), its picture, the message colour (none:
// the colour the turn set), its message and its changes.
struct SimpleEvent {
  const char* sound;
  const char* picture;
  std::optional<uint32_t> colour;
  const char* message;
  std::array<Change, 2> changes;
};

enum SimpleId {
  kNightfall, kDodged, kEmptyChest,
  kShrineMaxHp, kShrineMaxMp, kGoddessSpring, kDemonSpring,
  kNothing, kEnemyFled, kTimeCastle, kFleetingDolmek,
};

// The simple events, by SimpleId.
const SimpleEvent kSimpleEvents[] = {
    {"hi.wav", "hi.bmp", colour::white, "日が暮れた", {{{&PlayerRecord::days, -5}}}},
    {"teki.wav", "teki.bmp", colour::white, "敵が現れた!!\r敵の攻撃!!\rすばやく交わした!!\r経験値1かくとく！",
     {{{&PlayerRecord::expv, 1}}}},
    {"takara.wav", "kara.bmp", std::nullopt, "宝箱を発見した!!\r空だった････", {}},
    {"hakken.wav", "hokora.bmp", colour::aqua, "しんぴのほこらを見つけた！\r最大Hpが1上がった",
     {{{&PlayerRecord::maxhp, 1}}}},
    {"hakken.wav", "hokora.bmp", colour::aqua, "しんぴのほこらを見つけた！\r最大Mpが1上がった",
     {{{&PlayerRecord::maxmp, 1}}}},
    {"hp.wav", "megami.bmp", colour::aqua, "女神様の泉を見つけた！\rHpが5回復した!!", {{{&PlayerRecord::hp, 5}}}},
    {"hp.wav", "majin.bmp", colour::aqua, "魔人様の泉を見つけた！\rMpが5回復した!!", {{{&PlayerRecord::mp, 5}}}},
    {nullptr, "black.bmp", colour::white, "なにもおきなかった。", {{{&PlayerRecord::days, -1}}}},
    {"teki.wav", "teki.bmp", colour::white, "敵が現れた!!\r敵は逃げて行った!!\rお金を5円拾った",
     {{{&PlayerRecord::gold, 5}}}},
    {"toki.wav", "toki.bmp", colour::yellow, "幻の時間城を発見した!!\r時間が１０日さかのぼった!!",
     {{{&PlayerRecord::days, 10}}}},
    {"dm.wav", "dm2.bmp", colour::yellow, "なんと儚きドルメクにであった！\rお金を500くれた!!",
     {{{&PlayerRecord::gold, 500}, {&PlayerRecord::days, -5}}}},
};

// One turn's event, played against the state, the window and the generator of the
// game. Names come through the game's DrawTableName.
class Event {
 public:
  Event(Game& game, GameState& s, GameWindow& w, Random& rnd)
      : game_(game), t_(s.tmy), s_(s), w_(w), rnd_(rnd) {}

  // Draws the group, then the event inside it, and plays it.
  void Play() {
    const int32_t r = rnd_.Next(11);
    if (r <= 5) {
      Battle(rnd_.Next(19));
    } else if (r == 6) {
      if (rnd_.Next(2) == 0) FierceTrap(); else Play(kSimpleEvents[kEmptyChest]);
    } else if (r <= 8) {
      if (rnd_.Next(2) == 0) Trap(); else TreasureChest();
    } else if (r == 9) {
      Wonder(rnd_.Next(8));
    } else {
      Journey(rnd_.Next(9));
    }
  }

 private:
  void Play(const SimpleEvent& e) {
    if (e.sound) w_.PlayWave(e.sound);
    w_.LoadPicture(e.picture);
    if (e.colour) w_.SetMessageColour(*e.colour);
    Show(e.message);
    for (const Change& c : e.changes)
      if (c.field) t_.*c.field += c.by;
  }

  // --- the battle group ---
  void Battle(int32_t b) {
    switch (b) {
      case 0: case 1: case 2: case 3: case 4: EnemyGold(); break;
      case 5: case 16: Play(kSimpleEvents[kNightfall]); break;
      case 6: case 9: case 10: Attack(kEnemy); break;
      case 7: case 8: EnemyItem(); break;
      case 11: BossDefeated(); break;
      case 12: ExtraDefeated(); break;
      case 13: Attack(kExtra); break;
      case 14: Attack(kBoss); break;
      case 15: Play(kSimpleEvents[kDodged]); break;
      case 17: RareEnemy(); break;
      default: Witch(); break;  // 18
    }
  }

  // Gold of an ordinary win: 8 to 12.
  Int32 EnemyGoldAmount() { return 8 + rnd_.Next(5); }

  void EnemyGold() {
    Start("teki.wav", "teki.bmp");
    const Int32 g = EnemyGoldAmount();
    Say(colour::white, "敵が現れた!!\rあなたの攻撃\r敵を粉砕した!!\r経験値1かくとく！\rお金", g, "円かくとく！");
    t_.expv += 1;
    t_.gold += g;
  }

  void EnemyItem() {
    Start("teki.wav", "teki.bmp");
    const std::string name = game_.DrawTableName(s_.item_names);
    Say(colour::white, "敵が現れた!!\rあなたの攻撃\r敵を粉砕した!!\r経験値1かくとく！\r【", name, "】を見つけた!!");
    t_.expv += 1;
    t_.item += 1;
  }

  // The attacker's bonus over the hero's level.
  enum Attacker { kEnemy = 0, kExtra = 2, kBoss = 3 };

  void Attack(Attacker who) {
    const char* head = nullptr;
    switch (who) {
      case kEnemy: Start("teki.wav", "teki.bmp"); head = "敵が現れた!!\r敵の攻撃!!\r"; break;
      case kExtra: Start("ex.wav", "ex.bmp"); head = "ＥＸＴＲＡエネミーが現れた!!\r敵の攻撃!!\r"; break;
      case kBoss: Start("boss.wav", "boss.bmp"); head = "ボスが現れた!!\rボスの攻撃!!\r"; break;
    }
    // Always the stored level, never the tripled one.
    Int32 d = t_.lv + who - t_.st_vit;
    if (d < 1) d = 1;
    Say(colour::red, head, d, "ダメージ受けた！");
    t_.hp -= d;
  }

  void BossDefeated() {
    Start("boss.wav", "boss.bmp");
    // The map the hero now enters; beyond the table it has the empty name.
    const std::string& name = s_.stage_names[static_cast<int64_t>(t_.mapno) + 2];
    Say(colour::white, "ボスが現れた!!\rあなたの攻撃\rボスをコナゴナにした!!\r経験値を10かくとく！\rNEXTMAP【", name,
        "のほこら】に入った!!");
    t_.mapno += 1;
    t_.expv += 10;
    t_.days -= 10;
  }

  void ExtraDefeated() {
    Start("ex.wav", "ex.bmp");
    const std::string name = game_.DrawTableName(s_.reaitem_names);
    Say(colour::white,
        "ＥＸＴＲＡエネミーが現れた!!\rあなたの攻撃\rなんとかやっつけた!!\r経験値を5かくとく！\rレアitem【", name,
        "】を見つけた!!");
    t_.expv += 5;
    t_.reaitem += 1;
  }

  void RareEnemy() {
    Start("teki.wav", "ene2.bmp");
    if (rnd_.Next(5) == 0) {
      const Int32 g = EnemyGoldAmount();
      Say(colour::white, "珍しい敵が現れた!!\rあなたの攻撃\r敵を粉砕した!!\rなんと経験値20も獲得！\rお金", g,
          "円かくとく！");
      t_.expv += 20;
      t_.gold += g;
    } else {
      Say(colour::white, "珍しい敵が現れた!!\rだが、ものすごい速さで逃げて行った!!");
    }
  }

  void Witch() {
    Start("teki.wav", "ene3.bmp");
    if (rnd_.Next(2) == 0) {
      const Int32 g = 16 + rnd_.Next(5);
      Say(colour::white, "魔女が現れた!!\rあなたの攻撃\r敵を粉砕した!!\r経験値1かくとく！\rお金", g, "円かくとく！");
      t_.expv += 1;
      t_.gold += g;
    } else {
      Say(colour::red, "魔女が現れた!!\r魔法をかけられた!!\rHPが半分になった");
      // Half, truncated toward zero, plus one.
      t_.hp = t_.hp / 2 + 1;
    }
  }

  // --- traps and chests ---
  void FierceTrap() {
    Start("wana.wav", "wana2.bmp");
    if (t_.mp >= kFierceTrap.mp) {
      Show("凶暴なワナがあった!!\rワナを解除した!!\rMPを2消費した\r経験値が2増えた");
      t_.expv += 2;
      t_.mp -= kFierceTrap.mp;
    } else {
      Int32 d = rnd_.Next(kFierceTrap.draw) + kFierceTrap.levelTimes * t_.lv + kFierceTrap.add - t_.st_adx;
      if (d < kTrapLeastDamage) d = kTrapLeastDamage;
      Say(colour::red, "凶暴なワナがあった!!\rMpが足りない!!\r", d, "ダメージうけた");
      t_.hp -= d;
    }
  }

  void Trap() {
    Start("wana.wav", "wana.bmp");
    if (t_.mp >= kTrap.mp) {
      Show("ワナがあった!!\rワナを解除した!!\rMPを1消費した\r経験値が1増えた");
      t_.mp -= kTrap.mp;
      t_.expv += 1;
    } else {
      Int32 d = rnd_.Next(kTrap.draw) + kTrap.levelTimes * t_.lv + kTrap.add - t_.st_adx;
      if (d < kTrapLeastDamage) d = kTrapLeastDamage;
      Say(colour::red, "ワナがあった!!\rMpが足りない!!\r", d, "ダメージうけた");
      t_.hp -= d;
    }
  }

  void TreasureChest() {
    Start("takara.wav", "takara.bmp");
    const std::string name = game_.DrawTableName(s_.item_names);
    Show("宝箱を発見した!!\r【", name, "】を手に入れた!!");
    t_.item += 1;
  }

  // --- the wonders ---
  void Wonder(int32_t v) {
    switch (v) {
      case 0: Play(kSimpleEvents[kShrineMaxHp]); break;
      case 1: Play(kSimpleEvents[kShrineMaxMp]); break;
      case 2: Play(kSimpleEvents[kGoddessSpring]); break;
      case 3: Play(kSimpleEvents[kDemonSpring]); break;
      case 4: RareItem(); break;
      case 5: Fuwafuwa(); break;
      case 6: Enen(); break;
      default: Shop(); break;  // 7
    }
  }

  void RareItem() {
    Start("takara.wav", "rea.bmp");
    const std::string name = game_.DrawTableName(s_.reaitem_names);
    Say(colour::white, "レアitem【", name, "】を見つけた!!");
    t_.reaitem += 1;
  }

  void Fuwafuwa() {
    Start("2.wav", "fuwa.bmp");
    if (rnd_.Next(4) == 0) {
      Say(colour::aqua, "フワフワがいた！\rフワフワは石っころを５個くれた!!\rITEMが５こ増えた!!");
      t_.item += 5;
      t_.fuwa_cnt += 1;
    } else {
      Say(colour::aqua, "フワフワがいた！\rフワフワは手をふっている････");
    }
  }

  void Enen() {
    Start("2.wav", "enen.bmp");
    if (rnd_.Next(5) == 0) {
      Say(colour::aqua, "エンエンがいた！\rエンエンは、アナタのLVを一時的に3倍にした!!");
      s_.lv3_f = kTripledTurns;  // set, not added: a blessing while one runs starts it afresh
      t_.enen_cnt += 1;
    } else {
      Say(colour::aqua, "エンエンがいた！\rエンエンは驚いているようだ････");
    }
  }

  // The question is modal and the 10 ms refresh runs while it is open, so the sale
  // is worked out from the items the hero holds once it is answered.
  void Shop() {
    Start("takara.wav", "shop2.bmp");
    Say(colour::white, "謎のお店を発見!!");
    if (w_.AskYesNo(Text("持っているITEMを半分売りますか?")) != Answer::Yes) return;
    const Int32 half = (t_.item + 1) / 2;  // the larger half when odd
    const Int32 price = kItemPrice * half;
    t_.gold += price;
    t_.item -= half;
    if (t_.item < 0) t_.item = 0;
    Show("ITEMを半分売った\r", price, "円手に入れた");
  }

  // --- the journey ---
  void Journey(int32_t v) {
    switch (v) {
      case 0: case 1: {
        Start("dm.wav", "dm.bmp");
        Say(colour::yellow, "夢のドルメク城を発見した！\rお金が1.5倍になった!!");
        // Half as much again, the larger half when odd.
        t_.gold += (t_.gold + 1) / 2;
        t_.days -= 10;
        break;
      }
      case 2: case 3: Play(kSimpleEvents[kNothing]); break;
      case 4: case 5: Play(kSimpleEvents[kEnemyFled]); break;
      case 6: {
        Start("nakama.wav", "nakama.bmp");
        const std::string name = game_.DrawTableName(s_.nakama_names);
        Say(colour::white, name, "が仲間になった!!");
        t_.nakama += 1;
        t_.days -= 10;
        break;
      }
      case 7: Play(kSimpleEvents[kTimeCastle]); break;
      default: Play(kSimpleEvents[kFleetingDolmek]); break;  // 8
    }
  }

  // The sound, then the picture (which may throw and end the turn).
  void Start(const char* sound, const char* picture) {
    w_.PlayWave(sound);
    w_.LoadPicture(picture);
  }

  template <class... Parts>
  void Say(uint32_t textColour, const Parts&... parts) { zabel::Say(w_, textColour, parts...); }
  template <class... Parts>
  void Show(const Parts&... parts) { zabel::Show(w_, parts...); }

  Game& game_;
  PlayerRecord& t_;
  GameState& s_;
  GameWindow& w_;
  Random& rnd_;
};

}  // namespace

void Game::bouken_bClick() {
  RefreshStatus();
  if (s_.lv3_f >= 1) s_.lv3_f -= 1;  // never below 0, so it cannot wrap
  w_.SetMessageColour(colour::white);
  s_.tmy.days -= kTurnDays;
  if (rnd_.Next(kLongTurnOneIn) == 0) s_.tmy.days -= kTurnDays;
  Event(*this, s_, w_, rnd_).Play();
  if (rnd_.Next(kTrainingShowOneIn) == 0) w_.SetVisible(Ctl::tokkun_b, true);
  RefreshStatus();
}

std::string Game::DrawTableName(const NameTable& table) {
  // A table without a name among entries 1..255 (a missing or empty file) would keep
  // the draw going for ever: it gives the empty name instead.
  bool any = false;
  for (int32_t k = 1; k <= 255 && !any; ++k) any = !table[k].empty();
  if (!any) return {};
  for (;;) {
    const int32_t i = 1 + rnd_.Next(255);
    if (!table[i].empty()) return table[i];
  }
}

}  // namespace zabel
