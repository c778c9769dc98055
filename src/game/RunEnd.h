// How the window learns that a run ended, and how it ended. The rules end a run by
// switching off Timer2 (death without revival, also at the end of the final battle's
// loop); the new-record box then asks for a name, whose OK stores the record. None of
// this is an event of its own, so the session looks at the state after each of its
// handlers and lets RunWatch tell what changed.
#pragma once
#include <optional>
#include <string>

#include "game/GameState.h"
#include "records/RunHistory.h"

namespace zabel {

// The finished run that `s` holds: score, stored level, days used and how it ended
// (the final battle when the days are used up, else a death). The date is left empty.
RunRecord SummariseRun(const GameState& s);

// True when `s` is a game just begun: every number the restart sets at its start value.
bool IsFreshRun(const GameState& s);

// What the orders of the rules have left, as the session saw them pass (no window is
// asked).
struct RunFacts {
  bool timer2On = false;       // the status refresh runs
  bool entryBoxShown = false;  // the new-record box is up
};

// What happened since the last look.
struct RunEvents {
  bool started = false;                 // a new run began (the restart went through)
  std::optional<RunRecord> ended;       // a run ended: its summary
  std::optional<std::string> recordName;  // the record of the run that ended was stored in my.dat under this name
};

class RunWatch {
 public:
  // Call when the outermost handler of the session (a click, a timer tick, a key) has
  // returned, never inside one: an adventure turn still refreshes after the tick that
  // ended its game, and the summary must see that last refresh.
  RunEvents AfterHandler(const GameState& s, const RunFacts& facts);

 private:
  bool running_ = false;
  bool fresh_ = false;
  bool awaitingName_ = false;
};

}  // namespace zabel
