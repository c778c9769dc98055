// A clock that records the waits asked of it and returns at once.
#pragma once
#include <vector>

#include "game/Clock.h"

namespace zabel::test {

class FakeClock : public Clock {
 public:
  std::vector<int> sleeps;
  void Sleep(int ms) override { sleeps.push_back(ms); }
  long Total() const {
    long t = 0;
    for (int s : sleeps) t += s;
    return t;
  }
};

}  // namespace zabel::test
