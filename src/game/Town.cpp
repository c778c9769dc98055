// The town actions: healing by magic, training and the shop. Each is refused when
// the hero cannot pay, and then nothing changes and no refresh runs; otherwise it
// pays, shows what happened and ends with a status refresh, which applies the
// clamps, level-up, death and final battle to the new numbers.
#include <string>

#include "game/Game.h"
#include "game/Numbers.h"
#include "game/Say.h"
#include "game/ShopGoods.h"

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
