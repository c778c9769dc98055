// The kept replays of real seeded runs in tests/replays/, each with what the headless
// player gave for it: the messages (NAME.out) and the files it wrote (NAME/). Played
// again they must give the same bytes: any change of a rule, a text or a draw shows
// here. The front ends' tests play the same files.
//
// To make them anew (after a change of the rules that is meant), run this test with
// --gtest_also_run_disabled_tests --gtest_filter='*Write*': it plays seeded runs
// through the session, keeps the first one of each kind and writes its expectation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>

#include "records/CodePage.h"
#include "session/HeadlessPlayer.h"
#include "session/Replay.h"
#include "support/GameFolder.h"
#include "support/SessionPlayer.h"

namespace zabel {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;

const fs::path kFixtures = fs::path(ZABEL_SOURCE_DIR) / "tests" / "replays";
const char* const kWritten[] = {"my.dat", "ex.dat", "history.dat", "結果.txt"};

TEST(ReplayFixtures, EachKeptRunPlaysToTheSameMessagesAndFiles) {
  int played = 0;
  for (const auto& entry : fs::directory_iterator(kFixtures)) {
    if (entry.path().extension() != ".replay") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    std::string error;
    const auto replay = ParseReplay(FileBytes(entry.path()), &error);
    ASSERT_TRUE(replay) << error;
    test::GameFolder game;
    const fs::path out = game.path() / "out";
    const HeadlessRun run = PlayHeadless(*replay, game.path(), out);
    EXPECT_TRUE(run.fitted);
    EXPECT_EQ(HeadlessOutput(run), FileBytes(kFixtures / (name + ".out")));
    for (const char* file : kWritten)
      EXPECT_EQ(FileBytes(out / fs::path(reinterpret_cast<const char8_t*>(file))),
                FileBytes(kFixtures / name / fs::path(reinterpret_cast<const char8_t*>(file))))
          << file;
    ++played;
  }
  EXPECT_GE(played, 4);
}

struct Kind {
  const char* name;
  test::PlayStyle style;
  std::function<bool(const Replay&, const RunRecord&)> wanted;
};

int Count(const Replay& r, ReplayStep::Kind kind, std::optional<Ctl> c = std::nullopt) {
  int n = 0;
  for (const ReplayStep& s : r.steps) n += s.kind == kind && (!c || s.control == *c);
  return n;
}

TEST(ReplayFixtures, DISABLED_WriteThemAnew) {
  test::PlayStyle named;
  named.name = "山田　太郎";
  named.tipsFirst = true;
  test::PlayStyle unnamed;
  unnamed.name.clear();
  const std::vector<Kind> kinds = {
      {"record-named", named,
       [](const Replay& r, const RunRecord& run) { return run.record && Count(r, ReplayStep::Kind::Tick) > 0; }},
      {"death", unnamed, [](const Replay&, const RunRecord& run) { return run.ending == RunEnding::Died; }},
      {"final-lost", test::PlayStyle{},
       [](const Replay&, const RunRecord& run) { return run.ending == RunEnding::FinalLost; }},
      {"shop-training", test::PlayStyle{},
       [](const Replay& r, const RunRecord&) {
         return Count(r, ReplayStep::Kind::Click, Ctl::shop_b) > 0 && Count(r, ReplayStep::Kind::Click, Ctl::tokkun_b) > 2 &&
                Count(r, ReplayStep::Kind::Answer) > 1;
       }},
  };
  std::set<uint64_t> used;  // each fixture a run of its own
  for (const Kind& k : kinds) {
    bool found = false;
    for (uint64_t seed = 1000; seed < 5000 && !found; ++seed) {
      if (used.count(seed)) continue;
      test::PlayStyle style = k.style;
      style.seed = seed;
      style.player = static_cast<uint32_t>(seed);
      test::SessionPlayer p(style);
      p.Play();
      if (p.Kept().empty()) continue;
      const std::string text = FileBytes(p.Kept());
      const auto replay = ParseReplay(text, nullptr);
      if (!replay || !k.wanted(*replay, p.session.History().runs().back())) continue;
      found = true;
      used.insert(seed);
      std::ofstream(kFixtures / (std::string(k.name) + ".replay"), std::ios::binary) << text;
      test::GameFolder game;
      const fs::path out = kFixtures / k.name;
      fs::remove_all(out);
      const HeadlessRun run = PlayHeadless(*replay, game.path(), out);
      ASSERT_TRUE(run.fitted);
      std::ofstream(kFixtures / (std::string(k.name) + ".out"), std::ios::binary) << HeadlessOutput(run);
      // The folder holds only what the run wrote; the window's run gave the same.
      for (const char* file : kWritten) {
        const fs::path f(reinterpret_cast<const char8_t*>(file));
        EXPECT_EQ(FileBytes(out / f), file == std::string("結果.txt") ? p.File("結果.txt") : p.File(file)) << file;
      }
      std::cout << k.name << ": seed " << seed << ", " << text.size() << " bytes\n";
    }
    EXPECT_TRUE(found) << k.name;
  }
}

}  // namespace
}  // namespace zabel
