#include "records/NameLine.h"

#include <algorithm>

#include "records/CodePage.h"

namespace zabel {

namespace {

// The length of the UTF-8 character that starts with byte `lead` (1 for a stray byte:
// the conversion refuses it then).
size_t CharacterLength(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

// The code point of one UTF-8 character, or 0xFFFD when it is not one whole character.
char32_t CodePointOf(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.empty() || s.size() != CharacterLength(b(0))) return 0xFFFD;
  if (s.size() == 1) return b(0) < 0x80 ? b(0) : 0xFFFD;
  char32_t c = b(0) & (0x7F >> s.size());
  for (size_t i = 1; i < s.size(); ++i) c = (c << 6) | (b(i) & 0x3F);
  return c;
}

bool IsControlCodePoint(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

int OneCharacterBytes(std::string_view ch) {
  if (IsControlCodePoint(CodePointOf(ch))) return -1;
  std::string out;
  if (!TryToCp932(ch, out) || out.empty()) return -1;
  return static_cast<int>(out.size());
}

}  // namespace

int NameCharacterBytes(std::string_view utf8) {
  if (utf8.empty()) return -1;
  int bytes = 0;
  for (size_t i = 0; i < utf8.size();) {
    const size_t len = std::min(CharacterLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    const int b = OneCharacterBytes(utf8.substr(i, len));
    if (b < 0) return -1;
    bytes += b;
    i += len;
  }
  return bytes;
}

bool NameHoldsControl(std::string_view cp932) {
  return std::any_of(cp932.begin(), cp932.end(), [](char ch) {
    const auto b = static_cast<unsigned char>(ch);
    return b < 0x20 || b == 0x7F;
  });
}

NameError::NameError() : FileError(sj("名前に改行や制御文字が含まれているので、記録を保存できません")) {}

void CheckNameLine(std::string_view cp932) {
  if (NameHoldsControl(cp932)) throw NameError();
}

}  // namespace zabel
