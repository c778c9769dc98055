// The game by keyboard, in the real main form: a key held down plays once, not once
// for each of the keyboard's repeats.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "AppTestSupport.h"
#include "app/Unit1.h"
#include "game/Clock.h"
#include "game/Numbers.h"
#include "game/Reveal.h"

namespace zabel {
namespace {

using app::TForm1;
using test::GameFolder;
using test::ModalDriver;

// Counts the reveals (the pause after each whole text) and waits for nothing.
class CountingClock : public Clock {
 public:
  int reveals = 0;
  void Sleep(int ms) override {
    if (ms == kRevealPauseMs) ++reveals;
  }
};

// A key pressed and released as the window system delivers it: the shortcuts see the
// press first; `repeat` marks the presses the keyboard repeats while the key is held.
void Press(QWidget* to, Qt::Key key, bool repeat, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  const QString text = QKeySequence(key).toString().toLower();
  if (qt_sendShortcutOverrideEvent(to, 0, key, mods, text, repeat)) return;
  QKeyEvent press(QEvent::KeyPress, key, mods, text, repeat);
  QApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text, repeat);
  QApplication::sendEvent(to, &release);
}

class KeyboardTest : public ::testing::Test {
 protected:
  GameFolder folder;
  ModalDriver modals;
  CountingClock clock;
  std::unique_ptr<TForm1> form;

  void Open() {
    form = std::make_unique<TForm1>(folder.path(), &clock, 11u);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void StartGame() {
    QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
    ASSERT_TRUE(form->TimerOf(Timer::Timer2)->isActive());
    form->state().tmy.hp = form->state().tmy.maxhp = 5000;  // no death in the middle of a test
  }
};

// Holding B down: the first press plays a turn, the repeats that follow while the key
// is held play nothing, whichever key of the game it is; a new press plays again.
TEST_F(KeyboardTest, AKeyHeldDownPlaysOnce) {
  Open();
  StartGame();
  ASSERT_FALSE(HasFatalFailure());
  const int32_t days = form->state().tmy.days;
  const int reveals = clock.reveals;
  Press(form.get(), Qt::Key_B, false);
  EXPECT_GT(clock.reveals, reveals) << "B played no turn";
  const int32_t afterOne = form->state().tmy.days;
  EXPECT_LE(afterOne, days - numbers::kTurnDays);
  const int afterOneReveals = clock.reveals;
  for (Qt::Key key : {Qt::Key_B, Qt::Key_M, Qt::Key_S, Qt::Key_R}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    for (int i = 0; i < 20; ++i) Press(form.get(), key, true);
    QApplication::processEvents();
  }
  EXPECT_EQ(clock.reveals, afterOneReveals) << "a repeat of a held key played";
  EXPECT_EQ(form->state().tmy.days, afterOne);
  EXPECT_TRUE(modals.seen().empty()) << "a repeated R asked to restart";
  Press(form.get(), Qt::Key_B, false);
  EXPECT_GT(clock.reveals, afterOneReveals) << "a new press of B played no turn";
}

}  // namespace
}  // namespace zabel
