#include "session/Seeds.h"

#include <limits>

namespace zabel {

namespace {

// The blank at the front of `s`, in bytes: a space, a tab, or the full-width space.
size_t BlankAt(std::string_view s) {
  if (!s.empty() && (s[0] == ' ' || s[0] == '\t')) return 1;
  if (s.substr(0, 3) == "\xE3\x80\x80") return 3;  // U+3000
  return 0;
}

// The digit at the front of `s` and its length in bytes: ASCII, or full-width ０-９
// (U+FF10..U+FF19, EF BC 90..99); -1 when none.
int DigitAt(std::string_view s, size_t* length) {
  if (!s.empty() && s[0] >= '0' && s[0] <= '9') {
    *length = 1;
    return s[0] - '0';
  }
  if (s.size() >= 3 && s[0] == '\xEF' && s[1] == '\xBC' && static_cast<unsigned char>(s[2]) >= 0x90 &&
      static_cast<unsigned char>(s[2]) <= 0x99) {
    *length = 3;
    return static_cast<unsigned char>(s[2]) - 0x90;
  }
  return -1;
}

}  // namespace

const char* const kNotASeedMessage = "種は 0 から 18446744073709551615 までの数字で入れてください。";

std::optional<uint64_t> ParseSeed(std::string_view typed) {
  while (size_t n = BlankAt(typed)) typed.remove_prefix(n);
  uint64_t seed = 0;
  bool any = false;
  size_t length = 0;
  for (int d; (d = DigitAt(typed, &length)) >= 0; typed.remove_prefix(length)) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    if (seed > (kMax - static_cast<uint64_t>(d)) / 10) return std::nullopt;  // past 64 bits
    seed = seed * 10 + static_cast<uint64_t>(d);
    any = true;
  }
  while (size_t n = BlankAt(typed)) typed.remove_prefix(n);
  if (!any || !typed.empty()) return std::nullopt;
  return seed;
}

uint64_t ClockSeedOf(uint64_t clockBits) { return clockBits % 1000000000ull; }

std::string SeedText(uint64_t seed) { return std::to_string(seed); }

uint64_t DailySeed(int year, int month, int day) {
  return static_cast<uint64_t>(year) * 10000 + static_cast<uint64_t>(month) * 100 + static_cast<uint64_t>(day);
}

}  // namespace zabel
