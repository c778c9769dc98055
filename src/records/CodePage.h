// Conversion between the game's byte texts (Japanese Windows code page 932) and
// Unicode. Inside the game every text is a byte string in code page 932; only the
// window converts, to draw and to take typed text.
#pragma once
#include <string>
#include <string_view>

namespace zabel {

// UTF-8 -> code page 932, with the converter's fallbacks on (so U+301C, U+2212 and
// the like map to their code-page forms). A character the code page cannot hold
// becomes '?'. Used for the game's own texts, which are written in UTF-8 in the source.
std::string sj(std::string_view utf8);

// Strict UTF-8 -> code page 932: false (and `out` untouched) when some character has
// no code-page form even with fallbacks. Used for typed text, which must never be garbled.
bool TryToCp932(std::string_view utf8, std::string& out);

// Code page 932 -> UTF-8. Bytes that do not decode become U+FFFD; never fails.
std::string ToUtf8(std::string_view cp932);

// True when `b` is the lead byte of a two-byte character of code page 932.
constexpr bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
// True when `b` can be the second byte of a two-byte character.
constexpr bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// One character of code page 932 (one byte, or a lead and a trail byte) as a label
// draws it, in UTF-8: a control character or a byte that does not decode is the
// replacement mark. The answers are kept: the score label changes on every refresh
// and would otherwise convert each character 100 times a second. Every front end
// draws its labels' characters through this.
const std::string& DrawnCharacter(std::string_view bytes);

// How much of `cp932` a label draws: all of it but a lead byte at the very end, whose
// trail byte the reveal has not shown yet. Every front end draws and announces its
// labels' texts cut there.
size_t DrawnLength(std::string_view cp932);

}  // namespace zabel
