// Whole games without a display: seeded games played from the restart to the end
// through the real handlers, pressing the buttons a player could press, with the
// refresh timer's ticks between the actions and while a question is open. After
// every refresh what must always hold is checked; a failing game prints its seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <random>
#include <sstream>

#include "game/Game.h"
#include "records/CodePage.h"
#include "support/FakeWindow.h"

namespace zabel {
namespace {

// The fake window, watching the refresh from inside: when the score label is set
// the clamps, level-up and death have run; when the score gauge gets its colours
// the score has been capped; a revival ends the refresh before either.
class WatchingWindow : public test::FakeWindow {
 public:
  explicit WatchingWindow(const GameState& s) : s_(s) {}

  std::vector<std::string> faults;
  int refreshes = 0;
  bool lastRefreshRevived = false;

  void SetCaption(Ctl label, const std::string& text) override {
    FakeWindow::SetCaption(label, text);
    const PlayerRecord& t = s_.tmy;
    if (label == Ctl::state_l) {
      ++refreshes;
      lastRefreshRevived = false;
    } else if (label == Ctl::score_l) {
      if (t.mp < 0) Fault("mp below 0 after the clamps: " + std::to_string(t.mp));
      if (t.item < 0) Fault("item below 0 after the clamps: " + std::to_string(t.item));
      if (t.hp > t.maxhp) Fault("hp above maxhp after the clamps: " + std::to_string(t.hp));
      if (s_.score < 0) Fault("score below 0: " + std::to_string(s_.score));
    }
  }
  void SetGaugeColours(Ctl g, uint32_t bar, uint32_t back) override {
    FakeWindow::SetGaugeColours(g, bar, back);
    if (g == Ctl::score_ll && (s_.score < 0 || s_.score > 999999))
      Fault("score outside 0..999999 after the cap: " + std::to_string(s_.score));
  }
  void ShowText(const std::string& text) override {
    FakeWindow::ShowText(text);
    static const std::string revived = sj("・・・・・なんとアナタは聖ペテロの力によって復活した!!");
    if (text == revived) lastRefreshRevived = true;
  }
  void Fault(const std::string& what) { faults.push_back("refresh " + std::to_string(refreshes) + ": " + what); }

 private:
  const GameState& s_;
};

// One seeded run: a player who presses what is in reach, a game that draws from its
// own generator (the label's flicker from a second one, as the game has it), and two
// games in a row when the restart is free to press.
struct SeededGame {
  explicit SeededGame(uint64_t seed) : seed(seed), rnd(seed), clock(seed ^ 0xc10cu), player(static_cast<std::mt19937::result_type>(seed ^ 0x5eedu)) {
    for (int k = 1; k <= NameTable::kSize; ++k) {
      s.item_names.at(k) = "item" + std::to_string(k);
      s.nakama_names.at(k) = "friend" + std::to_string(k);
      s.reaitem_names.at(k) = "rare" + std::to_string(k);
      s.stage_names.at(k) = "map" + std::to_string(k);
    }
    s.tmy.name = "hero";
    const int32_t hiscores[] = {0, 3000, 20000, 999999};
    s.tmy.hiscore = hiscores[seed % 4];
    // While a question is open the refresh timer keeps ticking.
    w.whileAsking = [this] {
      Ticks(Pick(3));
      w.answers.push_back(restarting || Pick(2) == 0 ? Answer::Yes : Answer::No);
    };
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(player); }
  void Ticks(int n) {
    for (int i = 0; i < n && w.timers[Timer::Timer2]; ++i) {
      game.Timer2Timer();
      AfterRefresh("tick");
    }
  }
  bool Reachable(Ctl c) { return w.enabled[c] && w.visible[c]; }
  bool Playing() {
    for (Ctl c : {Ctl::bouken_b, Ctl::magic_b, Ctl::tokkun_b, Ctl::shop_b})
      if (w.enabled[c]) return true;
    return w.timers[Timer::Timer2];
  }

  // What holds between events, once the refresh has finished.
  void AfterRefresh(const std::string& after) {
    const PlayerRecord& t = s.tmy;
    auto fault = [&](const std::string& what) { w.Fault(what + " (after " + after + ")"); };
    if (s.score < 0 || s.score > 999999) fault("score " + std::to_string(s.score));
    if (t.mp < 0) fault("mp " + std::to_string(t.mp));
    if (t.item < 0) fault("item " + std::to_string(t.item));
    if (t.hp > t.maxhp) fault("hp " + std::to_string(t.hp) + " above maxhp " + std::to_string(t.maxhp));
    if (!w.lastRefreshRevived) {
      // A revival ends its refresh before the caps; the next refresh applies them.
      for (int32_t c : {t.fuwa_cnt, t.enen_cnt, t.angel_cnt})
        if (c > 99) fault("counter " + std::to_string(c) + " above 99");
      if (t.st_str > 20 && t.jiru_f != 1) fault("STR above 20 without its title");
      if (t.gold > 9999 && t.ougon_f != 1) fault("gold above 9999 without its title");
    }
    if (!w.timers[Timer::Timer2]) {
      for (Ctl c : {Ctl::bouken_b, Ctl::magic_b, Ctl::tokkun_b, Ctl::shop_b})
        if (w.enabled[c]) fault(std::string("game over left ") + CtlName(c) + " enabled");
    }
    if (w.visible[Ctl::entry_box] && w.enabled[Ctl::re]) fault("the new-record box is open with re enabled");
  }

