// What stands around the game, in the real main form: the shortcuts of the menu bar
// reach the real buttons exactly when a click could; the message log holds what the
// message label revealed, with its day and colour, and starts again at a new run; the
// settings one form writes are what the next one starts with (sound, zoom, reduced
// flashing, the window's place); reduced flashing takes the black frames out of the
// real title animation.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "AppTestSupport.h"
#include "desktop/base/Colour.h"
#include "desktop/boxes/CloseBox.h"
#include "desktop/boxes/ConfirmBox.h"
#include "desktop/extras/GameMenu.h"
#include "desktop/extras/HelpWindow.h"
#include "desktop/extras/MessageLog.h"
#include "desktop/form/NameEdit.h"
#include "desktop/form/PictureImage.h"
#include "desktop/extras/RecordsWindow.h"
#include "desktop/extras/Settings.h"
#include "desktop/form/TextLabel.h"
#include "desktop/form/Unit1.h"
#include "game/Clock.h"
#include "game/Numbers.h"
#include "game/Reveal.h"
#include "records/CodePage.h"
#include "records/RecordFiles.h"
#include "records/RunHistory.h"

namespace zabel {
namespace {

using app::MenuItem;
using app::TForm1;
using test::GameFolder;
using test::ModalDriver;

// What the message label showed at the end of each reveal (the pause after the whole
// text), with the days left and the text's colour at that moment.
struct Reveal {
  std::string text;
  int32_t daysLeft;
  QColor colour;
};

class RevealClock : public Clock {
 public:
  TForm1* form = nullptr;
  std::vector<Reveal> reveals;
  std::function<void()> duringReveal;  // at every step of a reveal
  void Sleep(int ms) override {
    if (duringReveal) duringReveal();
    if (ms != kRevealPauseMs || !form) return;
    app::TextLabel* moji = form->Label(Ctl::moji_l);
    reveals.push_back({moji->Caption(), form->state().tmy.days, moji->FontColour()});
  }
};

class WiringTest : public ::testing::Test {
 protected:
  GameFolder folder;
  ModalDriver modals;
  RevealClock clock;

  std::unique_ptr<TForm1> Open(uint64_t seed = 11u) { return OpenIn(folder.path(), seed); }
  std::unique_ptr<TForm1> OpenIn(const std::filesystem::path& dir, uint64_t seed = 11u) {
    auto form = std::make_unique<TForm1>(dir, &clock, seed);
    clock.form = form.get();
    form->show();
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
  }
  // Ends the running game: the refresh finds the hero dead (again, when revived), and
  // with a score above the record of 0 the new-record box comes up.
  static void Die(TForm1& form) {
    // A record for sure: the record is judged on the refresh before the death, so that
    // refresh counts the gold first (the run's own draws may have scored next to nothing).
    form.state().tmy.gold = 100000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.state().score_base > 400000; }, 60'000));
    for (int i = 0; i < 50 && form.TimerOf(Timer::Timer2)->isActive(); ++i) {
      form.state().tmy.hp = 0;
      QTest::qWait(15);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Control(Ctl::entry_box)->isVisible(); }, 60'000));
  }
  // The history boxes that are open.
  static int HistoryBoxes() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("HistoryProblemBox") && w->isVisible()) ++n;
    return n;
  }
};

