// The log, records and help windows of the real form: a place the player chose is kept
// for the next opening and the next start (in the settings, in the screen's pixels),
// and moved back onto the screen when it no longer lies on it; one the player did not
// move opens beside the game again. The records window's rows scroll inside it, so it
// can be as small as the screen needs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <memory>

#include "AppTestSupport.h"
#include "desktop/extras/GameMenu.h"
#include "desktop/extras/MessageLog.h"
#include "desktop/extras/RecordsWindow.h"
#include "desktop/extras/SidePlacer.h"
#include "desktop/form/Unit1.h"
#include "game/Clock.h"

namespace zabel {
namespace {

using app::TForm1;

class NoWait : public Clock {
 public:
  void Sleep(int) override {}
};

class SideWindowsTest : public ::testing::Test {
 protected:
  test::GameFolder folder;
  test::ModalDriver modals;
  NoWait clock;

  std::unique_ptr<TForm1> Open() {
    auto form = std::make_unique<TForm1>(folder.path(), &clock, 7u);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }
  static void ShowLog(TForm1& form) {
    QAction* log = form.Menu()->Action(MenuItem::Log);
    log->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.LogWindow()));
  }
};

TEST_F(SideWindowsTest, APlaceThePlayerChoseIsKeptAndBroughtBackOntoTheScreen) {
  QPoint beside;
  {
    auto form = Open();
    ShowLog(*form);
    QWidget* log = form->LogWindow();
    beside = log->pos();
    EXPECT_TRUE(form->screen()->availableGeometry().contains(log->frameGeometry()));
    // Closed where it was put: nothing to keep, it opens beside the game again.
    log->close();
    EXPECT_TRUE(form->Settings().sidePlaces.empty());
    ShowLog(*form);
    EXPECT_EQ(log->pos(), beside);
    // Moved by the player, then closed: there again at the next opening.
    log->move(40, 30);
    log->close();
    ASSERT_EQ(form->Settings().sidePlaces.count("log"), 1u);
    EXPECT_EQ(form->Settings().sidePlaces.at("log"), QPoint(40, 30));
    ShowLog(*form);
    EXPECT_EQ(log->pos(), QPoint(40, 30));
    log->move(60, 50);  // left open at the close
    ShowLog(*form);
    EXPECT_EQ(log->pos(), QPoint(60, 50)) << "chosen again while open, it jumped away from where the player put it";
    form->close();
  }
  {
    auto form = Open();
    EXPECT_EQ(form->Settings().sidePlaces.at("log"), QPoint(60, 50)) << "the close kept the open window's place";
    ShowLog(*form);
    EXPECT_EQ(form->LogWindow()->pos(), QPoint(60, 50)) << "the next start opens it where the player left it";
    form->LogWindow()->close();
    form->close();
  }
  // The screen changed: a place far off it comes back to the nearest place on it, and a
  // place on no screen at all gives the place beside the game.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    QPoint saved;
    bool besideTheGame;
  } rows[] = {{screen.bottomRight() - QPoint(20, 20), false}, {QPoint(-9000, -9000), true}};
  for (const auto& r : rows) {
    app::SettingsValues v = app::LoadSettings(app::SettingsPath(folder.path()));
    v.sidePlaces["log"] = r.saved;
    ASSERT_TRUE(app::SaveSettings(app::SettingsPath(folder.path()), v));
    auto form = Open();
    ShowLog(*form);
    const QRect at = form->LogWindow()->frameGeometry();
    EXPECT_TRUE(screen.contains(at)) << at.x() << "," << at.y();
    if (r.besideTheGame) {
      EXPECT_EQ(at.topLeft(), beside);
    } else {
      EXPECT_EQ(at.right(), screen.right());
      EXPECT_EQ(at.bottom(), screen.bottom());
    }
    form->LogWindow()->close();
    form->close();
  }
}

// Made smaller than its rows, the records window scrolls them: none is squeezed out of
// sight, the last one (the folder line) can be scrolled to.
TEST(RecordsWindowSize, TheRowsScrollInsideASmallWindow) {
  app::RecordsWindow w;
  w.SetFolder("/games/zabel", true);
  w.ShowRecords(RecordsRowsOf(PlayerRecord{}, {}));
  w.resize(300, 200);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.size(), QSize(300, 200)) << "the rows set no minimum size larger than a small screen";
  auto* scroll = w.findChild<QScrollArea*>(QStringLiteral("RecordsScroll"));
  ASSERT_NE(scroll, nullptr);
  EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "nothing to scroll";
  scroll->ensureWidgetVisible(w.folder());
  QApplication::processEvents();
  const QRect folderInView(w.folder()->mapTo(scroll->viewport(), QPoint(0, 0)), w.folder()->size());
  EXPECT_TRUE(scroll->viewport()->rect().intersects(folderInView)) << "the folder line cannot be reached";
}

}  // namespace
}  // namespace zabel
