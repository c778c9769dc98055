// The message log the session keeps from the orders that pass through it: every
// revealed message of the run with the day it came on, the colour set last and the
// picture cg shows, oldest first; at most the last 1,000; empty again when a run begins.
// And the title's black frames passed on as title frames while flashing is reduced.
#include <gtest/gtest.h>

#include <tuple>

#include "game/Numbers.h"
#include "records/CodePage.h"
#include "session/Session.h"
#include "support/FakeWindow.h"
#include "support/GameFolder.h"
#include "support/ScriptedRandom.h"

namespace zabel {
namespace {

struct Row {
  int day;
  std::string text;  // UTF-8, as a log window shows it
  uint32_t colour;
  std::string picture;
  bool operator==(const Row&) const = default;
};
void PrintTo(const Row& r, std::ostream* os) {
  *os << r.day << " " << r.text << " " << std::hex << r.colour << " " << r.picture;
}

std::vector<Row> Rows(const MessageLog& log) {
  std::vector<Row> out;
  for (const LogEntry& e : log.entries()) out.push_back({e.day, LogText(e), e.colour, e.picture});
  return out;
}

// (The log over a scripted sequence of the real rules, through a view's model:
// tests/frontends/desktop/message_log_test.cpp.)
class MessageLogTest : public ::testing::Test {
 protected:
  test::GameFolder folder;
  test::FakeWindow window;
  test::ScriptedRandom random;
  Session session{folder.path(), window, random, Session::Hooks{{}, {}, {}, [] { return std::string("2026-01-02 03:04"); }}};
};

// The day is the one the message came on: the days the state holds as the reveal
// begins; the colour and the picture those the orders left, a failed load keeping the
// picture cg still shows.
TEST_F(MessageLogTest, EachEntryTakesTheDayColourAndPictureOfItsReveal) {
  GameWindow& orders = session.Orders();
  window.badPictures = {"broken.bmp"};
  session.state().tmy.days = 300;
  orders.ShowText(sj("まだ何も"));
  orders.LoadPicture("teki.bmp");
  orders.SetMessageColour(colour::yellow);
  session.state().tmy.days = 290;
  orders.ShowText(sj("敵が現れた!!\r逃げた"));
  EXPECT_THROW(orders.LoadPicture("broken.bmp"), PictureError);
  orders.SetMessageColour(colour::red);
  orders.ShowText(sj("三つ目"));
  EXPECT_EQ(Rows(session.Log()), (std::vector<Row>{
                                     {65, "まだ何も", colour::white, ""},
                                     {75, "敵が現れた!!\n逃げた", colour::yellow, "teki.bmp"},
                                     {75, "三つ目", colour::red, "teki.bmp"},
                                 }));
  EXPECT_EQ(LogDayText(75), "75日目");
}

// A restart mid-run (the question answered yes) begins a new run: the log empties as
// the session sees the run begin, and the next reveal is the first of the new log.
TEST_F(MessageLogTest, ANewRunStartsAnEmptyLog) {
  session.Click(Ctl::re);
  ASSERT_TRUE(session.AfterHandlers()->events.started);
  session.state().tmy.mp = session.state().tmy.maxmp = 99;
  session.Click(Ctl::magic_b);
  session.AfterHandlers();
  ASSERT_EQ(session.Log().entries().size(), 1u);
  session.Click(Ctl::re);  // "Yes" to the restart's question
  EXPECT_EQ(session.Log().entries().size(), 1u) << "emptied when the session sees the run begin, not before";
  ASSERT_TRUE(session.AfterHandlers()->events.started);
  EXPECT_TRUE(session.Log().entries().empty());
  session.Click(Ctl::magic_b);
  EXPECT_EQ(session.Log().entries().size(), 1u);
}

// At most the last 1,000 messages; a view is told each change before and after it,
// with the rows it touches.
TEST(MessageLog, KeepsTheLastThousandAndTellsEachChange) {
  MessageLog log;
  std::vector<std::tuple<MessageLog::Change, size_t, size_t, bool, size_t>> told;  // and the size then
  log.SetWatch([&](MessageLog::Change c, size_t first, size_t count, bool done) {
    told.emplace_back(c, first, count, done, log.entries().size());
  });
  for (int i = 1; i <= static_cast<int>(MessageLog::kLimit) + 5; ++i)
    log.Add(numbers::kStartDays - i, sj("メッセージ") + std::to_string(i), colour::yellow, "");
  ASSERT_EQ(log.entries().size(), MessageLog::kLimit);
  EXPECT_EQ(log.entries().front().text, sj("メッセージ6")) << "the oldest five went";
  EXPECT_EQ(log.entries().front().day, 6);
  EXPECT_EQ(log.entries().back().text, sj("メッセージ1005"));
  EXPECT_EQ(log.Added(), MessageLog::kLimit + 5);

  using C = MessageLog::Change;
  ASSERT_EQ(told.size(), 2 * MessageLog::kLimit + 4 * 5);
  EXPECT_EQ(told[0], std::make_tuple(C::Add, 0u, 1u, false, 0u));
  EXPECT_EQ(told[1], std::make_tuple(C::Add, 0u, 1u, true, 1u));
  const size_t full = 2 * MessageLog::kLimit;  // the first add past the limit
  EXPECT_EQ(told[full + 0], std::make_tuple(C::Drop, 0u, 1u, false, MessageLog::kLimit));
  EXPECT_EQ(told[full + 1], std::make_tuple(C::Drop, 0u, 1u, true, MessageLog::kLimit - 1));
  EXPECT_EQ(told[full + 2], std::make_tuple(C::Add, MessageLog::kLimit - 1, 1u, false, MessageLog::kLimit - 1));
  EXPECT_EQ(told[full + 3], std::make_tuple(C::Add, MessageLog::kLimit - 1, 1u, true, MessageLog::kLimit));

  told.clear();
  log.Clear();
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(told, (std::vector<std::tuple<C, size_t, size_t, bool, size_t>>{
                      {C::Clear, 0u, MessageLog::kLimit, false, MessageLog::kLimit}, {C::Clear, 0u, 0u, true, 0u}}));
  EXPECT_EQ(log.Added(), MessageLog::kLimit + 5) << "the numbers go on";
}

// The title animation with reduced flashing: its black frames repaint the last title
// frame; the ticks, their draws and their paints stay as they are.
TEST(ReducedFlashing, LeavesOutTheBlackFramesOnly) {
  for (bool reduced : {false, true}) {
    test::GameFolder folder;
    test::FakeWindow window;
    test::ScriptedRandom random;
    Session session(folder.path(), window, random, Session::Hooks{});
    session.SetReducedFlashing(reduced);
    for (int r : {2, 0, 1}) random.Push(3, r);
    for (int tick = 0; tick < 7; ++tick) session.Tick(Timer::Timer3);
    EXPECT_TRUE(random.script.empty()) << "the same draws";
    const std::vector<std::string> plain = {"PaintBlack", "PaintTitle 2", "PaintBlack", "PaintTitle 0",
                                            "PaintBlack", "PaintTitle 1", "PaintBlack"};
    const std::vector<std::string> calm = {"PaintBlack", "PaintTitle 2", "PaintTitle 2", "PaintTitle 0",
                                           "PaintTitle 0", "PaintTitle 1", "PaintTitle 1"};
    EXPECT_EQ(window.log, reduced ? calm : plain) << "reduced " << reduced;
    EXPECT_EQ(session.CalmedFrames(), reduced ? 3u : 0u);
  }
}

// Switched on and off between ticks: each black frame follows the switch as it is then.
TEST(ReducedFlashing, FollowsTheSwitchFromTheNextBlackFrame) {
  test::GameFolder folder;
  test::FakeWindow window;
  test::ScriptedRandom random;
  Session session(folder.path(), window, random, Session::Hooks{});
  for (int r : {1, 2}) random.Push(3, r);
  session.Tick(Timer::Timer3);  // black
  session.Tick(Timer::Timer3);  // title 1
  session.SetReducedFlashing(true);
  session.Tick(Timer::Timer3);  // title 1 again
  session.Tick(Timer::Timer3);  // title 2
  session.SetReducedFlashing(false);
  session.Tick(Timer::Timer3);  // black
  EXPECT_EQ(window.log, (std::vector<std::string>{"PaintBlack", "PaintTitle 1", "PaintTitle 1", "PaintTitle 2",
                                                  "PaintBlack"}));
}

}  // namespace
}  // namespace zabel
