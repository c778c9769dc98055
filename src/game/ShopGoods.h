// The shop's goods: one purchase by the gold carried, the more gold the better. The
// shop (Town.cpp) buys by this table and the help lists it.
#pragma once
#include <cstdint>

#include "game/Numbers.h"

namespace zabel {

// What one purchase does to the hero.
enum class Gain { Hp1, Mp1, Adx, Vit, Str, Int, FullHp, Exp5, FullMp, MaxHp, MaxMp, Rare, Days30, Friend, Exp30, NextMap };

struct Purchase {
  int32_t low, high;  // gold carried, both bounds included
  const char* message;
  Gain gain;
};

// The goods by the gold carried: the more gold, the better the goods.
inline constexpr Purchase kPurchases[] = {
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
static_assert(kPurchases[0].low == numbers::kShopLeastGold, "the cheapest goods cost the least gold that buys");

}  // namespace zabel
