// The table converter (the game's) against ICU's: the same answer for every single
// byte, every pair of bytes and every Unicode character, for broken UTF-8 and for long
// mixed texts. Needs a build with ICU.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "records/CodePage.h"
#if ZABEL_CODEPAGE_ICU
#include "records/CodePageIcu.h"
#endif
#include "records/CodePageTable.h"
#include "records/Utf8.h"

namespace zabel {
namespace {

#if ZABEL_CODEPAGE_ICU
constexpr bool kBuildHasIcu = true;
using cp932_icu::sj;
using cp932_icu::ToUtf8;
using cp932_icu::TryToCp932;
#else
constexpr bool kBuildHasIcu = false;
#endif
#define NEEDS_ICU()                                                                  \
  if (!kBuildHasIcu) GTEST_SKIP() << "this build has no ICU to compare with"

std::string Hex(std::string_view bytes) {
  std::string out;
  char part[4];
  for (unsigned char b : bytes) {
    std::snprintf(part, sizeof part, "%02X ", b);
    out += part;
  }
  return out.empty() ? "(empty)" : out;
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// Collects the inputs on which the converters disagree and reports the first few,
// so a broken table fails with a short message instead of a million lines.
class Disagreements {
 public:
  void Add(const std::string& what) {
    if (++count_ <= 12) first_ += "\n  " + what;
  }
  int count() const { return count_; }
  std::string report() const { return std::to_string(count_) + " disagreements, first:" + first_; }

 private:
  int count_ = 0;
  std::string first_;
};

void CompareDecoding(std::string_view bytes, Disagreements& d) {
  const std::string icu = ToUtf8(bytes);
  const std::string table = cp932_table::ToUtf8(bytes);
  if (icu != table) d.Add(Hex(bytes) + "-> ICU " + Hex(icu) + "/ table " + Hex(table));
}

void CompareEncoding(std::string_view utf8, Disagreements& d) {
  const std::string icu = sj(utf8);
  const std::string table = cp932_table::sj(utf8);
  if (icu != table) d.Add("sj " + Hex(utf8) + "-> ICU " + Hex(icu) + "/ table " + Hex(table));
  std::string icuOut = "untouched", tableOut = "untouched";
  const bool icuOk = TryToCp932(utf8, icuOut);
  const bool tableOk = cp932_table::TryToCp932(utf8, tableOut);
  if (icuOk != tableOk || icuOut != tableOut) {
    d.Add("TryToCp932 " + Hex(utf8) + "-> ICU " + (icuOk ? "true " : "false ") + Hex(icuOut) + "/ table " +
          (tableOk ? "true " : "false ") + Hex(tableOut));
  }
}

TEST(CodePageAgreement, EverySingleByteAndEveryPairOfBytesDecodesAlike) {
  NEEDS_ICU();
  Disagreements d;
  int decoded = 0;
  for (int a = 0; a < 256; ++a) {
    const std::string one(1, static_cast<char>(a));
    CompareDecoding(one, d);
    for (int b = 0; b < 256; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      CompareDecoding(two, d);
      if (IsLeadByte(static_cast<unsigned char>(a)) && ToUtf8(two) != "\xEF\xBF\xBD") ++decoded;
    }
  }
  EXPECT_EQ(d.count(), 0) << d.report();
  EXPECT_GT(decoded, 9000) << "the pairs of bytes that decode to characters";
}

TEST(CodePageAgreement, WhatFollowsALeadByteAndItsSecondByteDecodesAlike) {
  NEEDS_ICU();
  Disagreements d;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int second = 0; second < 256; ++second) {
      for (int third = 0; third < 256; ++third) {
        CompareDecoding(Bytes({lead, second, third}), d);
      }
    }
  }
  EXPECT_EQ(d.count(), 0) << d.report();
}

TEST(CodePageAgreement, EveryUnicodeCharacterEncodesAlike) {
  NEEDS_ICU();
  Disagreements d;
  int encoded = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // no UTF-8 for them; broken UTF-8 is below
    const std::string text = Utf8Of(c);
    CompareEncoding(text, d);
    std::string bytes;
    if (TryToCp932(text, bytes) && !bytes.empty()) {
      ++encoded;
      // A character's code decodes alike too (to the character itself, or to the one
      // its fallback stands for).
      CompareDecoding(bytes, d);
    }
  }
  EXPECT_EQ(d.count(), 0) << d.report();
  EXPECT_GT(encoded, 9000) << "the characters the code page holds";
}

TEST(CodePageAgreement, BrokenUtf8EncodesAlike) {
  NEEDS_ICU();
  Disagreements d;
  for (int a = 0; a < 256; ++a) {
    CompareEncoding(std::string(1, static_cast<char>(a)), d);
    for (int b = 0; b < 256; ++b) CompareEncoding(std::string{static_cast<char>(a), static_cast<char>(b)}, d);
  }
  // Every three-byte and four-byte start, followed by every byte, and every four-byte
  // start and second byte followed by bytes at the edges of the ranges that may follow.
  const int edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xE3, 0xF0, 0xFF};
  for (int a = 0xE0; a <= 0xF4; ++a) {
    for (int b = 0; b < 256; ++b) {
      for (int c = 0; c < 256; ++c) {
        CompareEncoding(Bytes({a, b, c}), d);
      }
      if (a < 0xF0) continue;
      for (int c : edges) {
        for (int e : edges) {
          CompareEncoding(Bytes({a, b, c, e}), d);
        }
      }
    }
  }
  EXPECT_EQ(d.count(), 0) << d.report();
}

TEST(CodePageAgreement, LongMixedTextsConvertAlike) {
  NEEDS_ICU();
  std::mt19937 random(932);
  // Characters of every kind: ASCII, kana, kanji, fallbacks, characters with two codes,
  // dropped ones, ones the code page cannot hold, and broken pieces of UTF-8.
  const std::vector<std::string> pieces = {
      "a", "?", "\\", "~", "\r\n", std::string("\0", 1), "ｱ", "ﾟ", "あ", "ヴ", "漢", "點", "〜", "−", "¥", "‾",
      "ⅰ", "№", "∵", "", "\u200B", "\uFEFF", "\U000E0001", "😀", "é", "\uFFFD", "\xE3\x81", "\x80", "\xC0",
      "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"};
  Disagreements d;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    CompareEncoding(text, d);
  }
  // Byte texts, mostly made of lead bytes and bytes that may follow them.
  const unsigned char bytes[] = {0x00, 0x0D, 0x1A, 0x3F, 0x40, 0x5C, 0x7E, 0x7F, 0x80, 0x81, 0x82, 0x85,
                                 0x9F, 0xA0, 0xA1, 0xDF, 0xE0, 0xEE, 0xF0, 0xFA, 0xFC, 0xFD, 0xFF};
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 32);
    for (int i = 0; i < length; ++i) {
      text += static_cast<char>(random() % 3 == 0 ? random() % 256 : bytes[random() % sizeof bytes]);
    }
    CompareDecoding(text, d);
  }
  EXPECT_EQ(d.count(), 0) << d.report();
}

}  // namespace
}  // namespace zabel
