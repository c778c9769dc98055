// The records window as it draws the session's rows: the high score and its holder,
// the titles' progress, the history newest first and the chart of the last 50 runs.
// (The rows themselves, the titles' rules included: tests/session/records_rows_test.cpp.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <map>

#include "desktop/extras/RecordsWindow.h"
#include "records/CodePage.h"
#include "records/RecordFiles.h"

namespace zabel::app {
namespace {

std::vector<RunRecord> Runs(int n) {
  std::vector<RunRecord> runs;
  for (int i = 0; i < n; ++i) {
    RunRecord r;
    // The day runs from 01 to 28 and then starts over (i = 8 gives 09, i = 9 gives 10, i = 28
    // gives 01 again). Dates therefore repeat, and a run's age is its place in the vector, oldest
    // first.
    r.date = "2026-12-" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) + " 20:00";
    r.score = (i * 7919) % 30000;
    r.level = i % 40 + 1;
    r.daysUsed = 100 + i % 265;
    r.ending = i % 3 == 0 ? RunEnding::Died : i % 3 == 1 ? RunEnding::FinalWon : RunEnding::FinalLost;
    r.record = i % 11 == 0;
    if (r.record) r.name = sj("ゆうしゃ");
    runs.push_back(r);
  }
  return runs;
}

TEST(RecordsWindow, ShowsTheRecordTheHistoryAndTheChart) {
  PlayerRecord rec;
  rec.hiscore = 123456;
  rec.name = sj("ザベル");
  rec.fuwa_cnt = 12;
  rec.angel_cnt = 25;
  rec.jiru_f = 1;
  const auto runs = Runs(60);
  RecordsWindow w;
  w.ShowRecords(RecordsRowsOf(rec, runs));
  EXPECT_EQ(w.hiScore()->text(), QStringLiteral("最高得点：12万3456点　▽ザベルさん"));
  ASSERT_EQ(w.achievements()->topLevelItemCount(), 9);
  EXPECT_EQ(w.achievements()->topLevelItem(0)->text(4), QStringLiteral("あと9回"));
  EXPECT_EQ(w.achievements()->topLevelItem(2)->text(4), QStringLiteral("獲得"));
  EXPECT_EQ(w.achievements()->topLevelItem(3)->text(0), QStringLiteral("【ジル剣法伝道師】"));
  EXPECT_EQ(w.achievements()->topLevelItem(3)->text(4), QStringLiteral("獲得"));
  EXPECT_EQ(w.achievements()->topLevelItem(4)->text(4), QStringLiteral("未達成"));
  ASSERT_EQ(w.history()->topLevelItemCount(), 60);
  const QTreeWidgetItem* newest = w.history()->topLevelItem(0);
  EXPECT_EQ(newest->text(0), QString::fromStdString(runs.back().date));
  EXPECT_EQ(newest->text(2), QString::number(runs.back().level));
  const QTreeWidgetItem* record = w.history()->topLevelItem(60 - 1 - 55);  // run 55 made a record
  EXPECT_EQ(record->text(5), QStringLiteral("★ゆうしゃ"));
  EXPECT_EQ(record->text(4), QStringLiteral("ボスに勝ち寿命"));
  ASSERT_EQ(w.chart()->bars().size(), 50u);
  EXPECT_EQ(w.chart()->bars().front(), (ChartBar{runs[10].score, runs[10].record})) << "the chart holds the last 50 runs";

  // The chart draws a bar per run: the newest run's bar stands where its slot is.
  w.resize(560, 640);
  w.show();
  QApplication::processEvents();
  const QImage chart = w.chart()->grab().toImage();
  EXPECT_GT(chart.width(), 100);
  int coloured = 0;
  for (int x = 0; x < chart.width(); ++x) {
    const QColor c = chart.pixelColor(x, chart.height() - 20);
    if (c == QColor(0x40, 0xA0, 0xFF) || c == QColor(0xFF, 0x40, 0x40)) ++coloured;
  }
  EXPECT_GT(coloured, 50) << "bars near the base line";

  if (const char* dir = std::getenv("ZABEL_SCREENSHOTS"))
    w.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/screenshot-records.png"));
}

TEST(RecordsWindow, AHistoryProblemIsToldWithoutHoldingTheGame) {
  QWidget main;
  ShowHistoryProblem(&main, sj("記録の履歴 history.dat の2行目が読めません"));
  // The call has returned with the box still open, so the test finds it by object name among the
  // children of the parent it passed.
  auto* box = main.findChild<QMessageBox*>(QStringLiteral("HistoryProblemBox"));
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("記録の履歴 history.dat の2行目が読めません"));
  box->close();
}

