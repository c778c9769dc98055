// Randomness of the game. Every Random(n) of the rules goes through one of these,
// handed in: the run's draws through one seeded at each restart, what the clock paces
// (the title's frames, the score label's flicker) through another; tests script the
// values.
#pragma once
#include <cstdint>
#include <random>

namespace zabel {

class Random {
 public:
  virtual ~Random() = default;
  // A uniform integer from 0 to n - 1 (n >= 1).
  virtual int32_t Next(int32_t n) = 0;
  // Starts the sequence anew from `seed`; a scripted sequence ignores it.
  virtual void Seed(uint64_t /*seed*/) {}
};

// The game's generator: a 64-bit Mersenne Twister, reduced to 0..n-1 by a fixed
// multiply-and-shift, so one seed gives the same game on every platform.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(uint64_t seed) : engine_(seed) {}
  void Seed(uint64_t seed) override { engine_.seed(seed); }
  int32_t Next(int32_t n) override {
    const uint64_t r = engine_() >> 32;  // 32 random bits
    return static_cast<int32_t>((r * static_cast<uint64_t>(n)) >> 32);
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace zabel