// A shortcut does what a click on its button does at that moment, and nothing when
// the button is hidden, disabled or covered; the menu item agrees with the button.
TEST_F(WiringTest, ShortcutsOfTheRealFormRunTheButtonsHandlersOnlyWhenAClickCouldReachThem) {
  auto form = Open();
  PlayerRecord& t = form->state().tmy;
  QTimer* timer2 = form->TimerOf(Timer::Timer2);
  const auto caption = [&] { return form->Label(Ctl::moji_l)->Caption(); };

  enum class Setup { Title, Game, GameBoukenOff, GameCovered };
  const struct {
    Setup setup;
    MenuItem item;
    Qt::Key key;
    const char* says;  // UTF-8: how the message label's text begins afterwards; "": it stays as it was
  } rows[] = {
      // On the title only ＲｅＳＴＡＲＴ takes a click.
      {Setup::Title, MenuItem::Bouken, Qt::Key_B, ""},
      {Setup::Title, MenuItem::Magic, Qt::Key_M, ""},
      {Setup::Title, MenuItem::Shop, Qt::Key_S, ""},
      {Setup::Title, MenuItem::Tokkun, Qt::Key_T, ""},  // hidden
      {Setup::Title, MenuItem::Restart, Qt::Key_R, "どうしますか？"},
      // In a game with 25 G: the shop sells for 20..30 G, training costs 20 G.
      {Setup::Game, MenuItem::Magic, Qt::Key_M, "HPが"},
      {Setup::Game, MenuItem::Shop, Qt::Key_S, "「素早さの種」を買った!!"},
      {Setup::Game, MenuItem::Tokkun, Qt::Key_T, ""},  // hidden
      {Setup::GameBoukenOff, MenuItem::Bouken, Qt::Key_B, ""},
      {Setup::GameCovered, MenuItem::Shop, Qt::Key_S, ""},  // under the training button
      {Setup::GameCovered, MenuItem::Tokkun, Qt::Key_T, "１週間、特訓した!!"},
  };
  for (const auto& row : rows) {
    const std::string what = std::to_string(static_cast<int>(row.setup)) + " " +
                             QKeySequence(row.key).toString().toStdString();
    SCOPED_TRACE(what);
    if (row.setup != Setup::Title && !timer2->isActive()) QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
    if (row.setup != Setup::Title) {
      ASSERT_TRUE(timer2->isActive());
      t.gold = 25;
      t.hp = t.maxhp = 50;  // no death in the middle of the table
      form->Orders().SetEnabled(Ctl::bouken_b, row.setup != Setup::GameBoukenOff);
      form->Orders().SetVisible(Ctl::tokkun_b, row.setup == Setup::GameCovered);
      form->SetCaption(Ctl::moji_l, sj("-"));
    }
    const std::string before = caption();
    const int32_t gold = t.gold;
    QApplication::processEvents();
    QAction* a = form->Menu()->Action(row.item);
    const bool reaches = *row.says != '\0';
    EXPECT_EQ(a->isEnabled(), reaches);
    QTest::keyClick(form.get(), row.key);
    if (reaches) {
      EXPECT_EQ(caption().rfind(sj(row.says), 0), 0u) << ToUtf8(caption());
    } else {
      EXPECT_EQ(caption(), before) << ToUtf8(caption());
      if (row.setup != Setup::Title) {
        EXPECT_EQ(t.gold, gold) << "nothing was bought or paid";
      }
    }
  }
  // The adventure by B: a turn charges its days and says what happened.
  form->Orders().SetEnabled(Ctl::bouken_b, true);
  form->Orders().SetVisible(Ctl::tokkun_b, false);
  const int32_t days = t.days;
  const size_t reveals = clock.reveals.size();
  QTest::keyClick(form.get(), Qt::Key_B);
  EXPECT_LE(t.days, days - numbers::kTurnDays);
  EXPECT_GT(clock.reveals.size(), reveals);
  EXPECT_TRUE(modals.seen().empty());

  // The windows of the menu, by their keys; none of them stops the game.
  const struct {
    QKeySequence keys;
    QWidget* window;
  } windows[] = {{QKeySequence(Qt::CTRL | Qt::Key_L), form->LogWindow()},
                 {QKeySequence(Qt::Key_F1), form->Help()},
                 {QKeySequence(Qt::CTRL | Qt::Key_R), form->Records()}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.keys.toString().toStdString());
    EXPECT_FALSE(w.window->isVisible());
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form.get(), w.keys[0].key(), w.keys[0].keyboardModifiers());
    EXPECT_TRUE(w.window->isVisible());
    EXPECT_TRUE(w.window->isWindow());
    EXPECT_FALSE(w.window->isModal());
  }
  EXPECT_TRUE(timer2->isActive()) << "the refresh goes on";
}

// Whether a click can reach a button is the session's rule, from the orders: a button
// that only its widget makes clickable takes no shortcut, and its menu item stays off.
TEST_F(WiringTest, AShortcutReachesAButtonOnlyWhereTheSessionSaysAClickCan) {
  auto form = Open();
  form->Button(Ctl::bouken_b)->setEnabled(true);  // the widget alone: the rules left it disabled
  QApplication::processEvents();
  EXPECT_FALSE(form->Menu()->Action(MenuItem::Bouken)->isEnabled());
  const std::string before = form->Label(Ctl::moji_l)->Caption();
  QTest::keyClick(form.get(), Qt::Key_B);
  EXPECT_EQ(form->Label(Ctl::moji_l)->Caption(), before) << "B reached the adventure";
  EXPECT_TRUE(form->Menu()->Action(MenuItem::Restart)->isEnabled());
}