TEST(RecordsWindow, AnEmptyHistoryShowsAnEmptyChart) {
  RecordsWindow w;
  w.ShowRecords(RecordsRowsOf(PlayerRecord{}, {}));
  EXPECT_EQ(w.history()->topLevelItemCount(), 0);
  EXPECT_TRUE(w.chart()->bars().empty());
}

// The seed controls under the history act on the chosen run: a run with a seed can be
// started again and copied, a run of an older history line (no seed) cannot.
TEST(RecordsWindow, TheChosenRunsSeedIsStartedAgainAndCopied) {
  std::vector<RunRecord> runs = Runs(3);
  runs[0].seed = 18446744073709551615ull;  // the oldest: the largest seed there is
  runs[2].seed = 20270102;                 // the newest; runs[1] is from before the seeds
  std::vector<uint64_t> started;
  RecordsHooks hooks;
  hooks.startSeed = [&](uint64_t s) { started.push_back(s); };
  RecordsWindow w(nullptr, hooks);
  w.ShowRecords(RecordsRowsOf(PlayerRecord{}, runs));
  QTreeWidget* h = w.history();
  const int seedColumn = h->columnCount() - 1;
  EXPECT_EQ(h->headerItem()->text(seedColumn), QStringLiteral("種"));
  EXPECT_EQ(h->topLevelItem(0)->text(seedColumn), QStringLiteral("20270102"));
  EXPECT_EQ(h->topLevelItem(1)->text(seedColumn), QString());
  EXPECT_EQ(h->topLevelItem(2)->text(seedColumn), QStringLiteral("18446744073709551615"));

  EXPECT_FALSE(w.againButton()->isEnabled()) << "no run chosen";
  EXPECT_FALSE(w.copyButton()->isEnabled());
  h->setCurrentItem(h->topLevelItem(1));
  EXPECT_FALSE(w.againButton()->isEnabled()) << "a run without a seed";
  EXPECT_FALSE(w.copyButton()->isEnabled());
  h->setCurrentItem(h->topLevelItem(2));
  ASSERT_TRUE(w.againButton()->isEnabled());
  w.againButton()->click();
  w.copyButton()->click();
  EXPECT_EQ(started, std::vector<uint64_t>{18446744073709551615ull});
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("18446744073709551615"));
  EXPECT_TRUE(w.status()->text().contains(QStringLiteral("18446744073709551615")));

  // A new look at the records keeps the controls in line with the rows now shown.
  w.ShowRecords(RecordsRowsOf(PlayerRecord{}, {}));
  EXPECT_FALSE(w.againButton()->isEnabled());
}

std::vector<Session::KeptReplay> Kept() {
  std::vector<Session::KeptReplay> kept(2);
  kept[0].file = "b.replay";
  kept[0].date = "2027-01-02 10:00";
  kept[0].seed = 7;
  kept[0].score = 1234;
  kept[1].file = "a.replay";
  kept[1].date = "2027-01-01 09:00";
  kept[1].seed = 99;
  kept[1].score = 5;
  return kept;
}

