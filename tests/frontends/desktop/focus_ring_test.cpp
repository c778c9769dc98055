// Where Space goes can be seen: after OK !!! the focus moves to ＲｅＳＴＡＲＴ with its
// ring drawn, as after a Tab (before, it moved there without a ring: the window's
// last focus change had come by mouse), and a Tab onto the hidden reset below the
// window's edge shows a ring in the menu bar while the game area stays as it was.
// Checked on the pixels the window draws.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "AppTestSupport.h"
#include "desktop/form/Unit1.h"
#include "game/Clock.h"

namespace zabel {
namespace {

using app::TForm1;

class NoWait : public Clock {
 public:
  void Sleep(int) override {}
};

class FocusRingTest : public ::testing::Test {
 protected:
  test::GameFolder folder;
  test::ModalDriver modals;
  NoWait clock;
  std::unique_ptr<TForm1> form;

  void Open() {
    form = std::make_unique<TForm1>(folder.path(), &clock, 11u);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  // ＲｅＳＴＡＲＴ focused with or without the keyboard's ring, as the toolkit draws it.
  QImage ReGrab(bool ring) {
    QPushButton* re = form->Button(Ctl::re);
    form->setAttribute(Qt::WA_KeyboardFocusChange, ring);
    re->setFocus(ring ? Qt::TabFocusReason : Qt::MouseFocusReason);
    return re->grab().toImage();
  }
};

TEST_F(FocusRingTest, AfterOkTheRestartButtonShowsItsRing) {
  Open();
  ASSERT_FALSE(HasFatalFailure());
  QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);  // a game, started by mouse
  ASSERT_TRUE(form->TimerOf(Timer::Timer2)->isActive());
  for (int i = 0; i < 50 && form->TimerOf(Timer::Timer2)->isActive(); ++i) {
    form->state().tmy.hp = 0;
    QTest::qWait(15);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Control(Ctl::entry_box)->isVisible(); }, 30'000));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(form->Control(Ctl::entry_box)->isVisible());
  QPushButton* re = form->Button(Ctl::re);
  ASSERT_EQ(QApplication::focusWidget(), re);
  const QImage afterOk = re->grab().toImage();

  const QImage ring = ReGrab(true), plain = ReGrab(false);
  ASSERT_NE(ring, plain) << "the style draws no focus ring at all: nothing to compare";
  EXPECT_EQ(afterOk, ring) << "ＲｅＳＴＡＲＴ has the focus after OK !!! but shows no ring";
  if (const char* dir = std::getenv("ZABEL_SCREENSHOTS")) {
    ReGrab(true);
    form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/screenshot-focus-after-ok.png"));
  }
}

TEST_F(FocusRingTest, ATabOntoTheHiddenResetShowsARingOutsideTheGameArea) {
  Open();
  ASSERT_FALSE(HasFatalFailure());
  QWidget* re = form->Button(Ctl::re);
  ASSERT_EQ(QApplication::focusWidget(), re);
  const QImage area = form->GameArea()->grab().toImage();
  const QImage bar = form->MenuBar()->grab().toImage();
  QTest::keyClick(re, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), form->Control(Ctl::BitBtn1)) << "one Tab from ＲｅＳＴＡＲＴ reaches the reset";
  QApplication::processEvents();
  const QImage areaOnReset = form->GameArea()->grab().toImage();
  const QImage barOnReset = form->MenuBar()->grab().toImage();
  EXPECT_NE(barOnReset, bar) << "the focus on the hidden reset changes no pixel";
  EXPECT_EQ(form->MenuBar()->size(), bar.size() / bar.devicePixelRatio()) << "the menu bar changed its size";
  // The game area as it was, but for the title's picture (it animates) and ＲｅＳＴＡＲＴ,
  // which has lost the focus.
  auto masked = [this](QImage image) {
    QPainter p(&image);
    for (Ctl c : {Ctl::cg, Ctl::re}) p.fillRect(form->Control(c)->geometry(), Qt::black);
    return image;
  };
  EXPECT_EQ(masked(areaOnReset), masked(area)) << "the game area changed";
  if (const char* dir = std::getenv("ZABEL_SCREENSHOTS"))
    form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/screenshot-focus-on-reset.png"));

  // Back by Shift+Tab: the mark goes.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), re);
  EXPECT_EQ(form->MenuBar()->grab().toImage(), bar);
}

}  // namespace
}  // namespace zabel
