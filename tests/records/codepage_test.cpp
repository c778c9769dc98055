// Code-page conversion: the game's texts round-trip, typed text is never garbled, and
// bytes that do not decode draw as the replacement mark. Every case runs on the
// game's converter, on the table converter it is made of, and on ICU's where the
// build has it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "records/CodePage.h"
#include "records/CodePageTable.h"
#if ZABEL_CODEPAGE_ICU
#include "records/CodePageIcu.h"
#endif

namespace zabel {
namespace {

struct Converter {
  const char* name;
  std::string (*sj)(std::string_view);
  bool (*tryToCp932)(std::string_view, std::string&);
  std::string (*toUtf8)(std::string_view);
};

std::vector<Converter> Converters() {
  return {{"Game", &zabel::sj, &zabel::TryToCp932, &zabel::ToUtf8},
#if ZABEL_CODEPAGE_ICU
          {"Icu", &cp932_icu::sj, &cp932_icu::TryToCp932, &cp932_icu::ToUtf8},
#endif
          {"Table", &cp932_table::sj, &cp932_table::TryToCp932, &cp932_table::ToUtf8}};
}

void PrintTo(const Converter& c, std::ostream* os) { *os << c.name; }

// `n` replacement marks in UTF-8.
std::string Marks(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "\xEF\xBF\xBD";
  return out;
}

class CodePage : public testing::TestWithParam<Converter> {};

INSTANTIATE_TEST_SUITE_P(Converters, CodePage, testing::ValuesIn(Converters()),
                         [](const testing::TestParamInfo<Converter>& info) { return std::string(info.param.name); });

TEST_P(CodePage, GameTextsRoundTripThroughTheCodePage) {
  const Converter& c = GetParam();
  for (const char* text : {"ﾕｱ･ｽﾃｰﾀｽ", "【ﾌﾜﾌﾜﾏﾆｱ】", "(HI:0点,▽？？？？さん)", "●得点計算", "■ミルトデータ"}) {
    const std::string bytes = c.sj(text);
    EXPECT_EQ(c.toUtf8(bytes), text);
  }
  EXPECT_EQ(c.sj("ﾕ").size(), 1u) << "half-width katakana take one byte";
  EXPECT_EQ(c.sj("　"), "\x81\x40") << "the ideographic space";
}

TEST_P(CodePage, PrintableAsciiAndCrAreTheirOwnCodePageForm) {
  // The rules put such pieces of their texts in unconverted.
  const Converter& c = GetParam();
  std::string plain = "\r";
  for (int ch = 0x20; ch < 0x7F; ++ch) plain += static_cast<char>(ch);
  EXPECT_EQ(c.sj(plain), plain);
}

TEST_P(CodePage, TypedTextUsesFallbacksAndRefusesWhatTheCodePageCannotHold) {
  const Converter& c = GetParam();
  std::string out = "untouched";
  EXPECT_TRUE(c.tryToCp932("〜", out));  // U+301C, what Linux input methods type
  EXPECT_EQ(out, "\x81\x60");
  EXPECT_FALSE(c.tryToCp932("😀", out));
  EXPECT_EQ(out, "\x81\x60") << "a refused text leaves the output as it was";
}

TEST_P(CodePage, UndecodableBytesBecomeTheReplacementMark) {
  const Converter& c = GetParam();
  // A lone lead byte at the end, and a lead byte followed by a byte that cannot trail.
  EXPECT_EQ(c.toUtf8("a\x82"), "a\xEF\xBF\xBD");
  const std::string shown = c.toUtf8(std::string("\x82\x0D" "b"));
  EXPECT_NE(shown.find("\xEF\xBF\xBD"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x1A'), std::string::npos);
}

TEST_P(CodePage, OneMarkForEachUndecodableCharacterAndTheByteAfterALoneLeadByteStays) {
  const Converter& c = GetParam();
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"\x82\x0D" "b", "\xEF\xBF\xBD\rb"},                           // the byte that cannot trail is kept
      {"\x82\x0D\x82\x9F", "\xEF\xBF\xBD\r\xE3\x81\x81"},           // ... and so is a lead byte after it
      {"\x85\x40" "a", "\xEF\xBF\xBD" "a"},                          // a pair without a character: one mark
      {"\x80\xA0\xFD\xFE\xFF", Marks(5)},                           // bytes that are no character
      {std::string("\0", 1), std::string("\0", 1)},
      {"\xF0\x40", "\xEE\x80\x80"},                                  // the user-defined area
      {"\xEE\xEF\xFA\x40", "\xE2\x85\xB0\xE2\x85\xB0"},              // two codes of one character
  };
  for (const auto& k : cases) EXPECT_EQ(c.toUtf8(k.bytes), k.shown) << testing::PrintToString(k.bytes);
}

TEST_P(CodePage, EncodingPicksTheGamesCodesAndTreatsBrokenUtf8OneMarkPerBrokenStart) {
  const Converter& c = GetParam();
  const struct {
    std::string utf8;
    std::string bytes;
  } cases[] = {
      {"ⅰ", "\xFA\x40"},               // U+2170: the later of its two codes
      {"№", "\x87\x82"},               // U+2116: the earlier of its two codes
      {"∵", "\x81\xE6"},               // U+2235: the first of its three codes
      {"¥", "\x5C"},                   // fallbacks
      {"‾", "\x7E"},
      {"—", "\x81\x5C"},
      {"\xE0\xA0" "A", "?A"},          // the start of a three-byte sequence: one mark
      {"\xED\xA0\x80", "???"},         // an encoded surrogate: a mark for every byte
      {"\xC0\xAF", "??"},              // an overlong form
      {"\xF4\x8F\xBF", "?"},
      {"a\u200Bb", "ab"},              // a zero-width space is dropped
  };
  for (const auto& k : cases) EXPECT_EQ(c.sj(k.utf8), k.bytes) << testing::PrintToString(k.utf8);

  std::string out = "untouched";
  EXPECT_FALSE(c.tryToCp932("\xE3\x81", out)) << "a cut-off character is refused";
  EXPECT_FALSE(c.tryToCp932("\xEF\xBF\xBD", out)) << "so is the replacement mark itself";
  EXPECT_EQ(out, "untouched");
  EXPECT_TRUE(c.tryToCp932("a\u200Bb", out));
  EXPECT_EQ(out, "ab");
}

}  // namespace
}  // namespace zabel
