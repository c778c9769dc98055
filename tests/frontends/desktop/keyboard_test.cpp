// The game by keyboard, in the real main form: a key held down plays once, not once
// for each of the keyboard's repeats; the new-record box takes the name at once and
// Enter presses its OK !!!, after which the focus is on ＲｅＳＴＡＲＴ; Enter presses a
// focused button; the windows of the menu open beside the game, take the game's keys
// and close by Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "AppTestSupport.h"
#include "desktop/extras/HelpWindow.h"
#include "desktop/extras/MessageLog.h"
#include "desktop/form/NameEdit.h"
#include "desktop/extras/RecordsWindow.h"
#include "desktop/extras/SidePlacer.h"
#include "desktop/form/TextLabel.h"
#include "desktop/form/Unit1.h"
#include "game/Clock.h"
#include "game/Numbers.h"
#include "game/Reveal.h"
#include "records/CodePage.h"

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
  // Ends the running game: the refresh finds the hero dead (again, when revived), and
  // with a score above the record of 0 the new-record box comes up.
  void Die() {
    for (int i = 0; i < 50 && form->TimerOf(Timer::Timer2)->isActive(); ++i) {
      form->state().tmy.hp = 0;
      QTest::qWait(15);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Control(Ctl::entry_box)->isVisible(); }, 3000));
  }
  QWidget* Focus() const { return QApplication::focusWidget(); }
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

// When the new-record box comes up, the name edit has the focus with its text
// selected: typing replaces the default name. A click into the edit selects the whole
// default text too; once the player edits, a click places the caret as usual.
TEST_F(KeyboardTest, TheNameBoxTakesTheNameAtOnce) {
  Open();
  StartGame();
  ASSERT_FALSE(HasFatalFailure());
  form->Button(Ctl::bouken_b)->setFocus();
  Die();
  ASSERT_FALSE(HasFatalFailure());
  app::NameEdit* edit = form->Edit();
  EXPECT_EQ(Focus(), edit);
  EXPECT_EQ(edit->selectedText(), QString::fromUtf8("？？？？"));
  if (const char* dir = std::getenv("ZABEL_SCREENSHOTS"))
    form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/screenshot-name-box.png"));
  QTest::keyClicks(Focus(), QStringLiteral("x"));
  EXPECT_EQ(edit->text(), QStringLiteral("x"));

  // The box again, the default name back in it: a click near its end selects it all.
  edit->setText(QString::fromUtf8("？？？？"));
  form->Orders().SetVisible(Ctl::entry_box, false);
  form->Button(Ctl::magic_b)->setFocus();
  form->Orders().SetVisible(Ctl::entry_box, true);
  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
  EXPECT_EQ(edit->selectedText(), QString::fromUtf8("？？？？"));
  QTest::keyClicks(edit, QStringLiteral("ab"));
  EXPECT_EQ(edit->text(), QStringLiteral("ab"));
  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(2, edit->height() / 2));
  EXPECT_TRUE(edit->selectedText().isEmpty()) << "an edited name was selected by a click";
}

// Around the box by keyboard: Enter anywhere in it presses OK !!! (also with the focus
// on ＴＩＰＳ), a repeat of a held Enter presses nothing, and after OK the focus is on
// ＲｅＳＴＡＲＴ, not on the hidden reset. Enter on a focused button presses it.
TEST_F(KeyboardTest, EnterPressesOkInTheBoxAndTheFocusedButtonElsewhere) {
  Open();
  StartGame();
  ASSERT_FALSE(HasFatalFailure());
  Die();
  ASSERT_FALSE(HasFatalFailure());
  QTest::keyClicks(Focus(), QStringLiteral("brt"));
  form->Button(Ctl::Button3)->setFocus();  // ＴＩＰＳ
  Press(Focus(), Qt::Key_Return, true);
  EXPECT_TRUE(form->Control(Ctl::entry_box)->isVisible()) << "a repeated Enter pressed OK !!!";
  Press(Focus(), Qt::Key_Return, false);
  EXPECT_TRUE(modals.seen().empty()) << "Enter pressed ＴＩＰＳ";
  EXPECT_FALSE(form->Control(Ctl::entry_box)->isVisible()) << "Enter did not press OK !!!";
  EXPECT_EQ(form->state().tmy.name, "brt");
  EXPECT_EQ(Focus(), form->Control(Ctl::re));

  // Enter on the focused ＲｅＳＴＡＲＴ asks to restart (a game was played); the
  // answer No keeps things as they are.
  QWidget* re = form->Control(Ctl::re);
  modals.Then([](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); });
  Press(re, Qt::Key_Return, false);
  ASSERT_EQ(modals.seen().size(), 1u) << "Enter on ＲｅＳＴＡＲＴ did not press it";
  EXPECT_EQ(modals.seen()[0].title, QString::fromUtf8("確認"));
  // Space on the same button, as before, and a held Enter only once.
  modals.Then([](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); });
  Press(re, Qt::Key_Space, false);
  EXPECT_EQ(modals.seen().size(), 2u);
  Press(re, Qt::Key_Enter, true);
  QApplication::processEvents();
  EXPECT_EQ(modals.seen().size(), 2u) << "a repeated Enter pressed the button";
}

