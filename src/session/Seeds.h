// The seed of a run: how the player types one, how the game writes one, and the seed
// of the day. A run's draws all come from its own generator, seeded at ＲｅＳＴＡＲＴ,
// so one seed gives the same run wherever it is played.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zabel {

// The seed a player typed (UTF-8): decimal digits, ASCII or full-width (０-９), with
// blanks (spaces, full-width spaces, tabs) around them allowed; the number must fit
// in 64 bits. Anything else (no digit, a sign, a letter, a blank between digits, a
// number too large): nothing.
std::optional<uint64_t> ParseSeed(std::string_view typed);

// The seed as the game writes and shows it: decimal, ASCII digits.
std::string SeedText(uint64_t seed);

// The seed of the adventure of the day: year * 10000 + month * 100 + day of the
// player's local date, the same for every player on that day.
uint64_t DailySeed(int year, int month, int day);

// The seed of a run the player did not seed, from bits of the clock: at most nine
// digits, so that it is easy to read out and type again.
uint64_t ClockSeedOf(uint64_t clockBits);

// The box text (UTF-8) for a typed text that is no seed.
extern const char* const kNotASeedMessage;

}  // namespace zabel
