// The town actions: healing by magic, training and the shop. Each is refused when
// the hero cannot pay, and then nothing changes and no refresh runs; otherwise it
// pays, shows what happened and ends with a status refresh, which applies the
// clamps, level-up, death and final battle to the new numbers.
#include <array>
#include <string>

#include "game/Game.h"
#include "records/CodePage.h"
#include "records/Int32.h"

namespace zabel {

void Game::magic_bClick() {
  PlayerRecord& t = s_.tmy;
  w_.SetMessageColour(colour::white);
  if (t.mp < 2) {
    static const std::string refused = sj("MPが足りない！！");
    w_.ShowText(refused);
    return;
  }
  t.mp = wrap_sub(t.mp, 2);
  t.days = wrap_sub(t.days, 2);
  const int32_t heal = wrap_add(t.st_int, 2);
  t.hp = wrap_add(t.hp, heal);  // may pass maxhp; the refresh clamps it
  w_.PlayWave("hp.wav");
  // The message names the whole heal, even when the clamp takes part of it back.
  static const std::string open = sj("HPが");
  static const std::string close = sj("回復した!!");
  w_.ShowText(open + std::to_string(heal) + close);
  RefreshStatus();
}

void Game::tokkun_bClick() {
  PlayerRecord& t = s_.tmy;
  w_.SetMessageColour(colour::white);
  if (t.gold < 20) {
    static const std::string refused = sj("お金が足りない!!");
    w_.ShowText(refused);  // the button stays for another try
    return;
  }
  w_.PlayWave("sorin.wav");
  t.gold = wrap_sub(t.gold, 20);
  t.days = wrap_sub(t.days, 7);
  w_.LoadPicture("tokkun.bmp");

  static const std::string maxHp = sj("１週間、特訓した!!\r最大HPが1増えた!!");
  static const std::string maxMp = sj("１週間、特訓した!!\r最大MPが1増えた!!");
  static const std::string str = sj("１週間、特訓した!!\r攻撃力が1増えた!!");
  static const std::string mag = sj("１週間、特訓した!!\r魔力が1増えた!!");
  static const std::string exp1 = sj("１週間、特訓した!!\r経験値が1増えた");
  static const std::string nothing = sj("１週間、特訓した!!\r強くなったような気がする");
  static const std::string exp3 = sj("１週間、特訓した!!\r経験値が3増えた");
  const int32_t draw = rnd_.Next(14);
  if (draw == 0) {
    w_.ShowText(maxHp);
    t.maxhp = wrap_add(t.maxhp, 1);
  } else if (draw == 1) {
    w_.ShowText(maxMp);
    t.maxmp = wrap_add(t.maxmp, 1);
  } else if (draw == 2) {
    w_.ShowText(str);
    t.st_str = wrap_add(t.st_str, 1);
  } else if (draw == 3) {
    w_.ShowText(mag);
    t.st_int = wrap_add(t.st_int, 1);
  } else if (draw <= 9) {
    w_.ShowText(exp1);
    t.expv = wrap_add(t.expv, 1);
  } else if (draw <= 12) {
    w_.ShowText(nothing);
  } else {
    w_.ShowText(exp3);
    t.expv = wrap_add(t.expv, 3);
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
constexpr size_t kPurchaseCount = sizeof kPurchases / sizeof kPurchases[0];

}  // namespace

void Game::shop_bClick() {
  PlayerRecord& t = s_.tmy;
  w_.SetMessageColour(colour::white);
  if (t.gold < 10) {
    static const std::string refused = sj("お金が足りない!!");
    w_.ShowText(refused);
    return;
  }
  w_.PlayWave("store.wav");
  t.days = wrap_sub(t.days, 5);
  w_.LoadPicture("store.bmp");

  static const auto messages = [] {
    std::array<std::string, kPurchaseCount> m;
    for (size_t i = 0; i < kPurchaseCount; ++i) m[i] = sj(kPurchases[i].message);
    return m;
  }();
  // 10000 gold and more buys nothing at all: no row, no message.
  for (size_t i = 0; i < kPurchaseCount; ++i) {
    const Purchase& p = kPurchases[i];
    if (t.gold < p.low || t.gold > p.high) continue;
    w_.ShowText(messages[i]);
    switch (p.gain) {
      case Gain::Hp1: t.hp = wrap_add(t.hp, 1); break;
      case Gain::Mp1: t.mp = wrap_add(t.mp, 1); break;
      case Gain::Adx: t.st_adx = wrap_add(t.st_adx, 1); break;
      case Gain::Vit: t.st_vit = wrap_add(t.st_vit, 1); break;
      case Gain::Str: t.st_str = wrap_add(t.st_str, 1); break;
      case Gain::Int: t.st_int = wrap_add(t.st_int, 1); break;
      case Gain::FullHp: t.hp = t.maxhp; break;
      case Gain::Exp5: t.expv = wrap_add(t.expv, 5); break;
      case Gain::FullMp: t.mp = t.maxmp; break;
      case Gain::MaxHp: t.maxhp = wrap_add(t.maxhp, 1); break;
      case Gain::MaxMp: t.maxmp = wrap_add(t.maxmp, 1); break;
      case Gain::Rare: t.reaitem = wrap_add(t.reaitem, 1); break;
      case Gain::Days30: t.days = wrap_add(t.days, 30); break;
      case Gain::Friend: t.nakama = wrap_add(t.nakama, 1); break;
      case Gain::Exp30: t.expv = wrap_add(t.expv, 30); break;
      case Gain::NextMap: t.mapno = wrap_add(t.mapno, 1); break;
    }
    // The companions and the rare item are not counted as items.
    if (p.gain != Gain::Rare && p.gain != Gain::Friend) t.item = wrap_add(t.item, 1);
    break;
  }
  t.gold = 0;  // the whole purse goes, whatever it bought
  RefreshStatus();
}

}  // namespace zabel
