// The titles of the result file as both front ends' records windows show them: what
// each rests on, what earns it, and how far the record in play is from it.
#pragma once

#include <string>
#include <vector>

#include "records/RecordFiles.h"

namespace zabel {

struct TitleRow {
  std::string title;      // the title as the result file writes it (UTF-8)
  std::string what;       // what the value counts or records, in the player's words
  int32_t value = 0;
  bool counter = false;   // a counter (else a flag)
  int32_t threshold = 0;  // the value that earns the title (a flag: 1)
  std::string need;       // what earns it: "21回以上", "達成で1"
  bool earned = false;
  int32_t remaining = 0;  // how far from the threshold: 0 when earned
  std::string progress;   // "獲得", "あと3回" or "未達成"
};

// The nine titles in the order of the result file's title line.
std::vector<TitleRow> TitleRows(const PlayerRecord& rec);

}  // namespace zabel
