// The whole mutable state of the game: the score, the player record `tmy`, the four
// name tables and three small counters. Plain data, read and written by the
// handlers directly; it exists once per run and starts zeroed.
#pragma once
#include <cstdint>

#include "records/NameTable.h"
#include "records/PlayerRecord.h"

namespace zabel {

struct GameState {
  int32_t score = 0;
  PlayerRecord tmy;
  NameTable item_names;
  NameTable nakama_names;
  NameTable reaitem_names;
  NameTable stage_names;  // entry mapno + 1 names the current map
  int32_t lv3_f = 0;      // turn starts for which the tripled level still holds
  int32_t moji_pos = 0;   // step counter of the text reveal; 0 when no reveal runs
  int32_t flick = 0;      // title animation: 0 = next tick paints black, 1 = the title
  bool record_unsaved = false;  // a new record whose save failed: the next save and the close try it again
};

}  // namespace zabel
