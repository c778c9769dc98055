// The README's table of menu items and keys says what the menu rows hold: the same
// keys in the same order, and each row's item named in its line. A key changed in the
// rows but not in the README (or the other way round) fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "session/MenuRows.h"

namespace zabel {
namespace {

std::vector<std::string> Split(const std::string& s, const std::string& by) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = s.find(by, from)) != std::string::npos; from = at + by.size()) out.push_back(s.substr(from, at - from));
  out.push_back(s.substr(from));
  return out;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

struct ReadmeRow {
  std::string items;  // the item cell
  std::vector<std::string> keys;
};

// The rows of the table under the header "| Menu | Item | Key |".
std::vector<ReadmeRow> ReadmeKeyTable() {
  std::ifstream in(std::string(ZABEL_SOURCE_DIR) + "/README.md");
  std::vector<ReadmeRow> rows;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| Menu | Item | Key |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable || line.rfind("|---", 0) == 0) continue;
    if (line.rfind("|", 0) != 0) break;
    const std::vector<std::string> cells = Split(line, "|");  // "", menu, item, key, ""
    if (cells.size() < 5) break;
    ReadmeRow r{Trim(cells[2]), {}};
    for (const std::string& k : Split(Trim(cells[3]), " / ")) r.keys.push_back(Trim(k));
    rows.push_back(r);
  }
  return rows;
}

// A menu text as the README writes it: without the mnemonic.
std::string Plain(const char* text) {
  return std::regex_replace(std::regex_replace(text, std::regex("\\(&.\\)"), ""), std::regex("&"), "");
}

TEST(MenuRows, TheReadmeKeyTableListsTheRowsKeysInOrder) {
  const std::vector<ReadmeRow> table = ReadmeKeyTable();
  ASSERT_FALSE(table.empty()) << "README.md has no table | Menu | Item | Key |";
  std::vector<std::string> readmeKeys, rowKeys;
  for (const ReadmeRow& r : table) readmeKeys.insert(readmeKeys.end(), r.keys.begin(), r.keys.end());
  for (const MenuEntry& e : MenuEntries()) rowKeys.push_back(e.keys);
  EXPECT_EQ(readmeKeys, rowKeys);

  // Each row's item stands in the README line that lists its key.
  size_t line = 0, keyInLine = 0;
  for (const MenuEntry& e : MenuEntries()) {
    if (line >= table.size()) break;
    EXPECT_NE(table[line].items.find(Plain(e.text)), std::string::npos)
        << Plain(e.text) << " is not named in the README's line of " << e.keys;
    if (++keyInLine == table[line].keys.size()) {
      ++line;
      keyInLine = 0;
    }
  }
}

}  // namespace
}  // namespace zabel
