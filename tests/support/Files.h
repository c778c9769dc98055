// Small file helpers of the tests: a temporary folder that removes itself, whole-file
// reads and writes, a folder's listing, and the code of the IoError a call throws.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "records/FileError.h"

namespace zabel::test {

// A fresh folder under the system's temporary folder, removed at the end.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    static std::atomic<int> n{0};
    std::random_device rd;
    path = std::filesystem::temp_directory_path() /
           ("zabel-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes of a file that must be there, such as a shipped data file: one that cannot
// be opened fails the test.
inline std::string ReadShipped(const std::filesystem::path& p) {
  EXPECT_TRUE(std::ifstream(p, std::ios::binary)) << p;
  return ReadBytes(p);
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The code of the IoError that `f` throws; nothing when it throws none.
template <class F>
std::optional<int> IoCode(F&& f) {
  try {
    f();
  } catch (const IoError& e) {
    return e.code();
  }
  return std::nullopt;
}

// How many descriptors the process holds: a file left open shows up here.
inline int OpenDescriptors() {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) (void)e, ++n;
  return n;
}

}  // namespace zabel::test
