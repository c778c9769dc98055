// The code-page 932 converter that needs no ICU: the same three conversions as
// CodePage.h, driven by the table in CodePage932Table.h. Builds without ICU (the
// browser build) use it for zabel::sj and the others; builds with ICU keep ICU there
// and have this one too, so a test can hold the two side by side.
//
// The table is made from ICU's own converter by tools/codepage/cp932_table_gen.cpp and
// kept in the repository; a test checks that the file is what ICU gives today.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zabel::cp932_table {

// Same contracts as zabel::sj, zabel::TryToCp932 and zabel::ToUtf8 in CodePage.h.
std::string sj(std::string_view utf8);
bool TryToCp932(std::string_view utf8, std::string& out);
std::string ToUtf8(std::string_view cp932);

// The layout of the table.

// The second byte of a two-byte character. A lead byte followed by any other byte
// decodes as the replacement mark, and the other byte is then read on its own.
constexpr bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

constexpr int kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);  // 60
constexpr int kTrailCount = (0x7E - 0x40 + 1) + (0xFC - 0x80 + 1);  // 188
constexpr int kCellCount = kLeadCount * kTrailCount;

// The place of a two-byte character in the grid of lead bytes by trail bytes.
// Only for a lead byte (IsLeadByte) and a trail byte (IsTrailByte).
constexpr int CellIndex(unsigned char lead, unsigned char trail) {
  const int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
  const int column = trail <= 0x7E ? trail - 0x40 : trail - 0x80 + (0x7E - 0x40 + 1);
  return row * kTrailCount + column;
}

// What a single byte decodes to when it does not decode at all.
constexpr std::uint16_t kNoCharacter = 0xFFFF;

// A run of cells of the grid that decode to characters: `cells` cells from
// `firstCell` on. In a counting run they decode to `value`, `value` + 1, ...; in a
// listed run cell k decodes to kListedValues[value + k]. Cells outside every run do
// not decode.
struct Run {
  std::uint16_t firstCell;
  std::uint16_t cells;
  std::uint16_t value;
};

// Where encoding a character differs from reading the grid backwards (the lowest
// code that decodes to it): a character several codes decode to, or one that no code
// decodes to and the converter's fallbacks still encode. `code` is one byte when
// below 0x100, else lead byte * 256 + trail byte.
struct EncodeOverride {
  std::uint16_t codePoint;
  std::uint16_t code;
};

// Characters the code page cannot hold that encoding drops without a trace instead
// of refusing them (the converter treats them as default-ignorable).
struct CodePointRange {
  std::uint32_t first;
  std::uint32_t last;
};

}  // namespace zabel::cp932_table