  // One game from the restart; returns the number of actions it took.
  int PlayOneGame() {
    restarting = true;  // the player means it
    game.reClick();
    restarting = false;
    AfterRefresh("reClick");
    int actions = 0;
    while (Playing() && actions < kMaxActions && w.faults.empty()) {
      std::vector<std::pair<Ctl, int>> choices;  // button, weight
      if (Reachable(Ctl::bouken_b)) choices.push_back({Ctl::bouken_b, 12});
      if (Reachable(Ctl::magic_b)) choices.push_back({Ctl::magic_b, 3});
      if (Reachable(Ctl::tokkun_b)) choices.push_back({Ctl::tokkun_b, 3});
      // The training button lies over the shopping button while it is shown.
      if (Reachable(Ctl::shop_b) && !w.visible[Ctl::tokkun_b]) choices.push_back({Ctl::shop_b, 2});
      if (choices.empty()) {
        Ticks(1);  // nothing to press: only the timer runs
      } else {
        int total = 0;
        for (auto& c : choices) total += c.second;
        int r = Pick(total);
        Ctl pressed = choices.back().first;
        for (auto& c : choices) {
          if (r < c.second) {
            pressed = c.first;
            break;
          }
          r -= c.second;
        }
        switch (pressed) {
          case Ctl::bouken_b: game.bouken_bClick(); break;
          case Ctl::magic_b: game.magic_bClick(); break;
          case Ctl::tokkun_b: game.tokkun_bClick(); break;
          default: game.shop_bClick(); break;
        }
        AfterRefresh(CtlName(pressed));
        Ticks(Pick(4));
      }
      ++actions;
    }
    return actions;
  }

  static constexpr int kMaxActions = 20000;
  uint64_t seed;
  bool restarting = false;
  GameState s;
  WatchingWindow w{s};
  SeededRandom rnd;    // the run's draws
  SeededRandom clock;  // the score label's flicker (no title ticks here: the games start at the restart)
  std::mt19937 player;
  Game game{s, w, rnd, clock, "/nonexistent-game-dir"};
};

TEST(WholeGame, SeededGamesKeepTheirNumbersInRangeToTheEnd) {
  {
    // The adventure must do something for the games to end.
    SeededGame probe(1);
    probe.game.reClick();
    const size_t before = probe.w.log.size();
    probe.game.bouken_bClick();
    if (probe.w.log.size() == before) GTEST_SKIP() << "the adventure turn does nothing yet";
  }
  int games = 0, gameOvers = 0, records = 0, revivals = 0, lateRevivals = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    SeededGame run(seed);
    for (int g = 0; g < 2; ++g) {
      if (g == 1 && !run.w.enabled[Ctl::re]) break;  // the new-record box holds the restart
      const int actions = run.PlayOneGame();
      ++games;
      if (!run.w.faults.empty()) {
        std::ostringstream out;
        for (const auto& f : run.w.faults) out << "\n  " << f;
        FAIL() << "seed " << seed << ", game " << g + 1 << ":" << out.str();
      }
      ASSERT_LT(actions, SeededGame::kMaxActions) << "seed " << seed << ": the game never ended";
      ASSERT_FALSE(run.w.timers[Timer::Timer2]) << "seed " << seed;
      // A game ends with the hero dead, unless the turn under way when the game ended
      // refreshed once more and that refresh revived him.
      if (run.w.lastRefreshRevived) {
        ++lateRevivals;
      } else {
        ASSERT_LE(run.s.tmy.hp, 0) << "seed " << seed << ": the game ended with the hero alive";
      }
      ++gameOvers;
      if (run.w.visible[Ctl::entry_box]) ++records;
      if (run.s.tmy.angel_cnt > 0) ++revivals;
    }
  }
  // The games went through the paths this test exists for.
  EXPECT_EQ(gameOvers, games);
  EXPECT_GT(records, 0);
  EXPECT_LT(records, games);
  EXPECT_GT(revivals, 0);
  std::cout << games << " games, " << records << " new records, " << lateRevivals
            << " revived after the game was over\n";
}


// The refresh keeps the captions it built while their inputs stay the same; what it
// tells the window must not change by a byte. The digest is of the whole transcripts
// of seeded games as the refresh gave them when it built every caption anew on every
// refresh; any change of an order, a text or their sequence changes it.
TEST(WholeGame, SeededTranscriptsStayByteForByteTheSame) {
  uint64_t digest = 1469598103934665603ull;  // FNV-1a, 64 bits
  size_t lines = 0, captions = 0;
  auto add = [&](const std::string& line) {
    for (unsigned char c : line) digest = (digest ^ c) * 1099511628211ull;
    digest = (digest ^ '\n') * 1099511628211ull;
  };
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SeededGame run(seed);
    for (int g = 0; g < 2; ++g) {
      if (g == 1 && !run.w.enabled[Ctl::re]) break;
      run.PlayOneGame();
      ASSERT_TRUE(run.w.faults.empty()) << "seed " << seed;
    }
    for (const std::string& line : run.w.log) {
      add(line);
      if (line.rfind("Caption ", 0) == 0) ++captions;
    }
    lines += run.w.log.size();
  }
  // The games went through many refreshes, not a handful of orders.
  EXPECT_GT(captions, 10000u);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  EXPECT_EQ(std::string(hex), "2f9c2e7e1aa369a0") << lines << " lines";
}

}  // namespace
}  // namespace zabel