// The score's paint pace is the session's: while the refresh runs the real form paces
// the score label at it, and paints every change again once the refresh stops.
TEST_F(WiringTest, TheScoreIsPacedAtTheSessionsPaintInterval) {
  auto form = Open();
  app::TextLabel* score = form->Label(Ctl::score_l);
  EXPECT_EQ(score->PaintInterval(), 0);
  QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
  ASSERT_TRUE(form->TimerOf(Timer::Timer2)->isActive());
  EXPECT_EQ(score->PaintInterval(), kScorePaintIntervalMs);
  form->Orders().SetTimerEnabled(Timer::Timer2, false);
  EXPECT_EQ(score->PaintInterval(), 0);
}

// Enter in the name edit of the new-record box presses OK !!!; letters typed there
// stay in the edit and reach no button.
TEST_F(WiringTest, EnterInTheNewRecordBoxPressesOk) {
  auto form = Open();
  QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
  Die(*form);
  ASSERT_FALSE(HasFatalFailure());
  app::NameEdit* edit = form->Edit();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("brt"));
  EXPECT_EQ(edit->text(), QStringLiteral("brt"));
  EXPECT_TRUE(form->Control(Ctl::entry_box)->isVisible()) << "a letter pressed a button";
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_FALSE(form->Control(Ctl::entry_box)->isVisible()) << "Enter did not press OK !!!";
  EXPECT_EQ(form->state().tmy.name, "brt");
  EXPECT_EQ(form->Label(Ctl::stage_l)->Caption(), sj("ＴＲＹ　ＡＧＡＩＮ　！！！"));
  ASSERT_EQ(form->History().runs().size(), 1u);
  EXPECT_TRUE(form->History().runs()[0].record);
  EXPECT_EQ(form->History().runs()[0].name, "brt");
}

// A close while the new-record box is open stores the record under the name in the
// box, as OK !!! would, before the achievements: also when ex.dat then fails (the
// close box, then "close without saving"). An emptied name stands back at the box's
// start text. The history names the record.
TEST_F(WiringTest, ACloseWhileTheNewRecordBoxIsOpenStoresTheRecord) {
  namespace fs = std::filesystem;
  const struct {
    const char* typed;      // UTF-8
    const char* stored;     // UTF-8
    bool achievementsFail;  // ex.dat is a folder: nothing can write it
  } rows[] = {{"brt", "brt", false}, {"", "？？？？", false}, {"勇者", "勇者", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    GameFolder own;
    auto form = OpenIn(own.path());
    const fs::path ex = own.path() / "dat" / "ex.dat";
    QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
    Die(*form);
    ASSERT_FALSE(HasFatalFailure());
    const int32_t score = form->state().score;  // what OK !!! stores
    form->Edit()->setText(QString::fromUtf8(row.typed));
    if (row.achievementsFail) {
      fs::remove(ex);
      fs::create_directory(ex);
      modals.Then([](QMessageBox* b) { static_cast<app::CloseBox*>(b)->QuitButton()->click(); });
    }
    form->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 3000)) << "the window stayed";
    EXPECT_EQ(modals.seen().size(), row.achievementsFail ? 1u : 0u) << (modals.seen().empty() ? std::string() : modals.seen()[0].text.toStdString());
    PlayerRecord saved;
    LoadSaveFile(own.path() / "dat" / "my.dat", saved);
    EXPECT_EQ(saved.name, sj(row.stored));
    EXPECT_EQ(saved.hiscore, score);
    EXPECT_EQ(fs::is_regular_file(ex), !row.achievementsFail);
    ASSERT_EQ(form->History().runs().size(), 1u);
    EXPECT_TRUE(form->History().runs()[0].record);
    EXPECT_EQ(form->History().runs()[0].name, sj(row.stored));
    form.reset();
    modals.Reset();
  }
}

