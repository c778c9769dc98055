// The UTF-8 form of one Unicode character, written once for the table converter, the
// generator of its table and the tests that hold the converters side by side. Kept in
// a header of its own so that the generator, which links no table, has it too.
#pragma once
#include <string>

namespace zabel {

// Appends the UTF-8 form of `c`, a code point below U+110000, to `out`.
inline void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The UTF-8 form of `c` alone.
inline std::string Utf8Of(char32_t c) {
  std::string s;
  AppendUtf8(c, s);
  return s;
}

}  // namespace zabel
