// The session between the rules and a front end: the rules' orders reach the front
// end's window and leave in the session what it must know itself (which controls take
// a click, which timers run), so a waiting click is dropped when its control no longer
// takes it and a run that ended is written to the history, without asking any widget.
#include <gtest/gtest.h>

#include <functional>

#include "records/CodePage.h"
#include "records/RecordFiles.h"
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

// The close's store of a record whose box is still up comes straight after the
// handler that ended the run, before any look of the run watch: the watch sees the
// run end with the box up first, so the history counts it as a record and names it as
// my.dat does; a box that gives no name stores the box's start name.
TEST_F(SessionTest, TheClosesStoreOfAnOpenRecordSeesTheRunEndFirst) {
  const struct {
    const char* typed;
    const char* stored;
  } rows[] = {{"ゆうしゃ", "ゆうしゃ"}, {"", "？？？？"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    test::GameFolder own;
    test::FakeWindow w;
    Session s{own.path(), w, random, Session::Hooks{{}, {}, {}, [] { return std::string("2026-01-02 03:04"); }}};
    s.Start();
    s.Orders().SetTimerEnabled(Timer::Timer2, true);
    ASSERT_TRUE(s.AfterHandlers());
    // The refresh that ends the run, and the close right after it.
    s.gate().Run([&] {
      s.state().tmy.days = 100;
      s.state().score = 5541;
      s.Orders().SetTimerEnabled(Timer::Timer2, false);
      s.Orders().SetVisible(Ctl::entry_box, true);
    });
    w.entryText = sj(row.typed);
    const Session::After stored = s.StoreOpenRecord();
    EXPECT_TRUE(stored.events.ended);
    EXPECT_EQ(stored.events.recordName, sj(row.stored));
    EXPECT_FALSE(s.Shown(Ctl::entry_box));
    PlayerRecord saved;
    LoadSaveFile(s.RecordPath("my.dat"), saved);
    EXPECT_EQ(saved.name, sj(row.stored));
    EXPECT_EQ(saved.hiscore, 5541);
    ASSERT_EQ(s.History().runs().size(), 1u);
    EXPECT_TRUE(s.History().runs()[0].record);
    EXPECT_EQ(s.History().runs()[0].name, sj(row.stored));
    EXPECT_EQ(s.History().runs()[0].score, 5541);
    EXPECT_TRUE(w.Lines("Message ").empty()) << "asked for a name on the way out";
    // OK !!! itself still asks for a name: only the close stands in the start name.
    s.Orders().SetVisible(Ctl::entry_box, true);
    w.entryText.clear();
    s.Click(Ctl::Button2);
    EXPECT_EQ(w.Lines("Message ").size(), 1u);
  }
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
