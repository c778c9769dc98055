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

// A number of the game that wraps by itself: `gold += g` and `gold + 1` wrap at 32
// bits like the original machine's numbers. It is an int32_t everywhere else: it
// converts to and from one implicitly, so comparisons, the file routines and
// std::to_string see a plain number. Mixed arithmetic with an int32_t stays wrapping
// (the overloads below beat the built-in operators); with wider types, convert first.
class Int32 {
 public:
  constexpr Int32() = default;
  constexpr Int32(int32_t v) : v_(v) {}
  constexpr operator int32_t() const { return v_; }

  constexpr Int32& operator+=(Int32 b) { v_ = wrap_add(v_, b.v_); return *this; }
  constexpr Int32& operator-=(Int32 b) { v_ = wrap_sub(v_, b.v_); return *this; }
  constexpr Int32& operator*=(Int32 b) { v_ = wrap_mul(v_, b.v_); return *this; }
  constexpr Int32& operator/=(Int32 b) { v_ = wrap_div(v_, b.v_); return *this; }

  friend constexpr Int32 operator-(Int32 a) { return wrap_sub(0, a.v_); }

  friend constexpr Int32 operator+(Int32 a, Int32 b) { return wrap_add(a.v_, b.v_); }
  friend constexpr Int32 operator+(Int32 a, int32_t b) { return wrap_add(a.v_, b); }
  friend constexpr Int32 operator+(int32_t a, Int32 b) { return wrap_add(a, b.v_); }
  friend constexpr Int32 operator-(Int32 a, Int32 b) { return wrap_sub(a.v_, b.v_); }
  friend constexpr Int32 operator-(Int32 a, int32_t b) { return wrap_sub(a.v_, b); }
  friend constexpr Int32 operator-(int32_t a, Int32 b) { return wrap_sub(a, b.v_); }
  friend constexpr Int32 operator*(Int32 a, Int32 b) { return wrap_mul(a.v_, b.v_); }
  friend constexpr Int32 operator*(Int32 a, int32_t b) { return wrap_mul(a.v_, b); }
  friend constexpr Int32 operator*(int32_t a, Int32 b) { return wrap_mul(a, b.v_); }
  // Truncates toward zero, as `div` does.
  friend constexpr Int32 operator/(Int32 a, Int32 b) { return wrap_div(a.v_, b.v_); }
  friend constexpr Int32 operator/(Int32 a, int32_t b) { return wrap_div(a.v_, b); }
  friend constexpr Int32 operator/(int32_t a, Int32 b) { return wrap_div(a, b.v_); }

 private:
  int32_t v_ = 0;
};

static_assert(sizeof(Int32) == sizeof(int32_t));
static_assert(Int32(INT32_MAX) + 1 == INT32_MIN);
static_assert(Int32(INT32_MIN) - 1 == INT32_MAX);
static_assert(2 * Int32(0x40000000) == INT32_MIN);
static_assert(Int32(INT32_MIN) / -1 == INT32_MIN);
static_assert(Int32(-7) / 2 == -3);

}  // namespace zabel
