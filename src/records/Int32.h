// 32-bit signed numbers of the game. Every sum, difference and product of the
// game's numbers wraps at 32 bits, as the original machine did; these helpers do
// the arithmetic in unsigned form so that signed overflow never happens.
#pragma once
#include <cstdint>

namespace zabel {

constexpr int32_t wrap_add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrap_sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t wrap_mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// Division truncating toward zero; INT32_MIN div -1 wraps to INT32_MIN instead of trapping.
constexpr int32_t wrap_div(int32_t a, int32_t b) {
  if (b == -1) return wrap_sub(0, a);
  return a / b;
}

}  // namespace zabel
