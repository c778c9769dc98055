// The four name tables and the first save and achievement files.
//
// The names live in names/*.txt beside this source, one name a line in UTF-8, and are
// read when the generator runs. Every table must hold exactly 256 distinct, non-empty
// names that the code page can hold without loss; anything else stops the generator.
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Content.h"
#include "records/CodePage.h"

namespace contentgen {
namespace {

constexpr int kTableSize = 256;

// The folder of the name lists: found from this source file's own path, so the
// generator works from whatever folder it is started in.
// The readable name lists lie in the sources beside this file; the build names the folder,
// so neither the working folder nor a compiler cache that shortens __FILE__ matters.
std::filesystem::path NamesDir() { return std::filesystem::path(ZABEL_CONTENTGEN_NAMES); }

std::vector<std::string> ReadNames(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (names.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a stray BOM
    names.push_back(line);
  }
  return names;
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& cp932Lines) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  for (const std::string& line : cp932Lines) out << line << "\r\n";
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

void WriteTable(const std::filesystem::path& datDir, const char* source, const char* target) {
  const std::filesystem::path file = NamesDir() / source;
  const std::vector<std::string> names = ReadNames(file);
  if (names.size() != kTableSize) {
    throw std::runtime_error(file.string() + ": " + std::to_string(names.size()) + " names, want " +
                             std::to_string(kTableSize));
  }
  std::set<std::string> seen;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string where = file.string() + ":" + std::to_string(i + 1);
    if (names[i].empty()) throw std::runtime_error(where + ": empty name");
    if (!seen.insert(names[i]).second) throw std::runtime_error(where + ": repeated name " + names[i]);
    std::string cp932;
    if (!zabel::TryToCp932(names[i], cp932) || zabel::ToUtf8(cp932) != names[i]) {
      throw std::runtime_error(where + ": not held by the code page: " + names[i]);
    }
    lines.push_back(cp932);
  }
  WriteLines(datDir / target, lines);
}

}  // namespace

void WriteTables(const std::filesystem::path& dataDir) {
  const std::filesystem::path dat = dataDir / "dat";
  WriteTable(dat, "item.txt", "item.dat");
  WriteTable(dat, "nakama.txt", "nakama.dat");
  WriteTable(dat, "reaitem.txt", "reaitem.dat");
  WriteTable(dat, "name.txt", "name.dat");

  // A fresh record: no name yet, every number 0.
  std::vector<std::string> save{zabel::sj("？？？？")};
  save.resize(1 + 18, "0");
  WriteLines(dat / "my.dat", save);
  // No achievements yet.
  WriteLines(dat / "ex.dat", std::vector<std::string>(9, "0"));
}

}  // namespace contentgen
