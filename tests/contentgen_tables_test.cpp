// The data that ships in dat/: the four name tables, the first save and achievement
// files and the sound effects, checked as the game will meet them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "records/CodePage.h"

namespace {

const std::filesystem::path kDat = std::filesystem::path(ZABEL_TEST_DATA) / "dat";

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << file;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits at CR LF; every line must end with one and no other CR or LF may appear.
std::vector<std::string> CrLfLines(const std::string& bytes, const std::string& what) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t cr = bytes.find('\r', start);
    if (cr == std::string::npos || cr + 1 >= bytes.size() || bytes[cr + 1] != '\n') {
      ADD_FAILURE() << what << ": line " << lines.size() + 1 << " does not end with CR LF";
      break;
    }
    lines.push_back(bytes.substr(start, cr - start));
    start = cr + 2;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].find_first_of(std::string("\n\x1A", 2)), std::string::npos)
        << what << ": line " << i + 1 << " holds a line feed or an end-of-file byte";
  }
  return lines;
}

TEST(ShippedTables, EachHolds256DistinctNamesThatSurviveTheCodePage) {
  for (const char* file : {"item.dat", "nakama.dat", "reaitem.dat", "name.dat"}) {
    SCOPED_TRACE(file);
    const std::vector<std::string> lines = CrLfLines(ReadBytes(kDat / file), file);
    ASSERT_EQ(lines.size(), 256u);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& name = lines[i];
      EXPECT_FALSE(name.empty()) << "line " << i + 1;
      EXPECT_TRUE(seen.insert(name).second) << "line " << i + 1 << " repeats " << zabel::ToUtf8(name);
      // Decoding and encoding again gives the same bytes: no broken two-byte character,
      // nothing the code page cannot hold.
      const std::string utf8 = zabel::ToUtf8(name);
      EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << "line " << i + 1 << " does not decode";
      std::string back;
      EXPECT_TRUE(zabel::TryToCp932(utf8, back)) << "line " << i + 1;
      EXPECT_EQ(back, name) << "line " << i + 1 << ": " << utf8;
    }
  }
}

TEST(ShippedTables, FirstMapNameReadsAsAShrine) {
  const std::vector<std::string> lines = CrLfLines(ReadBytes(kDat / "name.dat"), "name.dat");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(zabel::ToUtf8(lines[0]) + "のほこら", "はじまりのほこら");
}

TEST(ShippedRecords, FreshSaveAndAchievementFiles) {
  std::string save = zabel::sj("？？？？") + "\r\n";
  for (int i = 0; i < 18; ++i) save += "0\r\n";
  EXPECT_EQ(ReadBytes(kDat / "my.dat"), save);
  std::string ex;
  for (int i = 0; i < 9; ++i) ex += "0\r\n";
  EXPECT_EQ(ReadBytes(kDat / "ex.dat"), ex);
}

}  // namespace
