// The record reset as a player reaches it: the reset button lies below the window's
// edge where nobody sees it, but from the title screen one Tab gives it the focus
// and Space presses it. The save file and the result file are rewritten with the
// record cleared and the hero's other numbers as loaded; the achievements follow at
// close.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "desktop/form/TextLabel.h"
#include "desktop/form/Unit1.h"
#include "records/CodePage.h"

namespace zabel {
namespace {

using app::TForm1;
using e2e::BoxAnswerer;
using e2e::CrLfLines;
using e2e::GameFolder;
using e2e::InstantClock;
using e2e::WriteCrLfLines;

// Line 4 of the shipped map table: the name of map 3.
std::string MapName3() {
  const std::vector<std::string> lines = CrLfLines(std::filesystem::path(ZABEL_TEST_DATA) / "dat" / "name.dat");
  return lines.size() >= 4 ? lines[3] : std::string();
}

TEST(KeyboardReset, TabFromTheTitleReachesTheHiddenResetAndSpaceRewritesTheRecord) {
  GameFolder folder;
  // A record worth clearing: every title earned, every number its own.
  WriteCrLfLines(folder.dat("my.dat"), {sj("ﾌﾟﾚｲﾔｰ"), "1234", "7", "-5", "99", "40", "30", "35", "12", "21",
                                        "22", "9", "23", "14", "3", "17", "31", "54321", "32"});
  WriteCrLfLines(folder.dat("ex.dat"), {"25", "30", "21", "1", "1", "1", "1", "1", "1"});
  const std::string resultBefore = "old result\r\n";
  {
    std::ofstream(folder.result(), std::ios::binary) << resultBefore;
  }

  BoxAnswerer boxes;
  InstantClock clock;
  TForm1 form(folder.path(), &clock, 5u);
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  const std::string message = form.Label(Ctl::moji_l)->Caption();
  const std::string status = form.Label(Ctl::state_l)->Caption();

  ASSERT_EQ(QApplication::focusWidget(), form.Control(Ctl::re));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), form.Control(Ctl::BitBtn1));
  EXPECT_FALSE(form.GameArea()->rect().intersects(form.Control(Ctl::BitBtn1)->geometry()))
      << "the reset button can be seen";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QTest::qWait(30);  // a few title frames

  EXPECT_EQ(CrLfLines(folder.dat("my.dat")),
            (std::vector<std::string>{sj("？？？？"), "1234", "0", "-5", "99", "40", "30", "35", "12", "21", "22", "9",
                                      "23", "0", "3", "17", "31", "0", "32"}));
  EXPECT_EQ(CrLfLines(folder.result()),
            (std::vector<std::string>{sj("■ミルトデータ"), sj("名前：？？？？さん"), "LV:0 MAXHP:40 MAXMP:30",
                                      "STR:21 INT:22 VIT:9 ADX:23", sj("ITEM:0 レア:31"),
                                      sj("GOLD:1234G 仲間:32人 STAGE:") + MapName3() + sj("のほこら"),
                                      "It's too Far,Don't remenber yours....", ""}));
  // Nothing shows the reset: the title goes on, the texts stay.
  EXPECT_TRUE(form.TimerOf(Timer::Timer3)->isActive());
  EXPECT_FALSE(form.TimerOf(Timer::Timer2)->isActive());
  EXPECT_EQ(form.Label(Ctl::moji_l)->Caption(), message);
  EXPECT_EQ(form.Label(Ctl::state_l)->Caption(), status);
  EXPECT_TRUE(boxes.seen().empty());
  // The achievements are written at close, not by the reset.
  EXPECT_EQ(CrLfLines(folder.dat("ex.dat")), (std::vector<std::string>{"25", "30", "21", "1", "1", "1", "1", "1", "1"}));

  form.close();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(CrLfLines(folder.dat("ex.dat")), std::vector<std::string>(9, "0"));
  EXPECT_TRUE(boxes.seen().empty());
}

}  // namespace
}  // namespace zabel