// What each control of the kept replays asks for, with the chosen replay's file; while
// a replay plays, only 「停止」 (and the copy, which changes nothing) still take a click.
TEST(RecordsWindow, TheKeptReplaysAndTheirControls) {
  std::map<std::string, std::vector<std::string>> asked;
  RecordsHooks hooks;
  hooks.startSeed = [&](uint64_t s) { asked["seed"].push_back(std::to_string(s)); };
  hooks.playKept = [&](const std::string& f) { asked["play"].push_back(f); };
  hooks.stop = [&] { asked["stop"].push_back(""); };
  hooks.removeKept = [&](const std::string& f) { asked["remove"].push_back(f); };
  hooks.exportKept = [&](const std::string& f, const QString& path) {
    asked["export"].push_back(f + " " + path.toStdString());
  };
  RecordsWindow w(nullptr, hooks);
  std::vector<RunRecord> runs = Runs(1);
  runs[0].seed = 7;
  w.ShowRecords(RecordsRowsOf(PlayerRecord{}, runs));
  w.ShowReplays(Kept());
  w.show();
  ASSERT_EQ(w.replays()->topLevelItemCount(), 2);
  EXPECT_EQ(w.replays()->topLevelItem(0)->text(0), QStringLiteral("2027-01-02 10:00"));
  EXPECT_EQ(w.replays()->topLevelItem(0)->text(1), QStringLiteral("7"));
  EXPECT_EQ(w.replays()->topLevelItem(0)->text(2), QStringLiteral("1234"));
  EXPECT_FALSE(w.playButton()->isEnabled()) << "no replay chosen";
  EXPECT_FALSE(w.stopButton()->isEnabled()) << "nothing plays";
  EXPECT_TRUE(w.openButton()->isEnabled());

  w.replays()->setCurrentItem(w.replays()->topLevelItem(1));
  w.history()->setCurrentItem(w.history()->topLevelItem(0));
  w.playButton()->click();
  EXPECT_EQ(asked["play"], std::vector<std::string>{"a.replay"});

  // While it plays.
  w.SetPlaying(true);
  const struct {
    QPushButton* button;
    bool enabled;
  } locks[] = {{w.againButton(), false}, {w.playButton(), false}, {w.openButton(), false},
               {w.removeButton(), false}, {w.stopButton(), true},   {w.copyButton(), true},
               {w.exportButton(), true}};
  for (const auto& l : locks) EXPECT_EQ(l.button->isEnabled(), l.enabled) << l.button->text().toStdString();
  w.stopButton()->click();
  EXPECT_EQ(asked["stop"].size(), 1u);
  // A new list keeps the choice and the lock.
  w.ShowReplays(Kept());
  EXPECT_EQ(w.replays()->currentItem(), w.replays()->topLevelItem(1));
  EXPECT_FALSE(w.playButton()->isEnabled());
  w.SetPlaying(false);
  EXPECT_TRUE(w.playButton()->isEnabled());

  // The removal asks first: No keeps the replay, Yes removes it.
  for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    w.removeButton()->click();
    auto* box = w.findChild<QMessageBox*>(QStringLiteral("RemoveReplayBox"));
    ASSERT_TRUE(box);
    QTRY_VERIFY(box->isVisible());
    box->button(answer)->click();
    QTRY_VERIFY(!w.findChild<QMessageBox*>(QStringLiteral("RemoveReplayBox")));
  }
  EXPECT_EQ(asked["remove"], std::vector<std::string>{"a.replay"});

  // The export asks where, starting from the kept file's name.
  w.exportButton()->click();
  QFileDialog* d = w.FileDialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
  ASSERT_EQ(d->selectedFiles().size(), 1);
  EXPECT_TRUE(d->selectedFiles()[0].endsWith(QStringLiteral("/a.replay"))) << d->selectedFiles()[0].toStdString();
  const QString to = QDir::tempPath() + QStringLiteral("/exported.replay");
  d->selectFile(to);
  static_cast<QDialog*>(d)->accept();  // as its save button does
  EXPECT_EQ(asked["export"], std::vector<std::string>{"a.replay " + to.toStdString()});
  EXPECT_TRUE(asked["seed"].empty());

  if (const char* dir = std::getenv("ZABEL_SCREENSHOTS"))
    w.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/screenshot-records-replays.png"));
}

}  // namespace
}  // namespace zabel::app
