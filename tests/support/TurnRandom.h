// A Random for tests of the adventure turn: the status refresh's draws at both ends
// of the turn are answered by their place, the turn's own draws are scripted.
#pragma once
#include <stdexcept>
#include <string>

#include "game/Random.h"
#include "support/ScriptedRandom.h"

namespace zabel::test {

// The draws of a turn, each answered by its place in the turn. Each refresh, the
// opening one and the closing one, may draw a death's revival Random(6), answered with
// 1 (no revival), and then draws the score's Random(10), answered with 0. Between them
// come the turn's own draws, all scripted (the day charge, the event's, the training
// button's); the closing refresh begins once they are used up. A draw out of its
// place fails the test, so a new Random(10) inside the turn is not taken for the score's.
// Outside a turn (StartTurn not called) every draw is scripted.
class TurnRandom : public Random {
 public:
  ScriptedRandom script;

  void StartTurn() { place_ = Place::Opening; }

  int32_t Next(int32_t n) override {
    switch (place_) {
      case Place::Opening:
        if (n == 6) return 1;
        if (n != 10) throw std::logic_error("the turn opened with Random(" + std::to_string(n) +
                                            ") where the score's Random(10) was due");
        place_ = script.script.empty() ? Place::Closing : Place::Own;
        return 0;
      case Place::Own: {
        const int32_t v = script.Next(n);
        if (script.script.empty()) place_ = Place::Closing;
        return v;
      }
      case Place::Closing:
        if (n == 6) return 1;
        if (n == 10) {
          place_ = Place::Outside;
          return 0;
        }
        throw std::logic_error("the closing refresh drew Random(" + std::to_string(n) +
                               ") after the turn's own draws were used up");
      case Place::Outside:
        break;
    }
    return script.Next(n);
  }

 private:
  enum class Place { Outside, Opening, Own, Closing };
  Place place_ = Place::Outside;
};

}  // namespace zabel::test
