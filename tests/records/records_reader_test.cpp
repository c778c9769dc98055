// The reader: how lines and number lines are read, and what opening and closing a
// file for reading reports.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "records/FileError.h"
#include "support/Files.h"
#include "records/PlayerRecord.h"
#include "records/RecordFiles.h"
#include "records/TextFile.h"

namespace zabel {
namespace {

namespace fs = std::filesystem;
using test::FolderEntries;
using test::IoCode;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

using test::OpenDescriptors;


// Hands out one byte per read, so every byte sits at a buffer end.
class OneByteSource : public ByteSource {
 public:
  // The source owns its copy of the bytes, so the same table row can feed a second pass unchanged.
  explicit OneByteSource(std::string bytes) : bytes_(std::move(bytes)) {}
  // Delivers at most one byte whatever room `n` offers. Once the bytes run out it returns 0 on
  // every further call, which the tests rely on when they read past the end.
  size_t Read(char* buf, size_t n) override {
    // The check on `n` keeps the write to buf[0] inside the caller's buffer and avoids consuming a
    // byte that was never handed over.
    if (pos_ >= bytes_.size() || n == 0) return 0;
    buf[0] = bytes_[pos_++];
    return 1;
  }

 private:
  std::string bytes_;
  size_t pos_ = 0;
};

// --- number lines ---

struct NumberCase {
  const char* what;
  std::string bytes;
  std::optional<int32_t> value;  // nothing: error 106
  // Compared only when `value` is set; rows that expect the error leave it empty.
  std::string nextLine;          // the line read right after the number (what is left)
};

// The rows sit on both sides of each limit. Hex is taken as a 32-bit pattern, so $FFFFFFFF is -1,
// while decimal 2147483648 is already an error. Leading zeros do not count towards the 8 hex
// digits: $000000001 is 1, but $100000000 fails. With 32 zeros before "42", the number is the
// zeros alone, the 42 is dropped with its line, and the next line is "9".
const std::vector<NumberCase>& NumberCases() {
  // Literals are split after \x1a because a hex escape would otherwise swallow the digits that
  // follow. Bytes containing NUL need an explicit length, or the string would stop at the first
  // one.
  static const std::vector<NumberCase> cases = {
      {"blanks, 42, blanks and a word", "  42  word\r\nnext\r\n", 42, "next"},
      {"minus 7", "-7\r\nnext", -7, "next"},
      {"plus 7", "+7\r\n", 7, ""},
      {"hex 1F", "$1F\r\n", 31, ""},
      {"hex in lower case", "$1f\r\n", 31, ""},
      {"hex with the top bit set", "$FFFFFFFF\r\n", -1, ""},
      {"hex 80000000", "$80000000", INT32_MIN, ""},
      {"hex with leading zeros beyond 8 digits", "$000000001", 1, ""},
      {"hex of 9 significant digits", "$100000000", std::nullopt, ""},
      {"a dollar alone", "$\r\n", std::nullopt, ""},
      {"a sign before the dollar", "-$1F", std::nullopt, ""},
      {"0x prefix", "0x1F", std::nullopt, ""},
      {"42 followed by letters", "42abc\r\n", std::nullopt, ""},
      {"2147483648", "2147483648\r\n", std::nullopt, ""},
      {"2147483647", "2147483647\r\n", INT32_MAX, ""},
      {"-2147483648", "-2147483648\r\n", INT32_MIN, ""},
      {"-2147483649", "-2147483649\r\n", std::nullopt, ""},
      {"twenty nines", "99999999999999999999", std::nullopt, ""},
      {"a sign alone", "-\r\n5\r\n", std::nullopt, ""},
      {"a plus alone", "+", std::nullopt, ""},
      {"a decimal point", "4.5\r\n", std::nullopt, ""},
      {"leading zeros", "007\r\n", 7, ""},
      {"a two-byte character", "\x82\x50\r\n", std::nullopt, ""},
      {"an empty file", "", 0, ""},
      {"only blanks and line ends", "\r\n\r\n \t\n", 0, ""},
      {"empty lines before the number", "\r\n\r\n\t 5 \r\nnext", 5, "next"},
      {"two numbers on a line: the second is skipped", "1 2\r\n3\r\n", 1, "3"},
      {"line feeds alone end the number's line", "5\n6\n7", 5, "6"},
      {"the rest of the line up to a line feed", "5 days\nnext\r\n", 5, "next"},
      {"the 33rd character goes with the rest of the line",
       std::string(32, '0') + "42\r\n9\r\n", 0, "9"},
      {"a byte 26 ends the number and the file", "12\x1a" "34\r\n", 12, ""},
      {"a byte 26 before the number", "\x1a" "42\r\n", 0, ""},
      {"NUL bytes are blanks", std::string("\0\0" "8\r\nn", 6), 8, "n"},
  };
  return cases;
}

// Each case reads the same whether the bytes come in one piece or one byte a read,
// so every byte also sits at a buffer end once.
TEST(NumberLine, EachCaseReadsItsValueOr106AndSkipsTheRestOfTheLine) {
  for (const NumberCase& c : NumberCases()) {
    for (bool oneByte : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (oneByte ? ", one byte a read" : ""));
      // Both sources are built anew for each pass so that reading starts at the first byte, and
      // before the reader, which uses one of them.
      MemorySource whole(c.bytes);
      OneByteSource bytes(c.bytes);
      // The cast gives both branches of the conditional one type, ByteSource&; the two classes are
      // otherwise unrelated operands.
      TextReader reader(oneByte ? static_cast<ByteSource&>(bytes) : whole);
      if (c.value) {
        EXPECT_EQ(reader.ReadNumber(), *c.value);
        // Has to follow ReadNumber: it shows where the number left the reader. For "1 2\r\n3\r\n"
        // the 2 is gone and the line is "3".
        EXPECT_EQ(reader.ReadLine(), c.nextLine);
      } else {
        EXPECT_EQ(IoCode([&] { reader.ReadNumber(); }), 106);
      }
    }
  }
}

TEST(NumberLine, WrittenNumbersAreReadBack) {
  // INT32_MIN is included because its magnitude does not fit in an int32_t, so negating it before
  // printing would overflow.
  for (int32_t v : {0, 1, -1, -3, 42, INT32_MAX, INT32_MIN}) {
    const std::string text = NumberText(v);
    EXPECT_EQ(ParseNumberToken(text), v) << text;
  }
  // Exact texts are checked as well, since a round trip alone would pass if writing and parsing
  // shared the same mistake.
  EXPECT_EQ(NumberText(-3), "-3");
  EXPECT_EQ(NumberText(INT32_MIN), "-2147483648");
}

// --- lines ---

struct LineCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;  // the lines read, then an empty one at the end
};