// A name the field lets go of entirely is no name: the close stores the record under
// the box's start name, as for an emptied box, never asking for a name on the way out.
// Every kind of character the field drops, pasted alone or mixed.
TEST_F(WiringTest, ACloseWithANameTheFieldDroppedWhollyStoresTheDefaultName) {
  const struct {
    const char* kind;
    QString pasted;
  } rows[] = {
      {"zero-width space and joiner", QString::fromUtf8("\u200b\u200d")},
      {"emoji", QString::fromUtf8("😀👍🏽👨\u200d👩\u200d👧")},
      {"byte-order mark, soft hyphen and variation selector", QString::fromUtf8("\ufeff\u00ad\ufe0f")},
      {"line breaks and control characters", QString::fromUtf8("\r\n\t\x01\x1a\u0085\u2028", -1)},
      {"half of a character pair", QString(QChar(0xD83D))},
      {"all of them", QString::fromUtf8("\u200d😀\n\ufe0f") + QChar(0xDE00)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    GameFolder own;
    auto form = OpenIn(own.path());
    QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
    Die(*form);
    ASSERT_FALSE(HasFatalFailure());
    const int32_t score = form->state().score;
    form->Edit()->selectAll();
    QApplication::clipboard()->setText(row.pasted);
    form->Edit()->paste();
    EXPECT_EQ(form->Edit()->text(), QString()) << "the field let go of every character";
    form->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 3000)) << "the window stayed";
    EXPECT_TRUE(modals.seen().empty()) << modals.seen()[0].text.toStdString();
    PlayerRecord saved;
    LoadSaveFile(own.path() / "dat" / "my.dat", saved);
    EXPECT_EQ(saved.name, sj("？？？？"));
    EXPECT_EQ(saved.hiscore, score);
    ASSERT_EQ(form->History().runs().size(), 1u);
    EXPECT_TRUE(form->History().runs()[0].record);
    EXPECT_EQ(form->History().runs()[0].name, sj("？？？？"));
    form.reset();
    modals.Reset();
  }
}

// A close during the death message of a run that beats the record: the message ends at
// once, the run ends, and the close stores the record. The history, read again from its
// file, counts the run as a record under the name my.dat holds.
TEST_F(WiringTest, ACloseDuringTheDeathMessageKeepsTheHistoryInStepWithTheRecord) {
  int recorded = 0;
  // The revival (one death in six) comes after the message: a seed whose first death is
  // revived closes with no record, and the next seed is tried.
  for (uint64_t seed = 1; seed <= 30 && recorded < 3; ++seed) {
    SCOPED_TRACE(seed);
    GameFolder own;
    auto form = OpenIn(own.path(), seed);
    QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
    bool asked = false;
    clock.duringReveal = [&] {
      if (asked || form->Label(Ctl::moji_l)->Caption().find(sj("死んだ")) == std::string::npos) return;
      asked = true;
      form->close();  // during the reveal: it waits for the handler
    };
    for (int i = 0; i < 50 && !asked; ++i) {
      form->state().tmy.gold = 2000;  // a score well above the record of 0
      form->state().tmy.hp = 0;
      QTest::qWait(15);
    }
    ASSERT_TRUE(asked) << "no death message";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 3000)) << "the window stayed";
    clock.duringReveal = nullptr;
    const std::vector<RunRecord> runs = form->History().runs();
    form.reset();
    RunHistory file(own.path() / "dat" / "history.dat");
    file.Load();
    EXPECT_EQ(file.runs(), runs) << "the file holds what the game kept";
    if (runs.empty()) continue;  // revived: the run had not ended when the window closed
    ++recorded;
    PlayerRecord saved;
    LoadSaveFile(own.path() / "dat" / "my.dat", saved);
    EXPECT_EQ(saved.name, sj("？？？？"));
    EXPECT_GT(saved.hiscore, 0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].record) << "the history lost the record";
    EXPECT_EQ(runs[0].name, saved.name);
    EXPECT_EQ(runs[0].score, saved.hiscore);
  }
  EXPECT_TRUE(modals.seen().empty()) << modals.seen()[0].text.toStdString();
  EXPECT_EQ(recorded, 3) << "too few deaths without revival";
}

