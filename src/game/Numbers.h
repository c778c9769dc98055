// The game's fixed numbers, named once. The rules charge and test with these, and the
// help text quotes them, so the two can never disagree.
#pragma once
#include <cstdint>

namespace zabel::numbers {

constexpr int32_t kStartDays = 365;        // the days a new hero has to live
constexpr int32_t kTurnDays = 2;           // an adventure turn's charge
constexpr int32_t kLongTurnOneIn = 5;      // one turn in five charges kTurnDays twice
constexpr int32_t kMagicMp = 2;            // the MP a healing spell costs
constexpr int32_t kMagicDays = 2;          // the days a healing spell costs
constexpr int32_t kMagicHealBonus = 2;     // a spell heals INT + this
constexpr int32_t kTrainingGold = 20;      // the gold one training costs
constexpr int32_t kTrainingDays = 7;       // the days one training costs
constexpr int32_t kTrainingShowOneIn = 50; // after a turn the training button turns up one time in 50
constexpr int32_t kShopDays = 5;           // the days a purchase costs
constexpr int32_t kLevelUpExp = 30;        // the experience that raises the level
constexpr int32_t kRevivalOneIn = 6;       // a dead hero is revived one time in six
constexpr int32_t kFinalBattleStr = 10;    // the STR that wins the final battle
constexpr int32_t kNameBytes = 10;         // the longest name of the new-record box, in bytes

}  // namespace zabel::numbers
