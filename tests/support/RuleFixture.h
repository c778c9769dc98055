// A game as the restart leaves it, with a recording window and scripted draws, for
// the tests of the status refresh, the score and the town actions.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/Game.h"
#include "records/CodePage.h"
#include "support/FakeWindow.h"
#include "support/ScriptedRandom.h"

namespace zabel::test {

// The hero's numbers right after a restart.
inline void FreshHero(GameState& s) {
  PlayerRecord& t = s.tmy;
  t.lv = 1;
  t.expv = 0;
  t.st_str = t.st_int = t.st_vit = t.st_adx = t.item = 0;
  t.hp = t.maxhp = t.maxmp = t.mp = 10;
  t.mapno = t.gold = t.reaitem = t.nakama = 0;
  t.days = 365;
  s.score = 0;
  s.lv3_f = 0;
}

class RuleTest : public ::testing::Test {
 protected:
  RuleTest() {
    FreshHero(s);
    // A game in progress: the buttons and the refresh timer are on.
    for (Ctl c : {Ctl::bouken_b, Ctl::magic_b, Ctl::tokkun_b, Ctl::shop_b}) w.enabled[c] = true;
    w.timers[Timer::Timer2] = true;
    w.timers[Timer::Timer3] = false;
    rnd.skip = {10};  // the score's draw, for tests about something else
  }
  // A caption as UTF-8, for readable comparisons.
  std::string Shown(Ctl c) { return ToUtf8(w.captions[c]); }
  // The UTF-8 texts revealed so far.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& t : w.texts) out.push_back(ToUtf8(t));
    return out;
  }

  GameState s;
  FakeWindow w;
  ScriptedRandom rnd;
  Game game{s, w, rnd, "/nonexistent-game-dir"};
};

}  // namespace zabel::test
