#include "records/CodePage.h"
#include "records/PerCharacter.h"

namespace zabel {

const std::string& DrawnCharacter(std::string_view bytes) {
  static PerCharacter<std::string> known;
  return known.Get(bytes, [](std::string_view b) {
    std::string text = ToUtf8(b);
    // No control character has a glyph: the replacement mark stands for it, as for a
    // byte that does not decode.
    if (text.empty() || (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x20)) text = "\xEF\xBF\xBD";
    return text;
  });
}

size_t DrawnLength(std::string_view s) {
  // Every byte that cannot be a lead byte ends a character, so only the run of
  // possible lead bytes at the end counts: they pair up from its start, and an odd one
  // out is the cut character.
  size_t run = 0;
  while (run < s.size() && IsLeadByte(static_cast<unsigned char>(s[s.size() - 1 - run]))) ++run;
  return run % 2 ? s.size() - 1 : s.size();
}

}  // namespace zabel
