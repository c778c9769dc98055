// The handler gate on its own, without any window: what becomes of a click, a tick
// and a close request that arrive during a reveal, during a handler (in a box of its
// own) and during a question, and how it reports what a handler throws.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "session/HandlerGate.h"

namespace zabel {
namespace {

// A front end in a few lines: an event loop of deferred calls, a log, and an action
// that reveals a text, opens a box, asks a question and reveals a second text.
class Front {
 public:
  std::vector<std::string> log;
  bool closeSucceeds = true;

  HandlerGate gate{HandlerGate::Hooks{
      [this](const std::exception& e) { log.push_back(std::string("error box: ") + e.what()); },
      [this] { loop_.push_back([this] { gate.Drain(); }); },
      [this] {
        log.push_back("FormClose");
        return closeSucceeds;
      },
      [this] { log.push_back("window closed"); },
  }};

  void RunLoop() {
    while (!loop_.empty()) {
      auto f = std::move(loop_.front());
      loop_.pop_front();
      f();
    }
  }

  // Events as the window hands them over.
  void Deliver(const std::string& event) {
    if (event == "click") gate.Click([this] { log.push_back("click ran"); });
    if (event == "tick") gate.Tick([this] { log.push_back("tick ran"); });
    if (event == "close") log.push_back(gate.RequestClose() ? "close: now" : "close: later");
  }

  // A reveal of three steps; the events come after its first step.
  void Reveal(const std::string& name, const std::vector<std::string>& during) {
    gate.BeginReveal();
    int steps = 0;
    for (int step = 0; step < 3 && !gate.Hurry(); ++step) {
      ++steps;
      if (step == 0)
        for (const auto& e : during) Deliver(e);
    }
    log.push_back(name + ": " + std::to_string(steps) + " steps");
    gate.EndReveal();
  }

  enum class Moment { Reveal, Handler, Question };
  // The action, clicked while nothing runs; the events arrive at `moment`.
  void Action(Moment moment, const std::vector<std::string>& events) {
    gate.Click([=, this] {
      log.push_back("action");
      Reveal("reveal A", moment == Moment::Reveal ? events : std::vector<std::string>{});
      if (moment == Moment::Handler)
        for (const auto& e : events) Deliver(e);  // inside a message box of the action
      log.push_back("question");
      if (moment == Moment::Question)
        for (const auto& e : events) Deliver(e);  // while the question is open
      log.push_back("answered");
      Reveal("reveal B", {});
      log.push_back("action over");
    });
    RunLoop();
  }

 private:
  std::deque<std::function<void()>> loop_;
};

using M = Front::Moment;
using Log = std::vector<std::string>;

TEST(HandlerGate, WhatBecomesOfAnEventThatArrivesWhileAnActionRuns) {
  struct Row {
    const char* what;
    M moment;
    std::vector<std::string> events;
    bool closeSucceeds;
    Log log;
  };
  const Log whole = {"action", "reveal A: 3 steps", "question", "answered", "reveal B: 3 steps", "action over"};
  auto with = [&](Log tail) {
    Log l = whole;
    l.insert(l.end(), tail.begin(), tail.end());
    return l;
  };
  const Row rows[] = {
      // A click waits for the action and runs after it.
      {"a click during a reveal", M::Reveal, {"click"}, true, with({"click ran"})},
      {"a click during a handler", M::Handler, {"click"}, true, with({"click ran"})},
      {"a click during a question", M::Question, {"click"}, true, with({"click ran"})},
      {"clicks run in their order", M::Reveal, {"click", "click"}, true, with({"click ran", "click ran"})},
      // A tick is skipped during a reveal; in a box or a question it runs at once.
      {"a tick during a reveal", M::Reveal, {"tick"}, true, whole},
      {"a tick during a handler", M::Handler, {"tick"}, true,
       {"action", "reveal A: 3 steps", "tick ran", "question", "answered", "reveal B: 3 steps", "action over"}},
      {"a tick during a question", M::Question, {"tick"}, true,
       {"action", "reveal A: 3 steps", "question", "tick ran", "answered", "reveal B: 3 steps", "action over"}},
      // A close ends the running reveal and the later ones, runs when the action is
      // over, and drops the clicks in line.
      {"a close during a reveal", M::Reveal, {"click", "close"}, true,
       {"action", "close: later", "reveal A: 1 steps", "question", "answered", "reveal B: 0 steps", "action over",
        "FormClose", "window closed"}},
      {"a close during a handler", M::Handler, {"click", "close"}, true,
       {"action", "reveal A: 3 steps", "close: later", "question", "answered", "reveal B: 0 steps", "action over",
        "FormClose", "window closed"}},
      {"a close during a question", M::Question, {"click", "close"}, true,
       {"action", "reveal A: 3 steps", "question", "close: later", "answered", "reveal B: 0 steps", "action over",
        "FormClose", "window closed"}},
      // A close the player turns down (back to the game) lets the clicks in line run.
      {"a close that is turned down", M::Reveal, {"click", "close"}, false,
       {"action", "close: later", "reveal A: 1 steps", "question", "answered", "reveal B: 0 steps", "action over",
        "FormClose", "click ran"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Front f;
    f.closeSucceeds = r.closeSucceeds;
    f.Action(r.moment, r.events);
    EXPECT_EQ(f.log, r.log);
    EXPECT_FALSE(f.gate.Busy());
    EXPECT_EQ(f.gate.Waiting(), 0u);
  }
}

TEST(HandlerGate, ACloseWhileNothingRunsRunsAtOnceAndEndsTheGate) {
  Front f;
  f.Deliver("close");
  EXPECT_EQ(f.log, (Log{"FormClose", "close: now"}));
  f.log.clear();
  f.Deliver("click");
  f.Deliver("tick");
  f.RunLoop();
  EXPECT_TRUE(f.log.empty()) << "nothing reaches the rules after the close";

  Front kept;
  kept.closeSucceeds = false;
  kept.Deliver("close");
  kept.Deliver("click");
  kept.RunLoop();
  EXPECT_EQ(kept.log, (Log{"FormClose", "close: later", "click ran"})) << "a window kept open goes on";
}

// What a handler throws ends the handler, never the gate: an exception goes to the
// error box, anything else is reported on standard error by its type.
TEST(HandlerGate, WhatAHandlerThrowsIsReportedAndTheGateGoesOn) {
  struct Odd {};
  Front f;
  testing::internal::CaptureStderr();
  f.gate.Click([] { throw std::runtime_error("disk full"); });
  f.gate.Click([] { throw Odd{}; });
  f.gate.Tick([] { throw 42; });
  f.Deliver("click");
  f.RunLoop();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.log, (Log{"error box: disk full", "click ran"}));
  EXPECT_NE(err.find("Odd"), std::string::npos) << err;
  EXPECT_NE(err.find("int"), std::string::npos) << err;
  EXPECT_FALSE(f.gate.Busy());
}

}  // namespace
}  // namespace zabel
