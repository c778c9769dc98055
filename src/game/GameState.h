// The whole mutable state of the game: the score, the player record `tmy`, the four
// name tables, two small counters and what the rules read back of what they showed.
// Plain data, read and written by the handlers directly; it exists once per run and
// starts zeroed, the score text as score_l first shows it. The window keeps no fact
// that a rule reads back: it is told, never asked (it is asked only for what the
// player supplies).
#pragma once
#include <cstdint>
#include <string>

#include "records/NameTable.h"
#include "records/PlayerRecord.h"

namespace zabel {

// score_l's caption at start-up; the result file records it when a record is saved
// before any score was shown (the reset button at the title).
inline constexpr const char* kScoreStartCaption = "It's too Far,Don't remenber yours....";

struct GameState {
  int32_t score = 0;
  // The score the last refresh counted without its random term (wrapped, not yet
  // floored or capped): the run's end judges the record on it with a term of its own.
  int32_t score_base = 0;
  PlayerRecord tmy;
  NameTable item_names;
  NameTable nakama_names;
  NameTable reaitem_names;
  NameTable stage_names;  // entry mapno + 1 names the current map
  int32_t lv3_f = 0;      // turn starts for which the tripled level still holds
  int32_t flick = 0;      // title animation: 0 = next tick paints black, 1 = the title
  bool played = false;    // a restart has begun a game in this run: the next one asks first
  std::string score_text = kScoreStartCaption;  // score_l's caption, which the result file records
  bool record_unsaved = false;  // a new record whose save failed: the next save and the close try it again
};

}  // namespace zabel