// The log after a scripted sequence of turns: one entry for each reveal, oldest first,
// with the text the label showed in full, the day it came on and its colour; a new
// run starts it empty.
TEST_F(WiringTest, TheLogHoldsEveryRevealOfTheRunWithDayAndColour) {
  auto form = Open(23u);
  const app::MessageLogModel& log = form->Log();
  QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
  clock.reveals.clear();
  EXPECT_EQ(log.entries().size(), 0u) << "the new run starts with an empty log";
  PlayerRecord& t = form->state().tmy;
  const Ctl script[] = {Ctl::bouken_b, Ctl::bouken_b, Ctl::magic_b, Ctl::bouken_b, Ctl::shop_b,
                        Ctl::bouken_b, Ctl::bouken_b, Ctl::magic_b, Ctl::bouken_b, Ctl::bouken_b};
  for (Ctl c : script) {
    t.hp = t.maxhp = 99;  // keeps the hero alive for the whole script
    QTest::mouseClick(form->Button(c), Qt::LeftButton);
  }
  ASSERT_GE(clock.reveals.size(), std::size(script));
  ASSERT_EQ(log.entries().size(), clock.reveals.size());
  bool white = false;
  for (size_t i = 0; i < clock.reveals.size(); ++i) {
    SCOPED_TRACE(i);
    const app::LogEntry& e = log.entries()[i];
    const Reveal& r = clock.reveals[i];
    EXPECT_EQ(e.text, r.text) << ToUtf8(e.text);
    EXPECT_EQ(e.day, numbers::kStartDays - r.daysLeft);
    EXPECT_EQ(app::ToQColor(e.colour), r.colour);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "cg" / e.picture)) << e.picture;
    if (i > 0) {
      EXPECT_GE(e.day, log.entries()[i - 1].day) << "oldest first";
    }
    white = white || r.colour == QColor(Qt::white);
  }
  EXPECT_TRUE(white);
  // The model shows the day and the text, coloured.
  const QModelIndex last = log.index(static_cast<int>(log.entries().size()) - 1);
  EXPECT_TRUE(last.data(Qt::DisplayRole).toString().startsWith(
      app::MessageLogModel::DayText(log.entries().back().day)));
  EXPECT_EQ(last.data(Qt::ForegroundRole).value<QColor>(), clock.reveals.back().colour);

  // A restart mid-game (the question answered yes) begins a new run: the log empties.
  const size_t boxes = modals.seen().size();
  QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
  ASSERT_EQ(modals.seen().size(), boxes + 1);
  EXPECT_EQ(log.entries().size(), 0u);
  QTest::mouseClick(form->Button(Ctl::bouken_b), Qt::LeftButton);
  EXPECT_GE(log.entries().size(), 1u);
  EXPECT_EQ(log.entries().back().text, form->Label(Ctl::moji_l)->Caption());
}

// The run watch looks only once the outermost handler is over. A tick inside the
// mysterious shop's question ends the game; the turn refreshes once more after the
// answer, and the history keeps the run as that last refresh left it.
TEST_F(WiringTest, ARunEndedByATickInsideAQuestionIsSummedUpAfterTheTurn) {
  auto form = Open(3u);
  PlayerRecord& t = form->state().tmy;
  bool asked = false;
  modals.Then([&](QMessageBox* b) {
    asked = true;
    EXPECT_EQ(b->text(), QString::fromUtf8("持っているITEMを半分売りますか?"));
    // Dead, and again when revived: the refresh runs while the question is open.
    for (int i = 0; i < 100 && form->TimerOf(Timer::Timer2)->isActive(); ++i) {
      t.hp = 0;
      QTest::qWait(15);
    }
    EXPECT_FALSE(form->TimerOf(Timer::Timer2)->isActive()) << "no refresh ended the game during the question";
    EXPECT_TRUE(form->History().runs().empty()) << "the turn is not over yet";
    static_cast<app::ConfirmBox*>(b)->NoButton()->click();
  });
  QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
  for (int turn = 0; turn < 1000 && !asked; ++turn) {
    t.hp = t.maxhp = 99;
    t.days = 300;
    QTest::mouseClick(form->Button(Ctl::bouken_b), Qt::LeftButton);
  }
  ASSERT_TRUE(asked) << "no mysterious shop in 1000 turns";
  ASSERT_FALSE(form->TimerOf(Timer::Timer2)->isActive());
  ASSERT_EQ(form->History().runs().size(), 1u);
  const RunRecord& run = form->History().runs()[0];
  EXPECT_EQ(run.score, form->state().score) << "the score of the turn's last refresh";
  EXPECT_EQ(run.level, t.lv);
  EXPECT_EQ(run.ending, RunEnding::Died);
  EXPECT_EQ(run.record, form->Control(Ctl::entry_box)->isVisible());
}

