// A name table: 256 text entries numbered 1 to 256, entry k holding line k of its
// file (code page 932 bytes as they stand). Reading an entry outside 1..256 gives
// the empty name, the same as an empty line.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace zabel {

struct NameTable {
  static constexpr int32_t kSize = 256;
  std::array<std::string, kSize> entries;  // entries[k - 1] is entry k

  const std::string& operator[](int64_t k) const {
    static const std::string empty;
    if (k < 1 || k > kSize) return empty;
    return entries[static_cast<size_t>(k - 1)];
  }
  std::string& at(int32_t k) { return entries.at(static_cast<size_t>(k - 1)); }
};

}  // namespace zabel
