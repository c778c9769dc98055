/*
 * Turns a player record into display rows, one per entry of kTitleRules and in that order. Each
 * rule's member pointer serves twice: it reads the value from the record and finds the matching
 * description.
 */
#include "session/TitleRows.h"

namespace zabel {

namespace {

// What each achievement value counts or records.
const char* What(Int32 PlayerRecord::*value) {
  const struct {
    Int32 PlayerRecord::*value;
    const char* what;
  } kWhat[] = {
      {&PlayerRecord::fuwa_cnt, "フワフワに品物をもらった回数"},
      {&PlayerRecord::enen_cnt, "エンエンにレベルを３倍にしてもらった回数"},
      {&PlayerRecord::angel_cnt, "死んで復活した回数"},
      {&PlayerRecord::jiru_f, "STRが20を超えた"},
      {&PlayerRecord::mhou_f, "INTが20を超えた"},
      {&PlayerRecord::neko_f, "ADXが20を超えた"},
      {&PlayerRecord::treasure_f, "レアアイテムが30を超えた"},
      {&PlayerRecord::hero_f, "仲間が30人を超えた"},
      {&PlayerRecord::ougon_f, "お金が9999Gを超えた"},
  };
  for (const auto& w : kWhat)
    if (w.value == value) return w.what;
  // A rule whose member has no entry above still gets a row, with an empty description.
  return "";
}

}  // namespace

std::vector<TitleRow> TitleRows(const PlayerRecord& rec) {
  std::vector<TitleRow> rows;
  for (const TitleRule& rule : kTitleRules) {
    TitleRow r;
    r.title = rule.utf8;
    r.what = What(rule.value);
    r.value = rec.*(rule.value);
    r.counter = rule.counter;
    r.threshold = rule.counter ? kCounterTitleAt : 1;
    r.need = rule.counter ? std::to_string(r.threshold) + "回以上" : "達成で" + std::to_string(r.threshold);
    r.earned = TitleEarned(rule, rec);
    // An earned title leaves remaining at its default of 0.
    if (r.earned) {
      r.progress = "獲得";
    } else if (rule.counter) {
      // With a threshold of 21, a count of 18 leaves 3, shown as "あと3回".
      r.remaining = kCounterTitleAt - r.value;
      r.progress = "あと" + std::to_string(r.remaining) + "回";
    } else {
      r.remaining = 1;
      r.progress = "未達成";
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace zabel
