// What is worked out once for each character of the code page and then kept: its
// drawn text as UTF-8 (DrawnCharacter) and as the desktop's toolkit string. A label
// draws the same few hundred characters over and over, on every refresh.
#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace zabel {

template <typename T>
class PerCharacter {
 public:
  // The value for the character `bytes` (one byte, or a lead and a trail byte): made by
  // `make(bytes)` the first time it is asked for, kept from then on.
  template <typename Make>
  const T& Get(std::string_view bytes, Make&& make) {
    const uint16_t key = Key(bytes);
    auto it = known_.find(key);
    if (it != known_.end()) return it->second;
    return known_.emplace(key, std::forward<Make>(make)(bytes)).first->second;
  }

 private:
  // A lead byte is 0x81 or more, so a pair never meets a single byte.
  static uint16_t Key(std::string_view bytes) {
    return bytes.size() == 2 ? static_cast<uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                                     static_cast<unsigned char>(bytes[1]))
                             : static_cast<unsigned char>(bytes[0]);
  }

  std::unordered_map<uint16_t, T> known_;
};

}  // namespace zabel
