// Writes src/records/CodePage932Table.h, the code-page 932 table of the converter that
// needs no ICU, by asking ICU's converter (zabel::cp932_icu::sj, TryToCp932 and
// ToUtf8) about every byte, every pair of bytes and every Unicode character.
//
//   cp932_table_gen > src/records/CodePage932Table.h    rewrites the table
//   cp932_table_gen --check src/records/CodePage932Table.h
//                                                       fails when the file differs
//
// It first checks that ICU behaves the way the table can describe (single bytes never
// combine, a lead byte takes exactly the trail bytes of IsTrailByte, every character
// encodes on its own) and stops with a message where it does not.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "records/CodePage.h"
#include "records/CodePageIcu.h"
#include "records/CodePageTable.h"
#include "records/Utf8.h"

namespace {

using zabel::cp932_table::CellIndex;
using zabel::cp932_table::CodePointRange;
using zabel::cp932_table::EncodeOverride;
using zabel::cp932_table::IsTrailByte;
using zabel::cp932_table::kCellCount;
using zabel::cp932_table::kNoCharacter;
using zabel::cp932_table::Run;

constexpr char32_t kReplacement = 0xFFFD;
// The shortest stretch of consecutive characters worth a counting run of its own.
constexpr int kShortestCountingRun = 4;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "cp932_table_gen: %s\n", why.c_str());
  std::exit(2);
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// The characters of well-formed UTF-8 (what ToUtf8 gives).
std::u32string Characters(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += c;
    i += static_cast<size_t>(length);
  }
  return out;
}

std::u32string Decode(std::initializer_list<unsigned> bytes) {
  std::string s;
  for (unsigned b : bytes) s += static_cast<char>(b);
  return Characters(zabel::cp932_icu::ToUtf8(s));
}

struct Table {
  std::vector<std::uint16_t> singleBytes = std::vector<std::uint16_t>(256, kNoCharacter);
  std::vector<char32_t> cells = std::vector<char32_t>(kCellCount, 0);  // 0: does not decode
  std::vector<Run> countingRuns;
  std::vector<Run> listedRuns;
  std::vector<std::uint16_t> listedValues;
  std::vector<EncodeOverride> overrides;
  std::vector<CodePointRange> dropped;
  int decodedCells = 0;
  int encodedCharacters = 0;
};

void ReadSingleBytes(Table& t) {
  for (unsigned b = 0; b < 256; ++b) {
    const std::u32string alone = Decode({b});
    if (alone.size() != 1) Fail("byte " + Hex(b, 2) + " does not decode to one character");
    if (zabel::IsLeadByte(static_cast<unsigned char>(b))) {
      if (alone[0] != kReplacement) Fail("lone lead byte " + Hex(b, 2) + " decodes");
      continue;
    }
    if (alone[0] != kReplacement) {
      if (alone[0] > 0xFFFE) Fail("byte " + Hex(b, 2) + " decodes beyond the table's range");
      t.singleBytes[b] = static_cast<std::uint16_t>(alone[0]);
    }
    for (unsigned next = 0; next < 256; ++next) {
      if (Decode({b, next}) != alone + Decode({next})) {
        Fail("byte " + Hex(b, 2) + " combines with " + Hex(next, 2));
      }
    }
  }
}

void ReadPairs(Table& t) {
  for (unsigned lead = 0; lead < 256; ++lead) {
    if (!zabel::IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 0; trail < 256; ++trail) {
      const std::u32string pair = Decode({lead, trail});
      const std::string where = Hex(lead * 256 + trail, 4);
      if (!IsTrailByte(static_cast<unsigned char>(trail))) {
        if (pair != U"\uFFFD" + Decode({trail})) Fail(where + " takes a byte that is no trail byte");
        continue;
      }
      if (pair.size() != 1) Fail(where + " does not decode to one character");
      if (pair[0] == kReplacement) continue;
      if (pair[0] == 0 || pair[0] > 0xFFFE) Fail(where + " decodes to a character the table cannot hold");
      t.cells[static_cast<size_t>(CellIndex(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)))] =
          pair[0];
      ++t.decodedCells;
    }
  }
}

