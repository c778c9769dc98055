// The town actions: healing by magic, training and the shop. Each is refused when
// the hero cannot pay, and then nothing changes and no refresh runs; otherwise it
// pays, shows what happened and ends with a status refresh, which applies the
// clamps, level-up, death and final battle to the new numbers.
#include <string>

#include "game/Game.h"
#include "game/Numbers.h"
#include "game/Say.h"

namespace zabel {

using namespace numbers;

void Game::magic_bClick() {
  PlayerRecord& t = s_.tmy;
  w_.SetMessageColour(colour::white);
  if (t.mp < kMagicMp) {
    Show(w_, "MPが足りない！！");
    return;
  }
  t.mp -= kMagicMp;
  t.days -= kMagicDays;
  const Int32 heal = t.st_int + kMagicHealBonus;
  t.hp += heal;  // may pass maxhp; the refresh clamps it
  w_.PlayWave("hp.wav");
  // The message names the whole heal, even when the clamp takes part of it back.
  Show(w_, "HPが", heal, "回復した!!");
  RefreshStatus();
}

void Game::tokkun_bClick() {
  PlayerRecord& t = s_.tmy;
  w_.SetMessageColour(colour::white);
  if (t.gold < kTrainingGold) {
    Show(w_, "お金が足りない!!");  // the button stays for another try
    return;
  }
  w_.PlayWave("sorin.wav");
  t.gold -= kTrainingGold;
  t.days -= kTrainingDays;
  w_.LoadPicture("tokkun.bmp");

  const int32_t draw = rnd_.Next(14);
  if (draw == 0) {
    Show(w_, "１週間、特訓した!!\r最大HPが1増えた!!");
    t.maxhp += 1;
  } else if (draw == 1) {
    Show(w_, "１週間、特訓した!!\r最大MPが1増えた!!");
    t.maxmp += 1;
  } else if (draw == 2) {
    Show(w_, "１週間、特訓した!!\r攻撃力が1増えた!!");
    t.st_str += 1;
  } else if (draw == 3) {
    Show(w_, "１週間、特訓した!!\r魔力が1増えた!!");
    t.st_int += 1;
  } else if (draw <= 9) {
    Show(w_, "１週間、特訓した!!\r経験値が1増えた");
    t.expv += 1;
  } else if (draw <= 12) {
    Show(w_, "１週間、特訓した!!\r強くなったような気がする");
  } else {
    Show(w_, "１週間、特訓した!!\r経験値が3増えた");
    t.expv += 3;
  }

  // One training a showing: the shopping button beneath comes back into reach.
  w_.SetVisible(Ctl::tokkun_b, false);
  RefreshStatus();
}

namespace {

// What one purchase does to the hero.
enum class Gain { Hp1, Mp1, Adx, Vit, Str, Int, FullHp, Exp5, FullMp, MaxHp, MaxMp, Rare, Days30, Friend, Exp30, NextMap };

struct Purchase {
  int32_t low, high;  // gold carried, both bounds included
  const char* message;
  Gain gain;
};

// The goods by the gold carried: the more gold, the better the goods.
constexpr Purchase kPurchases[] = {
    {10, 15, "「薬草」を買った!!\rHpが１回復した", Gain::Hp1},
    {16, 19, "「赤い実」を買った!!\rMpが１回復した", Gain::Mp1},
    {20, 30, "「素早さの種」を買った!!\rADXが1upした", Gain::Adx},
    {31, 40, "「ハガネのよろい」を買った!!\rVITが1upした", Gain::Vit},
    {41, 80, "「ザベル王剣」を買った!!\rSTRが1upした", Gain::Str},
    {81, 110, "「悪魔の実」を買った!!\rINTが1upした", Gain::Int},
    {111, 130, "「ぷるぽん」を買った!!\rHpが完全回復した", Gain::FullHp},
    {131, 150, "「しあわせの靴」を買った!!\r経験値が5upした", Gain::Exp5},
    {151, 165, "「赤いドレス」を買った!!\rMpが完全回復した", Gain::FullMp},
    {166, 190, "「コクンコクン・クロス」を買った!!\r最大Hpが1upした", Gain::MaxHp},
    {191, 230, "「風の子ＣＯＴＯＲＩ」を買った!!\r最大Mpが1upした", Gain::MaxMp},
    {231, 250, "レアITEM「てぶくろ草」を買った!!", Gain::Rare},
    {251, 300, "「時のたまご」を買った!!\r時が１ヶ月さかのぼった", Gain::Days30},
    {301, 499, "仲間「ザベルザベル」と友達になった!!", Gain::Friend},
    {500, 600, "「遠く風鳴る丘の出来事」を手に入れた!!\r経験値が30upした", Gain::Exp30},
    {601, 700, "「ワームホール」を手に入れた!!\r次のMAPへ移動した", Gain::NextMap},
    {701, 2000, "仲間「ヒーロー・グリングリン」と友達になった!!", Gain::Friend},
    {2001, 9999, "仲間「探す者・シド」と友達になった!!", Gain::Friend},
};
static_assert(kPurchases[0].low == kShopLeastGold, "the cheapest goods cost the least gold that buys");

}  // namespace

void Game::shop_bClick() {
  PlayerRecord& t = s_.tmy;
  w_.SetMessageColour(colour::white);
  if (t.gold < kShopLeastGold) {
    Show(w_, "お金が足りない!!");
    return;
  }
  w_.PlayWave("store.wav");
  t.days -= kShopDays;
  w_.LoadPicture("store.bmp");

  // 10000 gold and more buys nothing at all: no row, no message.
  for (const Purchase& p : kPurchases) {
    if (t.gold < p.low || t.gold > p.high) continue;
    Show(w_, p.message);
    switch (p.gain) {
      case Gain::Hp1: t.hp += 1; break;
      case Gain::Mp1: t.mp += 1; break;
      case Gain::Adx: t.st_adx += 1; break;
      case Gain::Vit: t.st_vit += 1; break;
      case Gain::Str: t.st_str += 1; break;
      case Gain::Int: t.st_int += 1; break;
      case Gain::FullHp: t.hp = t.maxhp; break;
      case Gain::Exp5: t.expv += 5; break;
      case Gain::FullMp: t.mp = t.maxmp; break;
      case Gain::MaxHp: t.maxhp += 1; break;
      case Gain::MaxMp: t.maxmp += 1; break;
      case Gain::Rare: t.reaitem += 1; break;
      case Gain::Days30: t.days += 30; break;
      case Gain::Friend: t.nakama += 1; break;
      case Gain::Exp30: t.expv += 30; break;
      case Gain::NextMap: t.mapno += 1; break;
    }
    // The companions and the rare item are not counted as items.
    if (p.gain != Gain::Rare && p.gain != Gain::Friend) t.item += 1;
    break;
  }
  t.gold = 0;  // the whole purse goes, whatever it bought
  RefreshStatus();
}

}  // namespace zabel
