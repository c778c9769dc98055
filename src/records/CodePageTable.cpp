#include "records/CodePageTable.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "records/CodePage.h"
#include "records/CodePage932Table.h"
#include "records/Utf8.h"

namespace zabel::cp932_table {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The table spread out for reading and writing, made once on first use.
struct Maps {
  // What each cell of the grid decodes to; 0 where it does not decode.
  std::array<std::uint16_t, kCellCount> cells{};
  // Every character that encodes, with its code, in the order of the characters.
  std::vector<EncodeOverride> encode;
};

const Maps& TheMaps() {
  static const Maps maps = [] {
    Maps m;
    for (const Run& r : kCountingRuns) {
      for (int k = 0; k < r.cells; ++k) {
        m.cells[static_cast<size_t>(r.firstCell + k)] = static_cast<std::uint16_t>(r.value + k);
      }
    }
    for (const Run& r : kListedRuns) {
      for (int k = 0; k < r.cells; ++k) m.cells[static_cast<size_t>(r.firstCell + k)] = kListedValues[r.value + k];
    }
    // Backwards through the grid, the lowest code of each character first; then the
    // characters that encode otherwise.
    for (unsigned b = 0; b < 256; ++b) {
      if (kSingleBytes[b] != kNoCharacter) m.encode.push_back({kSingleBytes[b], static_cast<std::uint16_t>(b)});
    }
    for (unsigned char lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLeadByte(lead)) continue;
      for (unsigned char trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsTrailByte(trail)) continue;
        const std::uint16_t c = m.cells[static_cast<size_t>(CellIndex(lead, trail))];
        if (c != 0) m.encode.push_back({c, static_cast<std::uint16_t>(lead * 256 + trail)});
      }
    }
    using E = EncodeOverride;
    const auto byCharacter = [](const E& a, const E& b) { return a.codePoint < b.codePoint; };
    const auto sameCharacter = [](const E& a, const E& b) { return a.codePoint == b.codePoint; };
    std::stable_sort(m.encode.begin(), m.encode.end(), byCharacter);
    m.encode.erase(std::unique(m.encode.begin(), m.encode.end(), sameCharacter), m.encode.end());
    for (const EncodeOverride& o : kEncodeOverrides) {
      const auto at = std::lower_bound(m.encode.begin(), m.encode.end(), o, byCharacter);
      if (at != m.encode.end() && at->codePoint == o.codePoint) {
        at->code = o.code;
      } else {
        m.encode.insert(at, o);
      }
    }
    return m;
  }();
  return maps;
}

// Reads the next character of UTF-8 at `i` and moves past it. Ill-formed input reads
// as U+FFFD, one for each longest start of a well-formed sequence (or one for a byte
// that starts none), as ICU's reader does.
char32_t NextCharacter(std::string_view s, size_t& i) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(s[at]); };
  const auto isTrail = [](unsigned char b) { return b >= 0x80 && b <= 0xBF; };
  const unsigned char b = byte(i++);
  if (b < 0x80) return b;
  if (b < 0xC2 || b > 0xF4) return kReplacement;
  if (b < 0xE0) {
    if (i == s.size() || !isTrail(byte(i))) return kReplacement;
    return static_cast<char32_t>(((b & 0x1F) << 6) | (byte(i++) & 0x3F));
  }
  // The second byte's range depends on the first: no overlong forms, no surrogates,
  // nothing above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (b == 0xE0) low = 0xA0;
  if (b == 0xED) high = 0x9F;
  if (b == 0xF0) low = 0x90;
  if (b == 0xF4) high = 0x8F;
  if (i == s.size() || byte(i) < low || byte(i) > high) return kReplacement;
  char32_t c = (b < 0xF0 ? (b & 0x0F) : (b & 0x07));
  c = (c << 6) | (byte(i++) & 0x3F);
  const int rest = b < 0xF0 ? 1 : 2;
  for (int k = 0; k < rest; ++k) {
    if (i == s.size() || !isTrail(byte(i))) return kReplacement;
    c = (c << 6) | (byte(i++) & 0x3F);
  }
  return c;
}

bool IsDropped(char32_t c) {
  return std::any_of(std::begin(kDroppedCharacters), std::end(kDroppedCharacters),
                     [c](const CodePointRange& r) { return c >= r.first && c <= r.last; });
}

// Encodes UTF-8 to code page 932. With `strict` an ill-formed sequence or a character
// without a code fails the whole conversion; otherwise each becomes '?'.
bool Encode(std::string_view utf8, bool strict, std::string& out) {
  const std::vector<EncodeOverride>& encode = TheMaps().encode;
  std::string result;
  result.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = NextCharacter(utf8, i);
    if (c == kReplacement && strict) return false;
    const auto at = std::lower_bound(encode.begin(), encode.end(), c,
                                     [](const EncodeOverride& e, char32_t x) { return e.codePoint < x; });
    if (c <= 0xFFFF && at != encode.end() && at->codePoint == c) {
      if (at->code >= 0x100) result += static_cast<char>(at->code >> 8);
      result += static_cast<char>(at->code & 0xFF);
    } else if (IsDropped(c)) {
      continue;
    } else if (strict) {
      return false;
    } else {
      result += '?';
    }
  }
  out = std::move(result);
  return true;
}

}  // namespace

std::string sj(std::string_view utf8) {
  std::string out;
  Encode(utf8, false, out);
  return out;
}

bool TryToCp932(std::string_view utf8, std::string& out) { return Encode(utf8, true, out); }

std::string ToUtf8(std::string_view cp932) {
  const Maps& maps = TheMaps();
  std::string out;
  out.reserve(cp932.size() * 3);
  for (size_t i = 0; i < cp932.size(); ++i) {
    const auto b = static_cast<unsigned char>(cp932[i]);
    if (!IsLeadByte(b)) {
      AppendUtf8(kSingleBytes[b] == kNoCharacter ? kReplacement : kSingleBytes[b], out);
      continue;
    }
    if (i + 1 == cp932.size() || !IsTrailByte(static_cast<unsigned char>(cp932[i + 1]))) {
      // A lone lead byte; the byte after it, if any, is read on its own.
      AppendUtf8(kReplacement, out);
      continue;
    }
    const std::uint16_t c = maps.cells[static_cast<size_t>(CellIndex(b, static_cast<unsigned char>(cp932[++i])))];
    AppendUtf8(c == 0 ? kReplacement : c, out);
  }
  return out;
}

}  // namespace zabel::cp932_table