// Splits the decoding cells into counting runs (at least kShortestCountingRun
// consecutive characters) and listed runs (everything else that decodes).
void MakeRuns(Table& t) {
  const auto counting = [&](size_t from) {
    size_t to = from + 1;
    while (to < t.cells.size() && t.cells[to] != 0 && t.cells[to] == t.cells[to - 1] + 1) ++to;
    return to - from;
  };
  size_t i = 0;
  while (i < t.cells.size()) {
    if (t.cells[i] == 0) {
      ++i;
      continue;
    }
    const size_t length = counting(i);
    if (length >= kShortestCountingRun) {
      t.countingRuns.push_back({static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(length),
                                static_cast<std::uint16_t>(t.cells[i])});
      i += length;
      continue;
    }
    const size_t first = i;
    while (i < t.cells.size() && t.cells[i] != 0 && counting(i) < kShortestCountingRun) i += counting(i);
    t.listedRuns.push_back({static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(i - first),
                            static_cast<std::uint16_t>(t.listedValues.size())});
    for (size_t k = first; k < i; ++k) t.listedValues.push_back(static_cast<std::uint16_t>(t.cells[k]));
  }
}

void ReadCharacters(Table& t) {
  // Reading the grid backwards: the lowest code that decodes to each character.
  std::map<char32_t, unsigned> backwards;
  for (unsigned b = 0; b < 256; ++b) {
    if (t.singleBytes[b] != kNoCharacter) backwards.emplace(t.singleBytes[b], b);
  }
  for (unsigned lead = 0; lead < 256; ++lead) {
    if (!zabel::IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 0; trail < 256; ++trail) {
      if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
      const char32_t c =
          t.cells[static_cast<size_t>(CellIndex(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)))];
      if (c != 0) backwards.emplace(c, lead * 256 + trail);
    }
  }

  bool inDropped = false;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string text = zabel::Utf8Of(c);
    const std::string substituted = zabel::cp932_icu::sj(text);
    std::string strict;
    bool encodes = zabel::cp932_icu::TryToCp932(text, strict);
    if (c == kReplacement) {
      // TryToCp932 refuses U+FFFD before the converter sees it; sj shows the rest.
      if (substituted != "?") Fail("U+FFFD encodes");
      encodes = false;
    } else if (encodes && strict != substituted) {
      Fail("sj and TryToCp932 disagree on U+" + Hex(c, 4));
    } else if (!encodes && substituted != "?") {
      Fail("U+" + Hex(c, 4) + " is refused but not replaced by '?'");
    }
    const bool dropped = encodes && strict.empty();
    if (dropped) {
      if (inDropped) {
        t.dropped.back().last = c;
      } else {
        t.dropped.push_back({c, c});
      }
    }
    inDropped = dropped;
    const auto found = backwards.find(c);
    if (!encodes || dropped) {
      if (found != backwards.end()) Fail("U+" + Hex(c, 4) + " decodes but does not encode");
      continue;
    }
    if (strict.size() > 2) Fail("U+" + Hex(c, 4) + " encodes to more than one character");
    const unsigned code = strict.size() == 1
                              ? static_cast<unsigned char>(strict[0])
                              : static_cast<unsigned char>(strict[0]) * 256u + static_cast<unsigned char>(strict[1]);
    if ((strict.size() == 1) == zabel::IsLeadByte(static_cast<unsigned char>(strict[0])) ||
        (strict.size() == 2 && !IsTrailByte(static_cast<unsigned char>(strict[1])))) {
      Fail("U+" + Hex(c, 4) + " encodes to bytes that are no character");
    }
    if (c > 0xFFFF) Fail("U+" + Hex(c, 4) + " encodes: the table holds the first plane only");
    ++t.encodedCharacters;
    if (found == backwards.end() || found->second != code) {
      t.overrides.push_back({static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(code)});
    }
  }
}

template <typename T, typename Format>
void WriteArray(std::ostream& out, const char* type, const char* name, const std::vector<T>& items, int perLine,
                Format format) {
  out << "inline constexpr " << type << ' ' << name << "[] = {";
  for (size_t i = 0; i < items.size(); ++i) {
    out << (i % static_cast<size_t>(perLine) == 0 ? "\n    " : " ") << format(items[i]) << ',';
  }
  out << "\n};\n\n";
}

