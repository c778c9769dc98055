#include "game/Say.h"

#include <cstring>
#include <unordered_map>

#include "records/CodePage.h"

namespace zabel {

const std::string& Kept(const char* utf8) {
  // The status refresh asks for its texts every 10 ms, so the look-up is by address: a
  // literal keeps its address for the run. A text that is not a literal may come back
  // at an address another text had, so the bytes are compared as well.
  struct Entry {
    std::string utf8;
    std::string cp932;
  };
  static std::unordered_map<const char*, Entry> kept;
  Entry& e = kept[utf8];
  if (e.cp932.empty() || std::strcmp(e.utf8.c_str(), utf8) != 0) {
    e.utf8 = utf8;
    e.cp932 = sj(utf8);
  }
  return e.cp932;
}

namespace text_part {

void Append(std::string& out, const char* utf8) {
  // Printable ASCII and CR are the same in code page 932 (the code-page tests hold
  // this), so they need no look-up. Not all of ASCII: the converter moves a few
  // control codes (0x1A, 0x1C, 0x7F).
  const auto plain = [](char c) { return c == '\r' || (c >= 0x20 && c < 0x7F); };
  const char* p = utf8;
  while (*p != '\0' && plain(*p)) ++p;
  if (*p == '\0') {
    out.append(utf8, static_cast<size_t>(p - utf8));
  } else {
    out += Kept(utf8);
  }
}

}  // namespace text_part
}  // namespace zabel
