// The session between the rules and a front end: the rules' orders reach the front
// end's window and leave in the session what it must know itself (which controls take
// a click, which timers run), so a waiting click is dropped when its control no longer
// takes it and a run that ended is written to the history, without asking any widget.
#include <gtest/gtest.h>

#include <functional>

#include "records/CodePage.h"
#include "session/Session.h"
#include "support/FakeWindow.h"
#include "support/GameFolder.h"
#include "support/ScriptedRandom.h"

namespace zabel {
namespace {

// The fake, and a hook that runs inside each reveal (as a player's clicks would come).
class RevealWindow : public test::FakeWindow {
 public:
  std::function<void()> duringReveal;
  void ShowText(const std::string& text) override {
    FakeWindow::ShowText(text);
    if (auto f = std::exchange(duringReveal, nullptr)) f();
  }
};

class SessionTest : public ::testing::Test {
 protected:
  size_t Messages() const { return window.Lines("Message ").size(); }

  test::GameFolder folder;
  RevealWindow window;
  test::ScriptedRandom random;
  Session session{folder.path(), window, random, Session::Hooks{{}, {}, {}, [] { return std::string("2026-01-02 03:04"); }}};
};

// Each control takes a click by the start state of its row and the orders since: the
// TIPS button only while the new-record box around it is shown, a disabled button
// never, a label never.
TEST_F(SessionTest, AClickReachesItsHandlerOnlyWhileItsControlTakesIt) {
  EXPECT_FALSE(session.Takes(Ctl::bouken_b)) << "the adventure starts disabled";
  EXPECT_TRUE(session.Takes(Ctl::re));
  session.Click(Ctl::Button3);
  EXPECT_EQ(Messages(), 0u) << "TIPS while its box is hidden";
  session.Orders().SetVisible(Ctl::entry_box, true);
  EXPECT_EQ(window.log.back(), "Visible entry_box 1") << "the order reaches the window";
  session.Click(Ctl::Button3);
  EXPECT_EQ(Messages(), 1u);
  session.Orders().SetEnabled(Ctl::Button3, false);
  session.Click(Ctl::Button3);
  session.Click(Ctl::moji_l);
  EXPECT_EQ(Messages(), 1u);
}

// A click made during a reveal waits for it; if its control stops taking it meanwhile,
// it is dropped.
TEST_F(SessionTest, AClickDuringARevealWaitsAndIsDroppedWhenItsControlGoes) {
  session.Orders().SetVisible(Ctl::entry_box, true);
  window.duringReveal = [&] {
    EXPECT_TRUE(session.Revealing());
    session.Click(Ctl::Button3);
    EXPECT_EQ(Messages(), 0u) << "ran during the reveal";
  };
  session.Orders().ShowText(sj("ab"));
  EXPECT_EQ(Messages(), 1u) << "the click that waited was lost";

  window.duringReveal = [&] {
    session.Click(Ctl::Button3);
    session.Orders().SetVisible(Ctl::entry_box, false);
  };
  session.Orders().ShowText(sj("cd"));
  EXPECT_EQ(Messages(), 1u) << "ran although its box was hidden meanwhile";
}

// The run watch sees the refresh start and stop through the orders: the run that ended
// goes into the history with the front end's date, and its record's name once the box
// is closed.
TEST_F(SessionTest, ARunEndedByTheOrdersIsWrittenToTheHistory) {
  session.Start();
  ASSERT_TRUE(session.AfterHandlers());
  session.Orders().SetTimerEnabled(Timer::Timer2, true);
  EXPECT_TRUE(session.TimerOn(Timer::Timer2));
  const auto started = session.AfterHandlers();
  ASSERT_TRUE(started);
  EXPECT_TRUE(started->events.started);
  EXPECT_FALSE(started->wroteHistory);

  session.state().tmy.days = 100;
  session.Orders().SetTimerEnabled(Timer::Timer2, false);
  session.Orders().SetVisible(Ctl::entry_box, true);
  const auto ended = session.AfterHandlers();
  ASSERT_TRUE(ended && ended->events.ended);
  EXPECT_TRUE(ended->wroteHistory);
  ASSERT_EQ(session.History().runs().size(), 1u);
  EXPECT_EQ(session.History().runs()[0].date, "2026-01-02 03:04");
  EXPECT_TRUE(session.History().runs()[0].record);

  session.state().tmy.name = sj("ゆうしゃ");
  session.Orders().SetVisible(Ctl::entry_box, false);
  const auto named = session.AfterHandlers();
  ASSERT_TRUE(named && named->events.recordName);
  EXPECT_EQ(session.History().runs()[0].name, sj("ゆうしゃ"));
  EXPECT_FALSE(session.TakeHistoryError());
}

// Inside a handler the session does not look: the adventure's closing refresh comes
// after the tick that ended its game.
TEST_F(SessionTest, NoLookInsideAHandler) {
  std::optional<Session::After> inside = Session::After{};
  session.gate().Run([&] { inside = session.AfterHandlers(); });
  EXPECT_FALSE(inside);
}

}  // namespace
}  // namespace zabel
