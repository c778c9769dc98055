// A game folder for the window tests: a fresh copy of the shipped dat/ and cg/ (from
// ZABEL_TEST_DATA) in a folder of its own under the temporary folder, removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zabel::test {

class GameFolder {
 public:
  GameFolder() {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "zabel_game_";
    if (info) name += std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    name += "_" + std::to_string(::getpid());  // two builds may run the same test at once
    static int made = 0;
    if (made++ > 0) name += "_" + std::to_string(made);  // and one test may make several
    dir_ = fs::temp_directory_path() / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* sub : {"dat", "cg"})
      fs::copy(fs::path(ZABEL_TEST_DATA) / sub, dir_ / sub, fs::copy_options::recursive);
  }
  ~GameFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  std::filesystem::path dat(const char* file) const { return dir_ / "dat" / file; }
  std::filesystem::path result() const { return dir_ / std::filesystem::path(u8"結果.txt"); }

 private:
  std::filesystem::path dir_;
};

}  // namespace zabel::test