// A damaged history is told once, in a box that holds nothing; the game goes on, the
// run that ends is kept and the damaged file is set aside.
TEST_F(WiringTest, ADamagedHistoryIsToldOnceAndPlayGoesOn) {
  {
    std::ofstream(folder.dat("history.dat"), std::ios::binary) << "not a history\r\n";
  }
  auto form = Open();
  EXPECT_EQ(HistoryBoxes(), 1);
  EXPECT_TRUE(form->History().runs().empty());
  EXPECT_TRUE(modals.seen().empty()) << "the box is not modal";
  QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
  QTest::mouseClick(form->Button(Ctl::bouken_b), Qt::LeftButton);
  Die(*form);
  ASSERT_FALSE(HasFatalFailure());
  QTest::mouseClick(form->Button(Ctl::Button2), Qt::LeftButton);
  ASSERT_EQ(form->History().runs().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "dat" / "history.dat.bad"));
  EXPECT_EQ(HistoryBoxes(), 1) << "told once";
  // The next form reads the new file without a word.
  form.reset();
  auto next = Open();
  EXPECT_EQ(next->History().runs().size(), 1u);
  EXPECT_EQ(HistoryBoxes(), 0);
}

// What one form saves is what the next one starts with: sound, zoom, reduced
// flashing and the window's place; with the sound off no wave is opened.
TEST_F(WiringTest, SettingsWrittenByOneFormAreReadByTheNext) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QPoint place = screen.topLeft() + QPoint(37, 41);
  {
    auto form = Open();
    EXPECT_EQ(form->Settings(), app::SettingsValues{}) << "no file: the defaults";
    QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
    EXPECT_NE(form->wave, WaveMix::kNoHandle) << "the restart played its sound";
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);  // 音を鳴らす off
    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);  // タイトルの点滅を抑える on
    // The offscreen screen (800 x 600) has room for ×1 only, so ×2 is not offered there:
    // this form takes it as on a larger screen.
    form->Menu()->Action(MenuItem::Zoom2)->setEnabled(true);
    QTest::keyClick(form.get(), Qt::Key_2, Qt::ControlModifier);  // ×2, at the next start
    EXPECT_FALSE(form->Menu()->Action(MenuItem::Sound)->isChecked());
    form->move(place);
    std::filesystem::remove(folder.dat("ex.dat"));
    QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);  // 終了: the close of the close box
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(std::filesystem::exists(folder.dat("ex.dat"))) << "終了 went past FormClose";
  }
  auto form = std::make_unique<TForm1>(folder.path(), &clock, 12u);
  EXPECT_EQ(form->Settings().zoom(), 2);
  EXPECT_FALSE(form->Settings().sound());
  EXPECT_TRUE(form->Settings().reducedFlashing());
  EXPECT_EQ(form->Settings().windowPos, place);
  EXPECT_TRUE(form->Menu()->Action(MenuItem::Zoom2)->isChecked());
  EXPECT_FALSE(form->Menu()->Action(MenuItem::Sound)->isChecked());
  EXPECT_TRUE(form->Menu()->Action(MenuItem::CalmTitle)->isChecked());
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_EQ(form->pos(), place) << "opens where the last one was closed";
  QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
  EXPECT_EQ(form->wave, WaveMix::kNoHandle) << "the sound is off: nothing opened";
  EXPECT_TRUE(form->TimerOf(Timer::Timer2)->isActive()) << "the restart itself went through";
}

// A saved place off every screen gives the centred window; one half off the screen is
// moved just far enough for the whole window to be on it.
TEST_F(WiringTest, ASavedPlaceKeepsTheWindowOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    QPoint saved;
    bool centred;
  } rows[] = {{screen.topLeft() + QPoint(-5000, -5000), true}, {screen.bottomRight() - QPoint(100, 50), false}};
  for (const auto& row : rows) {
    app::SettingsValues v;
    v.windowPos = row.saved;
    ASSERT_TRUE(app::SaveSettings(app::SettingsPath(folder.path()), v));
    TForm1 form(folder.path(), &clock, 1u);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect frame = form.frameGeometry();
    if (row.centred) {
      EXPECT_EQ(frame.topLeft(), app::CentredFramePosition(screen, frame.size()));
    } else {
      EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
      EXPECT_EQ(frame.right(), screen.right());
      EXPECT_EQ(frame.bottom(), screen.bottom());
    }
  }
  EXPECT_EQ(app::KeptOnScreen({0, 0, 1024, 768}, {460, 400}, {900, 700}), QPoint(564, 368));
  EXPECT_EQ(app::KeptOnScreen({0, 0, 1024, 768}, {460, 400}, {-30, 10}), QPoint(0, 10));
  EXPECT_EQ(app::KeptOnScreen({0, 0, 400, 300}, {460, 400}, {50, 50}), QPoint(0, 0)) << "too big: the corner shows";
}

