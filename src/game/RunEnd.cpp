// Telling when and how a run ended, from the state the rules leave.
#include "game/RunEnd.h"

#include "game/Numbers.h"

namespace zabel {

RunRecord SummariseRun(const GameState& s) {
  const PlayerRecord& t = s.tmy;
  RunRecord r;
  r.score = s.score;
  r.level = t.lv;
  r.daysUsed = numbers::kStartDays - t.days;
  if (t.days <= 0)
    r.ending = t.st_str >= numbers::kFinalBattleStr ? RunEnding::FinalWon : RunEnding::FinalLost;
  else
    r.ending = RunEnding::Died;
  return r;
}

bool IsFreshRun(const GameState& s) {
  const PlayerRecord& t = s.tmy;
  return t.lv == 1 && t.expv == 0 && t.st_str == 0 && t.st_int == 0 && t.st_vit == 0 && t.st_adx == 0 &&
         t.item == 0 && t.hp == 10 && t.maxhp == 10 && t.mp == 10 && t.maxmp == 10 && t.mapno == 0 &&
         t.gold == 0 && t.reaitem == 0 && t.nakama == 0 && t.days == numbers::kStartDays && s.lv3_f == 0;
}

RunEvents RunWatch::AfterHandler(const GameState& s, const RunFacts& facts) {
  RunEvents ev;
  const bool fresh = facts.timer2On && IsFreshRun(s);
  // A run begins when the refresh starts, or when a restart mid-game put a fresh hero
  // in place of a played one.
  if (facts.timer2On && (!running_ || (fresh && !fresh_))) {
    ev.started = true;
    awaitingName_ = false;
  }
  if (running_ && !facts.timer2On) {
    ev.ended = SummariseRun(s);
    ev.ended->record = facts.entryBoxShown;
    awaitingName_ = facts.entryBoxShown;
  } else if (awaitingName_ && !facts.entryBoxShown && !s.record_unsaved) {
    // The name my.dat holds: a record whose save failed is named once a later save
    // (another OK, or the close) has stored it.
    ev.recordName = s.tmy.name;
    awaitingName_ = false;
  }
  running_ = facts.timer2On;
  fresh_ = fresh;
  return ev;
}

}  // namespace zabel
