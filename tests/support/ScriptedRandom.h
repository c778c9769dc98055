// A Random that hands out a scripted sequence and checks the range asked for each
// value, so that a test of a rule also pins down which draws it makes, in order.
#pragma once
#include <deque>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/Random.h"

namespace zabel::test {

class ScriptedRandom : public Random {
 public:
  // Each entry: {n expected, value returned}.
  std::deque<std::pair<int32_t, int32_t>> script;
  // When set, draws beyond the script come from this fallback instead of failing.
  Random* fallback = nullptr;
  // Draws of these sizes are answered with `skipValue` without touching the script:
  // the score's Random(10) on every status refresh, for tests about something else.
  std::set<int32_t> skip;
  int32_t skipValue = 0;

  void Push(int32_t n, int32_t value) { script.emplace_back(n, value); }

  int32_t Next(int32_t n) override {
    if (skip.count(n)) return skipValue;
    if (script.empty()) {
      if (fallback) return fallback->Next(n);
      throw std::logic_error("unscripted Random(" + std::to_string(n) + ")");
    }
    auto [expected, value] = script.front();
    script.pop_front();
    if (expected != n)
      throw std::logic_error("Random(" + std::to_string(n) + ") drawn where Random(" +
                             std::to_string(expected) + ") was scripted");
    return value;
  }
};

}  // namespace zabel::test