std::string Generate(const Table& t) {
  std::ostringstream out;
  out << "// Code page 932 as the game's ICU converter (\"windows-31j\") reads and writes it.\n"
         "// Generated by tools/codepage/cp932_table_gen.cpp: do not edit. To rewrite it after\n"
         "// building with ICU: build/src/records/cp932_table_gen > src/records/CodePage932Table.h\n"
         "// The layout is described in CodePageTable.h. Included by CodePageTable.cpp only.\n"
         "#pragma once\n"
         "#include <cstdint>\n\n"
         "#include \"records/CodePageTable.h\"\n\n"
         "namespace zabel::cp932_table {\n\n"
         "// What each byte that is no lead byte decodes to (kNoCharacter: the replacement mark).\n";
  WriteArray(out, "std::uint16_t", "kSingleBytes", t.singleBytes, 12, [](std::uint16_t v) { return Hex(v, 4); });
  const auto run = [](const Run& r) {
    return "{" + std::to_string(r.firstCell) + ", " + std::to_string(r.cells) + ", " + Hex(r.value, 4) + "}";
  };
  out << "// Cells that decode to consecutive characters.\n";
  WriteArray(out, "Run", "kCountingRuns", t.countingRuns, 4, run);
  out << "// Cells that decode to the characters listed in kListedValues.\n";
  WriteArray(out, "Run", "kListedRuns", t.listedRuns, 4, run);
  WriteArray(out, "std::uint16_t", "kListedValues", t.listedValues, 12, [](std::uint16_t v) { return Hex(v, 4); });
  out << "// Characters that encode to another code than the lowest one decoding to them.\n";
  WriteArray(out, "EncodeOverride", "kEncodeOverrides", t.overrides, 4, [](const EncodeOverride& o) {
    return "{" + Hex(o.codePoint, 4) + ", " + Hex(o.code, o.code < 0x100 ? 2 : 4) + "}";
  });
  out << "// Characters that encoding drops.\n";
  WriteArray(out, "CodePointRange", "kDroppedCharacters", t.dropped, 4, [](const CodePointRange& r) {
    return "{" + Hex(r.first, 4) + ", " + Hex(r.last, 4) + "}";
  });
  out << "}  // namespace zabel::cp932_table\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 1 && !check) {
    std::fprintf(stderr, "usage: %s [--check FILE]\n", argv[0]);
    return 2;
  }
  Table t;
  ReadSingleBytes(t);
  ReadPairs(t);
  MakeRuns(t);
  ReadCharacters(t);
  const std::string text = Generate(t);

  const size_t bytes = t.singleBytes.size() * sizeof(std::uint16_t) +
                       (t.countingRuns.size() + t.listedRuns.size()) * sizeof(Run) +
                       t.listedValues.size() * sizeof(std::uint16_t) + t.overrides.size() * sizeof(EncodeOverride) +
                       t.dropped.size() * sizeof(CodePointRange);
  std::fprintf(stderr,
               "cp932_table_gen: %d two-byte characters (%zu counting runs, %zu listed runs of %zu cells), "
               "%d encodable characters (%zu overrides), %zu dropped ranges: %zu bytes of data\n",
               t.decodedCells, t.countingRuns.size(), t.listedRuns.size(), t.listedValues.size(), t.encodedCharacters,
               t.overrides.size(), t.dropped.size(), bytes);

  if (!check) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  std::ifstream file(argv[2], std::ios::binary);
  const std::string kept((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (kept == text) {
    std::fprintf(stderr, "cp932_table_gen: %s is what ICU gives\n", argv[2]);
    return 0;
  }
  std::istringstream a(kept), b(text);
  std::string lineA, lineB;
  int line = 1;
  while (std::getline(a, lineA) && std::getline(b, lineB) && lineA == lineB) ++line;
  std::fprintf(stderr, "cp932_table_gen: %s differs from what ICU gives, first at line %d; rewrite it with %s > %s\n",
               argv[2], line, argv[0], argv[2]);
  return 1;
}