TEST(TextLine, LineEndsByteTwentySixAndOrdinaryBytes) {
  // A CR takes at most one following LF with it. In "a\r\r\nb" the first CR ends "a", the second
  // CR and the LF end an empty line, and "b" remains.
  const std::vector<LineCase> cases = {
      {"a line feed alone ends a line", "a\nb\r\nc", {"a", "b", "c"}},
      {"one line feed after CR belongs to the line end", "a\r\n\nb\r\n", {"a", "", "b"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"a CR alone ends a line", "a\rb", {"a", "b"}},
      {"CR CR LF is two line ends", "a\r\r\nb", {"a", "", "b"}},
      {"a byte 26 ends the file", "ab\x1a" "cd\r\nef\r\n", {"ab"}},
      {"a byte 26 right after a line end", "ab\r\n\x1a\r\nmore", {"ab"}},
      {"blank lines are empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"blanks are kept", "  \r\n \t \r\n", {"  ", " \t "}},
      {"NUL and high bytes are kept", std::string("a\0\xff\x81\x40\r\n", 7), {std::string("a\0\xff\x81\x40", 5)}},
      {"no line end at the end", "last", {"last"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The one-byte pass separates each CR from its LF, so the pair must still count as one line
    // end across two reads.
    for (bool oneByteAtATime : {false, true}) {
      MemorySource mem(c.bytes);
      OneByteSource one(c.bytes);
      TextReader reader(oneByteAtATime ? static_cast<ByteSource&>(one) : mem);
      for (const std::string& expected : c.lines) EXPECT_EQ(reader.ReadLine(), expected);
      // Proves that no line is left over: a line end at the very end of the file does not begin
      // another, empty line.
      EXPECT_TRUE(reader.AtEnd());
      // Must be checked before the two reads below, which go past the end and set the flag.
      EXPECT_FALSE(reader.endedEarly()) << "every line read was in the file";
      EXPECT_EQ(reader.ReadLine(), "") << "the end of the file reads as an empty line";
      EXPECT_EQ(reader.ReadNumber(), 0) << "and as the number 0";
      EXPECT_TRUE(reader.endedEarly()) << "a value read past the end is not the file's";
    }
  }
}

TEST(TextLine, AFiftyMegabyteLineIsOneLine) {
  TempDir dir;
  const size_t size = 50u * 1024 * 1024;
  {
    // The enclosing block frees this 50 MB string before the file is read back.
    std::string big(size, 'x');
    // Marks at the start, middle and end reveal lost or shifted bytes that the size alone would
    // not show.
    big[0] = 'A';
    big[size - 1] = 'Z';
    big[size / 2] = '\0';  // an ordinary byte in the middle
    WriteBytes(dir / "big.dat", big + "\r\nsecond\r\n");
  }
  ReadTextFile(dir / "big.dat", [&](InputTextFile& f) {
    const std::string line = f.ReadLine();
    // Stops the callback on a wrong size, because the accesses below need a line of full length.
    ASSERT_EQ(line.size(), size);
    EXPECT_EQ(line.front(), 'A');
    EXPECT_EQ(line.back(), 'Z');
    EXPECT_EQ(line[size / 2], '\0');
    EXPECT_EQ(f.ReadLine(), "second");
  });
}

// --- opening and closing ---

TEST(TextFileErrors, WhatCannotBeOpenedIs103AndNothingStaysOpen) {
  TempDir dir;
  fs::create_directory(dir / "folder.dat");
  // Counted after the setup, so that a difference at the end can only come from the attempts to
  // open.
  const int before = OpenDescriptors();
  for (const fs::path& p : {dir / "missing.dat", dir / "no-folder" / "my.dat", dir / "folder.dat"}) {
    SCOPED_TRACE(p.string());
    // The callback reads nothing, so the 103 does not depend on a read by the caller.
    EXPECT_EQ(IoCode([&] { ReadTextFile(p, [](InputTextFile&) {}); }), 103);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(TextFileErrors, AFailedReadClosesTheFile) {
  TempDir dir;
  // The first line is a valid number and the second is not, so the failure comes while the file is
  // open and in use.
  WriteBytes(dir / "n.dat", "1\r\nx\r\n");
  const int before = OpenDescriptors();
  EXPECT_EQ(IoCode([&] {
              ReadTextFile(dir / "n.dat", [](InputTextFile& f) {
                EXPECT_EQ(f.ReadNumber(), 1);
                f.ReadNumber();
              });
            }),
            106);
  // The error leaves through the callback, so the descriptor has to be released while the
  // exception passes through ReadTextFile.
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace zabel