// Reduced flashing over the real title animation: the 5 ms timer ticks on, but cg no
// longer shows a black frame once the first title frame was painted.
TEST_F(WiringTest, ReducedFlashingTakesTheBlackFramesOutOfTheRealTitle) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "plain");
    app::SettingsValues v;
    v.rows.Set(Setting::ReducedFlashing, reduced ? 1 : 0);
    ASSERT_TRUE(app::SaveSettings(app::SettingsPath(folder.path()), v));
    TForm1 form(folder.path(), &clock, 5u);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    app::PictureImage* cg = form.Image(Ctl::cg);
    int ticks = 0, black = 0, title = 0;
    bool seenTitle = false;
    // After the form's own handler: what the tick left on cg.
    const auto c = QObject::connect(form.TimerOf(Timer::Timer3), &QTimer::timeout, [&] {
      const QImage& p = cg->Picture();
      bool allBlack = true;
      for (int y = 5; y < 200 && allBlack; y += 13)
        for (int x = 5; x < 273 && allBlack; x += 13)
          if ((p.pixel(x, y) & 0xFFFFFF) != 0) allBlack = false;
      ++ticks;
      if (allBlack && seenTitle) ++black;
      if (!allBlack) ++title, seenTitle = true;
    });
    // Twenty ticks, however long a loaded machine takes for them.
    const bool ticked = QTest::qWaitFor([&] { return ticks >= 20; }, 60'000);
    QObject::disconnect(c);
    ASSERT_TRUE(ticked) << "the title timer ticks on: " << ticks << " ticks";
    EXPECT_GT(title, 0);
    if (reduced) {
      EXPECT_EQ(black, 0) << ticks << " ticks";
    } else {
      EXPECT_GE(black, ticks / 2 - 2) << ticks << " ticks";
    }
  }
}

}  // namespace
}  // namespace zabel

namespace zabel {
namespace {

// A zoom applies from the next start, and the menu says so; a zoom at which the
// window, frame and all, would not fit its screen is not offered.
TEST_F(WiringTest, TheZoomMenuSaysWhenItAppliesAndOffersOnlyWhatFits) {
  auto form = Open();
  QAction* x1 = form->Menu()->Action(MenuItem::Zoom1);
  QMenu* zoom = x1->associatedObjects().size() ? qobject_cast<QMenu*>(x1->associatedObjects()[0]) : nullptr;
  ASSERT_NE(zoom, nullptr);
  EXPECT_TRUE(zoom->title().contains(QStringLiteral("次回起動から"))) << zoom->title().toStdString();
  // The offscreen screen is 800 x 600: the window fits at ×1 only.
  const QSize room = form->screen()->availableGeometry().size();
  ASSERT_LT(room.width(), form->width() * 2);
  emit zoom->aboutToShow();
  EXPECT_TRUE(x1->isEnabled());
  EXPECT_FALSE(form->Menu()->Action(MenuItem::Zoom2)->isEnabled());
  EXPECT_FALSE(form->Menu()->Action(MenuItem::Zoom3)->isEnabled());

  const QSize window(454, 367), frame(2, 24);
  const struct {
    QSize room;
    double now;  // the zoom the game runs at
    bool fits[3];
  } rows[] = {
      {{1280, 1024}, 1, {true, true, false}},  // ×3 would be 1362 x 1101
      {{640, 512}, 2, {true, true, false}},    // the same screen seen at ×2
      {{1920, 1080}, 1, {true, true, false}},  // 1101 high at ×3
      {{2560, 1440}, 1, {true, true, true}},
      {{1024, 768}, 1, {true, true, false}},   // 910 x 758 at ×2
      {{800, 600}, 1, {true, false, false}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.room.width()) + "x" + std::to_string(r.room.height()));
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(app::ZoomFitsScreen(window, frame, r.room, n, r.now), r.fits[n - 1]) << n;
  }
}

}  // namespace
}  // namespace zabel
