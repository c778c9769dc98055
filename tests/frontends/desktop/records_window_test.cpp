// The records window as it draws the session's rows: the high score and its holder,
// the titles' progress, the history newest first and the chart of the last 50 runs.
// (The rows themselves, the titles' rules included: tests/session/records_rows_test.cpp.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTreeWidget>
#include <cstdlib>

#include "desktop/extras/RecordsWindow.h"
#include "records/CodePage.h"
#include "records/RecordFiles.h"

namespace zabel::app {
namespace {

std::vector<RunRecord> Runs(int n) {
  std::vector<RunRecord> runs;
  for (int i = 0; i < n; ++i) {
    RunRecord r;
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

}  // namespace
}  // namespace zabel::app
