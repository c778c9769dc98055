// The adventure turn: bouken_bClick, the draw of the turn's one event, every event
// of the adventure, and DrawTableName.
//
// Each event runs the same sequence: sound, picture, its own draws and amounts, the
// message colour (where the event names one), the message, then its changes. The
// changes are applied raw, without clamps: the closing refresh of the turn clamps,
// levels up and finds the hero dead. A picture that cannot be loaded throws
// PictureError, which ends the turn there; whatever the turn had charged before
// stands.
#include <cstdint>
#include <string>

#include "game/Game.h"
#include "records/CodePage.h"
#include "records/Int32.h"

namespace zabel {
namespace {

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
      if (rnd_.Next(2) == 0) FierceTrap(); else EmptyChest();
    } else if (r <= 8) {
      if (rnd_.Next(2) == 0) Trap(); else TreasureChest();
    } else if (r == 9) {
      Wonder(rnd_.Next(8));
    } else {
      Journey(rnd_.Next(9));
    }
  }

 private:
  // --- the battle group ---
  void Battle(int32_t b) {
    switch (b) {
      case 0: case 1: case 2: case 3: case 4: EnemyGold(); break;
      case 5: case 16: Nightfall(); break;
      case 6: case 9: case 10: Attack(kEnemy); break;
      case 7: case 8: EnemyItem(); break;
      case 11: BossDefeated(); break;
      case 12: ExtraDefeated(); break;
      case 13: Attack(kExtra); break;
      case 14: Attack(kBoss); break;
      case 15: Dodged(); break;
      case 17: RareEnemy(); break;
      default: Witch(); break;  // 18
    }
  }

  // Gold of an ordinary win: 8 to 12.
  int32_t EnemyGoldAmount() { return wrap_add(8, rnd_.Next(5)); }

  void EnemyGold() {
    Start("teki.wav", "teki.bmp");
    const int32_t g = EnemyGoldAmount();
    w_.SetMessageColour(colour::white);
    static const std::string text = sj("敵が現れた!!\rあなたの攻撃\r敵を粉砕した!!\r経験値1かくとく！\rお金");
    static const std::string yen = sj("円かくとく！");
    w_.ShowText(text + std::to_string(g) + yen);
    t_.expv = wrap_add(t_.expv, 1);
    t_.gold = wrap_add(t_.gold, g);
  }

  void EnemyItem() {
    Start("teki.wav", "teki.bmp");
    const std::string name = game_.DrawTableName(s_.item_names);
    w_.SetMessageColour(colour::white);
    static const std::string text = sj("敵が現れた!!\rあなたの攻撃\r敵を粉砕した!!\r経験値1かくとく！\r【");
    static const std::string found = sj("】を見つけた!!");
    w_.ShowText(text + name + found);
    t_.expv = wrap_add(t_.expv, 1);
    t_.item = wrap_add(t_.item, 1);
  }

  // The attacker's bonus over the hero's level.
  enum Attacker { kEnemy = 0, kExtra = 2, kBoss = 3 };

  void Attack(Attacker who) {
    static const std::string enemy = sj("敵が現れた!!\r敵の攻撃!!\r");
    static const std::string extra = sj("ＥＸＴＲＡエネミーが現れた!!\r敵の攻撃!!\r");
    static const std::string boss = sj("ボスが現れた!!\rボスの攻撃!!\r");
    static const std::string taken = sj("ダメージ受けた！");
    switch (who) {
      case kEnemy: Start("teki.wav", "teki.bmp"); break;
      case kExtra: Start("ex.wav", "ex.bmp"); break;
      case kBoss: Start("boss.wav", "boss.bmp"); break;
    }
    // Always the stored level, never the tripled one.
    int32_t d = wrap_sub(wrap_add(t_.lv, who), t_.st_vit);
    if (d < 1) d = 1;
    w_.SetMessageColour(colour::red);
    const std::string& head = who == kEnemy ? enemy : who == kExtra ? extra : boss;
    w_.ShowText(head + std::to_string(d) + taken);
    t_.hp = wrap_sub(t_.hp, d);
  }

  void Dodged() {
    Start("teki.wav", "teki.bmp");
    w_.SetMessageColour(colour::white);
    static const std::string text = sj("敵が現れた!!\r敵の攻撃!!\rすばやく交わした!!\r経験値1かくとく！");
    w_.ShowText(text);
    t_.expv = wrap_add(t_.expv, 1);
  }

  void BossDefeated() {
    Start("boss.wav", "boss.bmp");
    // The map the hero now enters; beyond the table it has the empty name.
    const std::string& name = s_.stage_names[static_cast<int64_t>(t_.mapno) + 2];
    w_.SetMessageColour(colour::white);
    static const std::string text =
        sj("ボスが現れた!!\rあなたの攻撃\rボスをコナゴナにした!!\r経験値を10かくとく！\rNEXTMAP【");
    static const std::string entered = sj("のほこら】に入った!!");
    w_.ShowText(text + name + entered);
    t_.mapno = wrap_add(t_.mapno, 1);
    t_.expv = wrap_add(t_.expv, 10);
    t_.days = wrap_sub(t_.days, 10);
  }

  void ExtraDefeated() {
    Start("ex.wav", "ex.bmp");
    const std::string name = game_.DrawTableName(s_.reaitem_names);
    w_.SetMessageColour(colour::white);
    static const std::string text = sj(
        "ＥＸＴＲＡエネミーが現れた!!\rあなたの攻撃\rなんとかやっつけた!!\r経験値を5かくとく！\rレアitem【");
    static const std::string found = sj("】を見つけた!!");
    w_.ShowText(text + name + found);
    t_.expv = wrap_add(t_.expv, 5);
    t_.reaitem = wrap_add(t_.reaitem, 1);
  }

  void RareEnemy() {
    Start("teki.wav", "ene2.bmp");
    if (rnd_.Next(5) == 0) {
      const int32_t g = EnemyGoldAmount();
      w_.SetMessageColour(colour::white);
      static const std::string text =
          sj("珍しい敵が現れた!!\rあなたの攻撃\r敵を粉砕した!!\rなんと経験値20も獲得！\rお金");
      static const std::string yen = sj("円かくとく！");
      w_.ShowText(text + std::to_string(g) + yen);
      t_.expv = wrap_add(t_.expv, 20);
      t_.gold = wrap_add(t_.gold, g);
    } else {
      w_.SetMessageColour(colour::white);
      static const std::string text = sj("珍しい敵が現れた!!\rだが、ものすごい速さで逃げて行った!!");
      w_.ShowText(text);
    }
  }

  void Witch() {
    Start("teki.wav", "ene3.bmp");
    if (rnd_.Next(2) == 0) {
      w_.SetMessageColour(colour::white);
      const int32_t g = wrap_add(16, rnd_.Next(5));
      static const std::string text = sj("魔女が現れた!!\rあなたの攻撃\r敵を粉砕した!!\r経験値1かくとく！\rお金");
      static const std::string yen = sj("円かくとく！");
      w_.ShowText(text + std::to_string(g) + yen);
      t_.expv = wrap_add(t_.expv, 1);
      t_.gold = wrap_add(t_.gold, g);
    } else {
      w_.SetMessageColour(colour::red);
      static const std::string text = sj("魔女が現れた!!\r魔法をかけられた!!\rHPが半分になった");
      w_.ShowText(text);
      // Half, truncated toward zero, plus one.
      t_.hp = wrap_add(wrap_div(t_.hp, 2), 1);
    }
  }

  void Nightfall() {
    Start("hi.wav", "hi.bmp");
    w_.SetMessageColour(colour::white);
    static const std::string text = sj("日が暮れた");
    w_.ShowText(text);
    t_.days = wrap_sub(t_.days, 5);
  }

  // --- traps and chests ---
  void FierceTrap() {
    Start("wana.wav", "wana2.bmp");
    if (t_.mp > 1) {
      static const std::string text = sj("凶暴なワナがあった!!\rワナを解除した!!\rMPを2消費した\r経験値が2増えた");
      w_.ShowText(text);
      t_.expv = wrap_add(t_.expv, 2);
      t_.mp = wrap_sub(t_.mp, 2);
    } else {
      int32_t d = wrap_sub(wrap_add(rnd_.Next(3), wrap_mul(2, t_.lv)), t_.st_adx);
      if (d < 1) d = 1;
      w_.SetMessageColour(colour::red);
      static const std::string text = sj("凶暴なワナがあった!!\rMpが足りない!!\r");
      static const std::string taken = sj("ダメージうけた");
      w_.ShowText(text + std::to_string(d) + taken);
      t_.hp = wrap_sub(t_.hp, d);
    }
  }

  void EmptyChest() {
    Start("takara.wav", "kara.bmp");
    static const std::string text = sj("宝箱を発見した!!\r空だった････");
    w_.ShowText(text);
  }

  void Trap() {
    Start("wana.wav", "wana.bmp");
    if (t_.mp > 0) {
      static const std::string text = sj("ワナがあった!!\rワナを解除した!!\rMPを1消費した\r経験値が1増えた");
      w_.ShowText(text);
      t_.mp = wrap_sub(t_.mp, 1);
      t_.expv = wrap_add(t_.expv, 1);
    } else {
      int32_t d = wrap_sub(wrap_add(wrap_add(rnd_.Next(2), t_.lv), 1), t_.st_adx);
      if (d < 1) d = 1;
      w_.SetMessageColour(colour::red);
      static const std::string text = sj("ワナがあった!!\rMpが足りない!!\r");
      static const std::string taken = sj("ダメージうけた");
      w_.ShowText(text + std::to_string(d) + taken);
      t_.hp = wrap_sub(t_.hp, d);
    }
  }

  void TreasureChest() {
    Start("takara.wav", "takara.bmp");
    const std::string name = game_.DrawTableName(s_.item_names);
    static const std::string text = sj("宝箱を発見した!!\r【");
    static const std::string got = sj("】を手に入れた!!");
    w_.ShowText(text + name + got);
    t_.item = wrap_add(t_.item, 1);
  }

  // --- the wonders ---
  void Wonder(int32_t v) {
    switch (v) {
      case 0: {
        Start("hakken.wav", "hokora.bmp");
        w_.SetMessageColour(colour::aqua);
        static const std::string text = sj("しんぴのほこらを見つけた！\r最大Hpが1上がった");
        w_.ShowText(text);
        t_.maxhp = wrap_add(t_.maxhp, 1);
        break;
      }
      case 1: {
        Start("hakken.wav", "hokora.bmp");
        w_.SetMessageColour(colour::aqua);
        static const std::string text = sj("しんぴのほこらを見つけた！\r最大Mpが1上がった");
        w_.ShowText(text);
        t_.maxmp = wrap_add(t_.maxmp, 1);
        break;
      }
      case 2: {
        Start("hp.wav", "megami.bmp");
        w_.SetMessageColour(colour::aqua);
        static const std::string text = sj("女神様の泉を見つけた！\rHpが5回復した!!");
        w_.ShowText(text);
        t_.hp = wrap_add(t_.hp, 5);
        break;
      }
      case 3: {
        Start("hp.wav", "majin.bmp");
        w_.SetMessageColour(colour::aqua);
        static const std::string text = sj("魔人様の泉を見つけた！\rMpが5回復した!!");
        w_.ShowText(text);
        t_.mp = wrap_add(t_.mp, 5);
        break;
      }
      case 4: RareItem(); break;
      case 5: Fuwafuwa(); break;
      case 6: Enen(); break;
      default: Shop(); break;  // 7
    }
  }

  void RareItem() {
    Start("takara.wav", "rea.bmp");
    const std::string name = game_.DrawTableName(s_.reaitem_names);
    w_.SetMessageColour(colour::white);
    static const std::string text = sj("レアitem【");
    static const std::string found = sj("】を見つけた!!");
    w_.ShowText(text + name + found);
    t_.reaitem = wrap_add(t_.reaitem, 1);
  }

  void Fuwafuwa() {
    Start("2.wav", "fuwa.bmp");
    if (rnd_.Next(4) == 0) {
      w_.SetMessageColour(colour::aqua);
      static const std::string text =
          sj("フワフワがいた！\rフワフワは石っころを５個くれた!!\rITEMが５こ増えた!!");
      w_.ShowText(text);
      t_.item = wrap_add(t_.item, 5);
      t_.fuwa_cnt = wrap_add(t_.fuwa_cnt, 1);
    } else {
      w_.SetMessageColour(colour::aqua);
      static const std::string text = sj("フワフワがいた！\rフワフワは手をふっている････");
      w_.ShowText(text);
    }
  }

  void Enen() {
    Start("2.wav", "enen.bmp");
    if (rnd_.Next(5) == 0) {
      w_.SetMessageColour(colour::aqua);
      static const std::string text = sj("エンエンがいた！\rエンエンは、アナタのLVを一時的に3倍にした!!");
      w_.ShowText(text);
      s_.lv3_f = 10;  // set, not added: a blessing while one runs starts it afresh
      t_.enen_cnt = wrap_add(t_.enen_cnt, 1);
    } else {
      w_.SetMessageColour(colour::aqua);
      static const std::string text = sj("エンエンがいた！\rエンエンは驚いているようだ････");
      w_.ShowText(text);
    }
  }

  // The question is modal and the 10 ms refresh runs while it is open, so the sale
  // is worked out from the items the hero holds once it is answered.
  void Shop() {
    Start("takara.wav", "shop2.bmp");
    w_.SetMessageColour(colour::white);
    static const std::string found = sj("謎のお店を発見!!");
    w_.ShowText(found);
    static const std::string question = sj("持っているITEMを半分売りますか?");
    if (w_.AskYesNo(question) != Answer::Yes) return;
    const int32_t half = wrap_div(wrap_add(t_.item, 1), 2);  // the larger half when odd
    const int32_t price = wrap_mul(50, half);
    t_.gold = wrap_add(t_.gold, price);
    t_.item = wrap_sub(t_.item, half);
    if (t_.item < 0) t_.item = 0;
    static const std::string sold = sj("ITEMを半分売った\r");
    static const std::string got = sj("円手に入れた");
    w_.ShowText(sold + std::to_string(price) + got);
  }

  // --- the journey ---
  void Journey(int32_t v) {
    switch (v) {
      case 0: case 1: {
        Start("dm.wav", "dm.bmp");
        w_.SetMessageColour(colour::yellow);
        static const std::string text = sj("夢のドルメク城を発見した！\rお金が1.5倍になった!!");
        w_.ShowText(text);
        // Half as much again, the larger half when odd.
        t_.gold = wrap_add(t_.gold, wrap_div(wrap_add(t_.gold, 1), 2));
        t_.days = wrap_sub(t_.days, 10);
        break;
      }
      case 2: case 3: {
        // No sound: whatever still plays from an earlier action goes on.
        w_.LoadPicture("black.bmp");
        w_.SetMessageColour(colour::white);
        static const std::string text = sj("なにもおきなかった。");
        w_.ShowText(text);
        t_.days = wrap_sub(t_.days, 1);
        break;
      }
      case 4: case 5: {
        Start("teki.wav", "teki.bmp");
        w_.SetMessageColour(colour::white);
        static const std::string text = sj("敵が現れた!!\r敵は逃げて行った!!\rお金を5円拾った");
        w_.ShowText(text);
        t_.gold = wrap_add(t_.gold, 5);
        break;
      }
      case 6: {
        Start("nakama.wav", "nakama.bmp");
        const std::string name = game_.DrawTableName(s_.nakama_names);
        w_.SetMessageColour(colour::white);
        static const std::string joined = sj("が仲間になった!!");
        w_.ShowText(name + joined);
        t_.nakama = wrap_add(t_.nakama, 1);
        t_.days = wrap_sub(t_.days, 10);
        break;
      }
      case 7: {
        Start("toki.wav", "toki.bmp");
        w_.SetMessageColour(colour::yellow);
        static const std::string text = sj("幻の時間城を発見した!!\r時間が１０日さかのぼった!!");
        w_.ShowText(text);
        t_.days = wrap_add(t_.days, 10);
        break;
      }
      default: {  // 8
        Start("dm.wav", "dm2.bmp");
        w_.SetMessageColour(colour::yellow);
        static const std::string text = sj("なんと儚きドルメクにであった！\rお金を500くれた!!");
        w_.ShowText(text);
        t_.gold = wrap_add(t_.gold, 500);
        t_.days = wrap_sub(t_.days, 5);
        break;
      }
    }
  }

  // The sound, then the picture (which may throw and end the turn).
  void Start(const char* sound, const char* picture) {
    w_.PlayWave(sound);
    w_.LoadPicture(picture);
  }

  Game& game_;
  PlayerRecord& t_;
  GameState& s_;
  GameWindow& w_;
  Random& rnd_;
};

}  // namespace

void Game::bouken_bClick() {
  RefreshStatus();
  if (s_.lv3_f >= 1) s_.lv3_f = wrap_sub(s_.lv3_f, 1);
  w_.SetMessageColour(colour::white);
  s_.tmy.days = wrap_sub(s_.tmy.days, 2);
  if (rnd_.Next(5) == 0) s_.tmy.days = wrap_sub(s_.tmy.days, 2);
  Event(*this, s_, w_, rnd_).Play();
  if (rnd_.Next(50) == 0) w_.SetVisible(Ctl::tokkun_b, true);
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
