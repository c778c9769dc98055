// Code-page conversion: the game's texts round-trip, typed text is never garbled, and
// bytes that do not decode draw as the replacement mark.
#include <gtest/gtest.h>

#include "records/CodePage.h"

namespace zabel {
namespace {

TEST(CodePage, GameTextsRoundTripThroughTheCodePage) {
  for (const char* text : {"ﾕｱ･ｽﾃｰﾀｽ", "【ﾌﾜﾌﾜﾏﾆｱ】", "(HI:0点,▽？？？？さん)", "●得点計算", "■ミルトデータ"}) {
    const std::string bytes = sj(text);
    EXPECT_EQ(ToUtf8(bytes), text);
  }
  EXPECT_EQ(sj("ﾕ").size(), 1u) << "half-width katakana take one byte";
  EXPECT_EQ(sj("　"), "\x81\x40") << "the ideographic space";
}

TEST(CodePage, PrintableAsciiAndCrAreTheirOwnCodePageForm) {
  // The rules put such pieces of their texts in unconverted.
  std::string plain = "\r";
  for (int c = 0x20; c < 0x7F; ++c) plain += static_cast<char>(c);
  EXPECT_EQ(sj(plain), plain);
}

TEST(CodePage, TypedTextUsesFallbacksAndRefusesWhatTheCodePageCannotHold) {
  std::string out = "untouched";
  EXPECT_TRUE(TryToCp932("〜", out));  // U+301C, what Linux input methods type
  EXPECT_EQ(out, "\x81\x60");
  EXPECT_FALSE(TryToCp932("😀", out));
  EXPECT_EQ(out, "\x81\x60") << "a refused text leaves the output as it was";
}

TEST(CodePage, UndecodableBytesBecomeTheReplacementMark) {
  // A lone lead byte at the end, and a lead byte followed by a byte that cannot trail.
  EXPECT_EQ(ToUtf8("a\x82"), "a\xEF\xBF\xBD");
  const std::string shown = ToUtf8(std::string("\x82\x0D" "b"));
  EXPECT_NE(shown.find("\xEF\xBF\xBD"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x1A'), std::string::npos);
}

}  // namespace
}  // namespace zabel
