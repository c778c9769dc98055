// The message log's model over the session's log after a scripted sequence of the real
// rules: every revealed message with the day it came on, its colour and the picture cg
// showed, oldest first; at most the last 1,000; the window follows new messages and
// holds nothing up. (The log itself: tests/session/message_log_test.cpp.)
#include <gtest/gtest.h>

#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>

#include "desktop/extras/MessageLog.h"
#include "game/Game.h"
#include "game/Numbers.h"
#include "records/CodePage.h"
#include "session/Session.h"
#include "support/FakeWindow.h"
#include "support/GameFolder.h"
#include "support/ScriptedRandom.h"

namespace zabel::app {
namespace {

// Plays real game actions and direct log additions into a message log, then compares what the list
// model hands out with the expected rows. Each model is attached to its log before the first
// message, so the tests also cover how it follows additions and a clear. The first test flattens
// the model into plain rows; the second adds a window and looks at trimming and scrolling.
struct Row {
  int day;
  std::string text;
  uint32_t colour;
  std::string picture;
  bool operator==(const Row&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so a failed comparison shows readable rows
// instead of raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
  *os << r.day << " " << r.text << " " << std::hex << r.colour << " " << r.picture;
}

// Reads through the item roles rather than entries(), so the conversion to Unicode text is tested
// too. Index 0 is the oldest message.
std::vector<Row> Rows(const MessageLogModel& m) {
  std::vector<Row> out;
  for (int i = 0; i < m.rowCount(); ++i) {
    const QModelIndex ix = m.index(i);
    out.push_back({m.data(ix, MessageLogModel::DayRole).toInt(),
                   m.data(ix, MessageLogModel::TextRole).toString().toStdString(),
                   m.data(ix, MessageLogModel::ColourRole).toUInt(),
                   m.data(ix, MessageLogModel::PictureRole).toString().toStdString()});
  }
  return out;
}

TEST(MessageLog, AScriptedSequenceOfTheRules) {
  test::GameFolder folder;
  test::FakeWindow w;
  test::ScriptedRandom rnd;
  rnd.skip = {10};
  Session session(folder.path(), w, rnd, Session::Hooks{});
  MessageLogModel log(session.Log(), folder.path() / "cg");
  // A reference to the live state: the writes below set up the next event without playing up to
  // it.
  GameState& s = session.state();
  Game& game = session.game();

  game.reClick();
  game.magic_bClick();  // 2 days
  s.tmy.expv = numbers::kLevelUpExp;
  rnd.Push(5, 1);
  game.Timer2Timer();  // level-up, STR
  s.tmy.hp = 0;
  rnd.Push(numbers::kRevivalOneIn, 0);
  game.Timer2Timer();  // death and revival
  s.tmy.mp = 0;
  game.magic_bClick();  // refused: no MP

  const uint32_t white = colour::white, red = colour::red, aqua = colour::aqua;
  // A message that brings no new picture keeps the last one: the dotted line stays on die.bmp, and
  // the refusal for lack of MP on angel.bmp.
  EXPECT_EQ(Rows(log), (std::vector<Row>{
                           {2, "HPが2回復した!!", white, "start.bmp"},
                           {2, "なんとレベルアップした!!\n最大Hpと最大Mpが1ずつあがった!\n攻撃力が1上がった!!", white, "lvup.bmp"},
                           {2, "あなたは死んだ!!\nGAMEOVER", red, "die.bmp"},
                           {2, "・・・・・・・・・・・・・・・・・・・・・・・・", red, "die.bmp"},
                           {2, "・・・・・なんとアナタは聖ペテロの力によって復活した!!", aqua, "angel.bmp"},
                           {2, "MPが足りない！！", white, "angel.bmp"},
                       }));
  const QModelIndex first = log.index(0);
  EXPECT_EQ(log.data(first, Qt::DisplayRole).toString(), QStringLiteral("2日目　HPが2回復した!!"));
  EXPECT_EQ(log.data(log.index(2), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  const QPixmap icon = log.data(log.index(2), Qt::DecorationRole).value<QPixmap>();
  EXPECT_EQ(icon.size(), QSize(32, 24));
  // Samples the centre of the 32x24 icon; the size check alone would also pass for a blank one.
  EXPECT_NE(icon.toImage().pixelColor(16, 12), QColor(Qt::black)) << "the death picture, not the blank icon";

  session.Log().Clear();  // the next run
  EXPECT_EQ(log.rowCount(), 0);
}

TEST(MessageLog, KeepsTheLastThousandAndTheWindowFollows) {
  test::GameFolder folder;
  MessageLog messages;
  MessageLogModel log(messages, folder.path() / "cg");
  MessageLogWindow window(&log);
  window.show();
  EXPECT_EQ(window.windowModality(), Qt::NonModal);
  EXPECT_TRUE(window.isWindow());
  // The first argument counts down while the model's day counts up: message 6 is added with
  // kStartDays - 6 and reads back as day 6. Of 1005 messages, 6 to 1005 remain.
  for (int i = 1; i <= MessageLogModel::kLimit + 5; ++i)
    messages.Add(numbers::kStartDays - i, sj("メッセージ") + std::to_string(i), colour::yellow, "");
  ASSERT_EQ(log.rowCount(), MessageLogModel::kLimit);
  // Entries hold code page bytes, hence sj() here, unlike the UTF-8 texts compared through the
  // roles.
  EXPECT_EQ(log.entries().front().text, sj("メッセージ6")) << "the oldest five went";
  EXPECT_EQ(log.entries().front().day, 6);
  EXPECT_EQ(log.entries().back().text, sj("メッセージ1005"));
  // Lets pending layout and scroll events run before the bar is read.
  QApplication::processEvents();
  QScrollBar* bar = window.view()->verticalScrollBar();
  // Without a scrollable range the next check would pass trivially as 0 == 0.
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum()) << "follows the newest";
  // Runs only when the variable names a folder; the log is cleared so that the picture shows just
  // these five messages.
  if (const char* dir = std::getenv("ZABEL_SCREENSHOTS")) {
    messages.Clear();
    const char* texts[] = {"冒険に出発した！", "スライムが現れた!!\r10のダメージを受けた", "宝箱を見つけた!!\r10G手に入れた",
                           "なんとレベルアップした!!\r最大Hpと最大Mpが1ずつあがった!", "あなたは死んだ!!\rGAMEOVER"};
    const char* pictures[] = {"start.bmp", "die.bmp", "lvup.bmp", "lvup.bmp", "die.bmp"};
    const uint32_t colours[] = {colour::white, colour::red, colour::yellow, colour::white, colour::red};
    for (int i = 0; i < 5; ++i) messages.Add(363 - 7 * i, sj(texts[i]), colours[i], pictures[i]);
    window.resize(460, 360);
    // The resize must be laid out before the window is grabbed.
    QApplication::processEvents();
    window.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/screenshot-message-log.png"));
  }
}

}  // namespace
}  // namespace zabel::app
