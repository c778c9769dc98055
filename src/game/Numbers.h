// The game's fixed numbers, named once. The rules charge and test with these, and the
// help text quotes them, so the two can never disagree.
#pragma once
#include <cstdint>

namespace zabel::numbers {

// --- a new game ---
constexpr int32_t kStartDays = 365;        // the days a new hero has to live
constexpr int32_t kStartLevel = 1;         // the level of a new hero
constexpr int32_t kStartHpMp = 10;         // HP, MP and their maxima of a new hero

// --- the actions ---
constexpr int32_t kTurnDays = 2;           // an adventure turn's charge
constexpr int32_t kLongTurnOneIn = 5;      // one turn in five charges kTurnDays twice
constexpr int32_t kMagicMp = 2;            // the MP a healing spell costs
constexpr int32_t kMagicDays = 2;          // the days a healing spell costs
constexpr int32_t kMagicHealBonus = 2;     // a spell heals INT + this
constexpr int32_t kTrainingGold = 20;      // the gold one training costs
constexpr int32_t kTrainingDays = 7;       // the days one training costs
constexpr int32_t kTrainingShowOneIn = 50; // after a turn the training button turns up one time in 50
constexpr int32_t kShopDays = 5;           // the days a purchase costs
constexpr int32_t kShopLeastGold = 10;     // the least gold that buys anything
constexpr int32_t kItemPrice = 50;         // the gold the mysterious shop pays for one item
constexpr int32_t kTripledTurns = 10;      // the turn starts the Enen's tripled level holds for
constexpr int32_t kTripledFactor = 3;      // the Enen's blessing multiplies the level by this

// --- the traps of the adventure ---
// A trap is disarmed while the hero has `mp` MP, which it takes. Otherwise it hurts
// Random(draw) + lv x levelTimes + add - ADX, and never less than kTrapLeastDamage.
struct TrapRule {
  int32_t mp, levelTimes, add, draw;
};
constexpr TrapRule kTrap{1, 1, 1, 2};        // the trap: lv + 1 to lv + 2
constexpr TrapRule kFierceTrap{2, 2, 0, 3};  // the fierce trap: 2 lv to 2 lv + 2
constexpr int32_t kTrapLeastDamage = 1;

// --- the status refresh ---
constexpr int32_t kLevelUpExp = 30;        // the experience that raises the level
constexpr int32_t kRevivalOneIn = 6;       // a dead hero is revived one time in six
constexpr int32_t kRevivalHpPart = 10;     // a revived hero comes back with maxhp / 10 + 1 HP
constexpr int32_t kFinalBattleStr = 10;    // the STR that wins the final battle
constexpr int32_t kFinalBattleLevels = 3;  // the levels the won final battle gives
constexpr int32_t kCounterCap = 99;        // the achievement counters stop here
constexpr int32_t kTitleStat = 20;         // STR, INT or ADX above this earns its title
constexpr int32_t kTitleCount = 30;        // rare items or companions above this earn their title
constexpr int32_t kTitleGold = 9999;       // gold above this earns the golden title
constexpr int32_t kScoreCap = 999999;      // the stored score never exceeds this

// --- the new-record box ---
constexpr int32_t kNameBytes = 10;         // the longest name of the new-record box, in bytes

}  // namespace zabel::numbers
