// The session between the rules and a front end: the rules' orders reach the front
// end's window and leave in the session what it must know itself (which controls take
// a click, which timers run), so a waiting click is dropped when its control no longer
// takes it and a run that ended is written to the history, without asking any widget.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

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
  EXPECT_FALSE(session.TakesClick(Ctl::bouken_b)) << "the adventure starts disabled";
  EXPECT_TRUE(session.TakesClick(Ctl::re));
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

// Whether a click can reach a control, from the orders alone: it takes one, lies in the
// game area, and nothing shown lies over it. Both front ends ask this one rule (the
// menu's keys, the page's keys and stand-in buttons).
TEST_F(SessionTest, AClickReachesAControlThatTakesItAndLiesUncovered) {
  const struct {
    const char* what;
    Ctl ctl;
    bool trainingShown, boxShown;
    bool reaches;
  } rows[] = {
      {"the shop alone", Ctl::shop_b, false, false, true},
      {"the shop under the training button", Ctl::shop_b, true, false, false},
      {"the training button over the shop", Ctl::tokkun_b, true, false, true},
      {"the training button hidden", Ctl::tokkun_b, false, false, false},
      {"the restart beside the training button", Ctl::re, true, false, true},
      {"OK !!! in its box", Ctl::Button2, false, true, true},
      {"OK !!! with its box hidden", Ctl::Button2, false, false, false},
      {"the reset past the area's bottom edge", Ctl::BitBtn1, false, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    session.Orders().SetEnabled(Ctl::shop_b, true);
    session.Orders().SetEnabled(Ctl::tokkun_b, true);
    session.Orders().SetVisible(Ctl::tokkun_b, row.trainingShown);
    session.Orders().SetVisible(Ctl::entry_box, row.boxShown);
    EXPECT_EQ(session.Reachable(row.ctl), row.reaches);
  }
  // Disabled, it is not reached even uncovered.
  session.Orders().SetVisible(Ctl::tokkun_b, false);
  session.Orders().SetEnabled(Ctl::shop_b, false);
  EXPECT_FALSE(session.Reachable(Ctl::shop_b));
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

// The close, one try at a time, as both front ends run it: a record whose new-record
// box is still up is stored first, then the rules' close writes the achievements, and
// the run watch looks once more. What it returns is all a front end shows: the error
// box's text, and the record a failed save left unsaved.
class CloseTest : public ::testing::Test {
 protected:
  // A run that ended with a new record of 5541 points, its box still up.
  void EndRunWithRecord() {
    s.Start();
    s.Orders().SetTimerEnabled(Timer::Timer2, true);
    ASSERT_TRUE(s.AfterHandlers());
    s.gate().Run([&] {
      s.state().tmy.days = 100;
      s.state().score = 5541;
      s.Orders().SetTimerEnabled(Timer::Timer2, false);
      s.Orders().SetVisible(Ctl::entry_box, true);
    });
    w.entryText = sj("ゆうしゃ");
  }
  // Where a file should be, a folder: every save of it fails.
  void Block(const char* file) {
    std::filesystem::remove(s.RecordPath(file));
    std::filesystem::create_directory(s.RecordPath(file));
  }
  void Unblock(const char* file) { std::filesystem::remove(s.RecordPath(file)); }
  PlayerRecord Saved() {
    PlayerRecord r;
    LoadSaveFile(s.RecordPath("my.dat"), r);
    return r;
  }

  test::GameFolder folder;
  test::FakeWindow w;
  test::ScriptedRandom random;
  Session s{folder.path(), w, random, Session::Hooks{{}, {}, {}, [] { return std::string("2026-01-02 03:04"); }}};
};

TEST_F(CloseTest, WithNoRecordOpenTheCloseWritesTheAchievementsAndLeavesMyDat) {
  s.Start();
  std::filesystem::remove(s.RecordPath("ex.dat"));
  const PlayerRecord before = Saved();
  const Session::Closing c = s.Close();
  EXPECT_TRUE(c.Closed());
  EXPECT_FALSE(c.error);
  EXPECT_TRUE(c.unsavedRecord.empty());
  EXPECT_FALSE(c.seen.wroteHistory);
  EXPECT_TRUE(std::filesystem::is_regular_file(s.RecordPath("ex.dat")));
  EXPECT_EQ(Saved().name, before.name);
  EXPECT_EQ(Saved().hiscore, before.hiscore);
  EXPECT_TRUE(w.errors.empty());
}

TEST_F(CloseTest, AnOpenRecordIsStoredAndNamedBeforeTheAchievements) {
  EndRunWithRecord();
  const Session::Closing c = s.Close();
  EXPECT_TRUE(c.Closed());
  EXPECT_TRUE(c.seen.events.ended) << "the watch saw the run end with the box up";
  EXPECT_EQ(c.seen.events.recordName, sj("ゆうしゃ"));
  EXPECT_TRUE(c.seen.wroteHistory);
  EXPECT_FALSE(s.Shown(Ctl::entry_box));
  EXPECT_EQ(Saved().name, sj("ゆうしゃ"));
  EXPECT_EQ(Saved().hiscore, 5541);
  ASSERT_EQ(s.History().runs().size(), 1u);
  EXPECT_TRUE(s.History().runs()[0].record);
  EXPECT_EQ(s.History().runs()[0].name, sj("ゆうしゃ"));
  EXPECT_TRUE(w.errors.empty()) << "the close shows no box of its own";
}

// A store that fails ends the try before the achievements: the front end's box names
// the record left unsaved. The next try (the box's retry, or the page's close once
// more) leaves the box as it is and saves the record through the rules' close; the
// watch then names it in the history. A page only hidden stores nothing.
TEST_F(CloseTest, AFailedSaveLeavesTheRecordUnsavedForTheNextTry) {
  EndRunWithRecord();
  Block("my.dat");
  std::filesystem::remove(s.RecordPath("ex.dat"));
  const Session::Closing failed = s.Close();
  EXPECT_FALSE(failed.Closed());
  EXPECT_FALSE(failed.busy);
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(ToUtf8(*failed.error), "I/O ｴﾗｰ (103)") << "the file error's own message, as its box shows it";
  EXPECT_TRUE(failed.storeFailed);
  EXPECT_EQ(failed.unsavedRecord, sj("ゆうしゃさん　5541点"));
  EXPECT_TRUE(s.state().record_unsaved);
  EXPECT_FALSE(std::filesystem::exists(s.RecordPath("ex.dat"))) << "the achievements came after a failed store";
  ASSERT_EQ(s.History().runs().size(), 1u);
  EXPECT_TRUE(s.History().runs()[0].name.empty()) << "named before my.dat held it";
  EXPECT_TRUE(w.errors.empty()) << "the gate's error box came as well";

  // The rules' close tries the record again, and fails the same way: now not in the store.
  const Session::Closing again = s.Close();
  ASSERT_TRUE(again.error);
  EXPECT_FALSE(again.storeFailed);
  EXPECT_EQ(again.unsavedRecord, sj("ゆうしゃさん　5541点"));

  Unblock("my.dat");
  const Session::Closing saved = s.Close();
  EXPECT_TRUE(saved.Closed());
  EXPECT_TRUE(saved.unsavedRecord.empty());
  EXPECT_EQ(saved.seen.events.recordName, sj("ゆうしゃ"));
  EXPECT_EQ(Saved().hiscore, 5541);
  EXPECT_EQ(s.History().runs()[0].name, sj("ゆうしゃ"));
  EXPECT_TRUE(std::filesystem::is_regular_file(s.RecordPath("ex.dat")));
}

TEST_F(CloseTest, AHiddenPageClosesWithoutStoringTheOpenRecord) {
  EndRunWithRecord();
  const int32_t before = Saved().hiscore;
  EXPECT_TRUE(s.Close(/*storeRecord=*/false).Closed());
  EXPECT_TRUE(s.Shown(Ctl::entry_box)) << "the player may still type a name";
  EXPECT_EQ(Saved().hiscore, before);
}

// While a handler or a reveal runs the close does nothing and says so; the close that
// the gate runs once the handler is over (Hooks::close) is not refused.
TEST_F(CloseTest, ACloseWhileBusyDoesNothing) {
  EndRunWithRecord();
  std::filesystem::remove(s.RecordPath("ex.dat"));
  std::optional<Session::Closing> inHandler, inReveal;
  s.gate().Run([&] { inHandler = s.Close(); });
  s.gate().BeginReveal();
  inReveal = s.Close();
  s.gate().EndReveal();
  for (const auto& c : {*inHandler, *inReveal}) {
    EXPECT_TRUE(c.busy);
    EXPECT_FALSE(c.Closed());
    EXPECT_FALSE(c.error);
  }
  EXPECT_TRUE(s.Shown(Ctl::entry_box)) << "stored while busy";
  EXPECT_FALSE(std::filesystem::exists(s.RecordPath("ex.dat")));
}

TEST(GatedCloseTest, TheCloseThatWaitedForAHandlerRunsThroughTheHook) {
  test::GameFolder folder;
  test::FakeWindow w;
  test::ScriptedRandom random;
  std::optional<Session> s;
  s.emplace(folder.path(), w, random,
            Session::Hooks{{}, [&] { return s->Close().Closed(); }, {}, [] { return std::string(); }});
  s->Start();
  std::filesystem::remove(s->RecordPath("ex.dat"));
  bool requested = true;
  s->gate().Run([&] { requested = s->RequestClose(); });
  EXPECT_FALSE(requested) << "a close during a handler waits for it";
  EXPECT_TRUE(std::filesystem::is_regular_file(s->RecordPath("ex.dat"))) << "the close that waited was refused";
}

// The browser's import stores an open record first, as the close does, and goes on
// when that save fails: the record stays unsaved for the next save or the close.
TEST_F(CloseTest, AnOpenRecordStoredBeforeAnImport) {
  s.Start();
  EXPECT_FALSE(s.StoreRecordNow()) << "no box is up";
  EndRunWithRecord();
  bool inHandler = true;
  s.gate().Run([&] { inHandler = s.StoreRecordNow(); });
  EXPECT_FALSE(inHandler);
  EXPECT_TRUE(s.Shown(Ctl::entry_box));
  Block("my.dat");
  EXPECT_TRUE(s.StoreRecordNow());
  EXPECT_TRUE(s.state().record_unsaved);
  EXPECT_FALSE(s.Shown(Ctl::entry_box));
  EXPECT_TRUE(w.errors.empty());
  Unblock("my.dat");
  EXPECT_TRUE(s.Close().Closed());
  EXPECT_EQ(Saved().name, sj("ゆうしゃ"));
  EXPECT_EQ(s.History().runs()[0].name, sj("ゆうしゃ"));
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