// The log, the help and the records open beside the game window on its screen; while
// one of them has the focus the game's keys play as in the game window, and Escape
// closes it.
TEST_F(KeyboardTest, TheWindowsOfTheMenuOpenBesideTheGameTakeItsKeysAndCloseByEscape) {
  Open();
  StartGame();
  ASSERT_FALSE(HasFatalFailure());
  const QRect game = form->frameGeometry();
  const struct {
    QKeySequence keys;
    QWidget* window;
    QSize wanted;  // the size it is made at
  } windows[] = {{QKeySequence(Qt::CTRL | Qt::Key_L), form->LogWindow(), form->LogWindow()->size()},
                 {QKeySequence(Qt::Key_F1), form->Help(), form->Help()->size()},
                 {QKeySequence(Qt::CTRL | Qt::Key_R), form->Records(), form->Records()->size()}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.keys.toString().toStdString());
    QApplication::setActiveWindow(form.get());
    Press(form.get(), w.keys[0].key(), false, w.keys[0].keyboardModifiers());
    ASSERT_TRUE(w.window->isVisible());
    QApplication::setActiveWindow(w.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));
    const QRect at = w.window->frameGeometry();
    // Beside the game as far as the screen has room, on the screen in any case, frame
    // and all.
    const QRect screen = form->screen()->availableGeometry();
    const QSize margins = at.size() - w.window->size();
    EXPECT_EQ(at, app::SidePlace(screen, game, w.wanted + margins, app::kReadableMinimum + margins));
    EXPECT_TRUE(screen.contains(at));

    const int reveals = clock.reveals;
    Press(QApplication::focusWidget() ? QApplication::focusWidget() : w.window, Qt::Key_B, false);
    EXPECT_GT(clock.reveals, reveals) << "B played no turn from this window";
    Press(QApplication::focusWidget() ? QApplication::focusWidget() : w.window, Qt::Key_Escape, false);
    EXPECT_FALSE(w.window->isVisible()) << "Escape did not close it";
  }
}

// Where a window of the menu opens beside the game window: right, else left, else
// on the side with more room, always on the screen, top edges level where it fits.
TEST(BesideTheGame, RightLeftOrTheRoomierSideAndAlwaysOnTheScreen) {
  const QRect screen(0, 0, 1280, 1024);
  const QSize game(454, 380), log(460, 420);
  const struct {
    QPoint gameAt;
    QPoint expected;
  } rows[] = {
      {{100, 322}, {554, 322}},  // room on the right
      {{800, 100}, {340, 100}},  // room on the left only
      {{413, 322}, {820, 322}},  // room on neither side, as much on both: right, moved onto the screen
      {{430, 100}, {0, 100}},    // room on neither side, more on the left
      {{100, 800}, {554, 604}},  // kept above the screen's bottom
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.gameAt.x()) + "," + std::to_string(r.gameAt.y()));
    const QPoint at = app::BesidePosition(screen, QRect(r.gameAt, game), log);
    EXPECT_EQ(at, r.expected);
    EXPECT_TRUE(screen.contains(QRect(at, log)));
  }
  // A second screen to the right: the place is on the game's screen.
  const QRect second(1280, 0, 1920, 1080);
  EXPECT_EQ(app::BesidePosition(second, QRect(QPoint(1280 + 733, 350), game), log), QPoint(1280 + 733 + 454, 350));
}

}  // namespace
}  // namespace zabel
