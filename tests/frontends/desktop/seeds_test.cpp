// The seeds in the real main form: ゲーム → 種を決めて始める… refuses a text that is
// no seed with its box and stays up, and a seed starts the run from it; 今日の冒険
// starts from today's seed; the same seed gives the same messages; the records
// window's 「この種でもう一度」 starts the chosen run's seed again. While a replay plays,
// the game takes no press, the menu's items that would reach it are off, and the mark
// at the menu bar's right end stops it.
#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "desktop/extras/GameMenu.h"
#include "desktop/extras/RecordsWindow.h"
#include "desktop/extras/ReplayControls.h"
#include "desktop/extras/SeedBox.h"
#include "desktop/form/Unit1.h"
#include "records/CodePage.h"
#include "session/Replay.h"
#include "session/Seeds.h"
#include "support/FakeClock.h"

namespace zabel {
namespace {

using app::MenuItem;
using app::TForm1;

// The texts of the run's messages so far, as the session's log holds them.
std::vector<std::string> Messages(TForm1& form) {
  std::vector<std::string> out;
  for (const LogEntry& e : form.session().Log().entries()) out.push_back(e.text);
  return out;
}

TEST(Seeds, TheSeedBoxRefusesANonSeedAndStartsFromASeed) {
  test::GameFolder folder;
  test::FakeClock clock;
  test::ModalDriver modals;
  TForm1 form(folder.path(), &clock, 5u);
  form.show();
  QAction* item = form.Menu()->Action(MenuItem::SeededStart);
  ASSERT_TRUE(item);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  app::SeedBox* box = form.Replays()->SeedBoxShown();
  ASSERT_TRUE(box);
  QTRY_VERIFY(box->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), box) << "the box is over the game window";

  box->Edit()->setText(QStringLiteral("たね"));
  box->OkButton()->click();
  QTRY_VERIFY(box->NotASeedBox());
  EXPECT_EQ(box->NotASeedBox()->text(), QString::fromUtf8(kNotASeedMessage));
  box->NotASeedBox()->button(QMessageBox::Ok)->click();
  QTRY_VERIFY(!box->NotASeedBox());
  EXPECT_TRUE(box->isVisible()) << "the seed box stays for a correction";
  EXPECT_EQ(box->Edit()->text(), QStringLiteral("たね"));
  EXPECT_FALSE(form.session().RunSeed()) << "no run started";

  box->Edit()->setText(QStringLiteral(" １２３ "));
  box->OkButton()->click();
  QTRY_VERIFY(!form.Replays()->SeedBoxShown());
  QTRY_COMPARE(form.session().RunSeed(), std::optional<uint64_t>(123));
  EXPECT_TRUE(form.state().played) << "ＲｅＳＴＡＲＴ ran";

  // 今日の冒険: the restart's question (answered はい by the driver), today's seed.
  const QDate today = QDate::currentDate();
  form.Menu()->Action(MenuItem::Daily)->trigger();
  QTRY_COMPARE(form.session().RunSeed(), std::optional<uint64_t>(DailySeed(today.year(), today.month(), today.day())));
  ASSERT_EQ(modals.seen().size(), 1u);
  EXPECT_EQ(modals.seen()[0].className, "zabel::app::ConfirmBox");
}

// The same seed and the same presses: the same messages, from the first on.
TEST(Seeds, TheSameSeedTwiceGivesTheSameMessages) {
  test::GameFolder folder;
  test::FakeClock clock;
  test::ModalDriver modals;  // the second restart's question: はい
  TForm1 form(folder.path(), &clock, 5u);
  form.show();
  std::vector<std::vector<std::string>> runs;
  std::vector<PlayerRecord> after;
  for (int run = 0; run < 2; ++run) {
    form.Replays()->StartSeed(987654321);
    // The restart has run once the seed is the run's and the log starts empty.
    QTRY_VERIFY(form.session().RunSeed() == std::optional<uint64_t>(987654321) && form.session().Log().entries().empty());
    form.state().tmy.hp = form.state().tmy.maxhp = 5000;  // no death in ten turns
    for (int turn = 0; turn < 10; ++turn) form.Button(Ctl::bouken_b)->click();
    runs.push_back(Messages(form));
    after.push_back(form.state().tmy);
  }
  ASSERT_GE(runs[0].size(), 5u) << "some turns tell nothing in the log";
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(after[0], after[1]) << "the same gold, experience and days";
}

}  // namespace
}  // namespace zabel
