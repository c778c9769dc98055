// A player for whole seeded runs through the session, as the window would drive it:
// clicks on what is in reach, refresh ticks between the clicks and while a question is
// open, a name for a new record. The session records the run; the tests play the
// replay back and hold the results against what this run gave.
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/Random.h"
#include "records/CodePage.h"
#include "session/HeadlessPlayer.h"
#include "session/Session.h"
#include "support/FakeWindow.h"
#include "support/GameFolder.h"

namespace zabel::test {

inline std::string FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

inline constexpr const char* kRunDate = "2027-01-02 15:30";

// What a player chooses in a run.
struct PlayStyle {
  uint64_t seed = 1;
  uint32_t player = 1;        // the player's own dice
  std::string name = "ゆうしゃ";  // UTF-8: typed into the new-record box; empty: the box is left up
  bool tipsFirst = false;     // TIPS, then OK !!! with the box emptied, before the name
};

class SessionPlayer {
 public:
  explicit SessionPlayer(const PlayStyle& style)
      : style_(style), player_(style.player), clock_(style.seed ^ 0xc10cu) {
    w.whileAsking = [this] {
      Ticks(Pick(3));
      w.answers.push_back(Pick(2) == 0 ? Answer::Yes : Answer::No);
    };
  }

  // Plays one run from its seeded restart to its end (and the record's name).
  void Play() {
    session.Start();
    for (int i = 0; i < 5; ++i) session.Tick(Timer::Timer3);  // the title runs a while
    session.StartSeeded(style_.seed);
    After();
    for (int presses = 0; presses < 5000 && session.TimerOn(Timer::Timer2); ++presses) {
      ++presses_;
      const Ctl c = Choose();
      session.Click(c);
      After();
      Ticks(Pick(4));
    }
    if (session.Shown(Ctl::entry_box) && !style_.name.empty()) {
      if (style_.tipsFirst) {
        session.Click(Ctl::Button3);
        After();
        w.entryText.clear();
        session.Click(Ctl::Button2);  // "名前を入力してね"
        After();
      }
      w.entryText = sj(style_.name);
      session.Click(Ctl::Button2);
      After();
    }
    session.Close(false);  // the window closed; a box still up keeps its record unstored
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(player_); }
  void Ticks(int n) {
    for (int i = 0; i < n && session.TimerOn(Timer::Timer2); ++i) {  // a stopped timer does not tick
      ++ticks;
      session.Tick(Timer::Timer2);
      After();
    }
  }
  void After() { session.AfterHandlers(); }

  // The run's messages as the headless player prints them.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const std::string& t : w.texts) out.push_back(MessageLine(t));
    return out;
  }
  std::filesystem::path Kept() const {
    const auto kept = session.KeptReplays();
    return kept.empty() ? std::filesystem::path() : session.ReplayFolder() / kept.front().file;
  }
  // The files the run wrote, by the names the headless player writes.
  std::string File(const std::string& name) const {
    return FileBytes(name == "結果.txt" ? folder.result() : folder.dat(name.c_str()));
  }

  int presses_ = 0;
  int ticks = 0;

 private:
  Ctl Choose() {
    std::vector<std::pair<Ctl, int>> choices;
    for (auto [c, weight] : {std::pair{Ctl::bouken_b, 8}, {Ctl::magic_b, 1}, {Ctl::tokkun_b, 3}, {Ctl::shop_b, 1}})
      if (session.TakesClick(c)) choices.emplace_back(c, weight);
    if (choices.empty()) return Ctl::bouken_b;
    int total = 0;
    for (auto& c : choices) total += c.second;
    int r = Pick(total);
    for (auto& c : choices) {
      if (r < c.second) return c.first;
      r -= c.second;
    }
    return choices.back().first;
  }

  PlayStyle style_;
  std::mt19937 player_;

 public:
  GameFolder folder;
  FakeWindow w;

 private:
  SeededRandom run_{0};
  SeededRandom clock_;

 public:
  Session session{folder.path(), w, run_, clock_,
                  Session::Hooks{{}, {}, {}, [] { return std::string(kRunDate); }, [] { return uint64_t{99}; }}};
};

}  // namespace zabel::test
