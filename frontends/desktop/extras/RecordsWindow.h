// 記録 (the records window): the high score and its holder; the nine achievement
// values with the result file's titles and how far each is from its title; the history
// of finished runs; and a chart of the last 50 runs' scores. The titles and their
// thresholds come from the result file's own table (records/RecordFiles.h).
#pragma once
#include <QString>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "records/PlayerRecord.h"
#include "records/RunHistory.h"

class QLabel;
class QTreeWidget;

namespace zabel::app {

// One achievement as the window shows it.
struct AchievementRow {
  QString what;         // what the value counts or records
  QString title;        // the title of the result file
  int32_t value = 0;
  bool counter = false;   // a counter (else a flag)
  int32_t threshold = 0;  // the value that earns the title (a flag: 1)
  QString need;           // what earns it, in words
  bool earned = false;
  int32_t remaining = 0;  // how far from the threshold: 0 when earned
  QString progress;       // the remaining distance in words
};
std::vector<AchievementRow> AchievementRows(const PlayerRecord& rec);

QString EndingText(RunEnding e);

// The bar chart of the last kChartRuns scores, records in red.
class ScoreChart : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kChartRuns = 50;
  explicit ScoreChart(QWidget* parent = nullptr);
  void SetRuns(const std::vector<RunRecord>& runs);  // keeps the last kChartRuns
  const std::vector<RunRecord>& runs() const { return runs_; }
  QSize sizeHint() const override { return {440, 150}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<RunRecord> runs_;
};

class RecordsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit RecordsWindow(QWidget* parent = nullptr);
  // Shows `rec` (the high score, its holder and the achievements as the game holds
  // them now) and the finished runs, oldest first.
  void ShowRecords(const PlayerRecord& rec, const std::vector<RunRecord>& runs);
  // Where the records are kept, shown at the bottom: the game folder they lie in
  // (`besideGame`), or the player's own records folder.
  void SetFolder(const std::filesystem::path& folder, bool besideGame);

  QLabel* hiScore() const { return hiScore_; }
  QTreeWidget* achievements() const { return achievements_; }
  QTreeWidget* history() const { return history_; }
  ScoreChart* chart() const { return chart_; }
  QLabel* folder() const { return folder_; }

 private:
  QLabel* hiScore_;
  QTreeWidget* achievements_;
  QTreeWidget* history_;
  ScoreChart* chart_;
  QLabel* folder_;
};

// Tells the player once that the history could not be read or saved (a code page 932
// message from RunHistory::TakeError), in a box that does not hold the game.
void ShowHistoryProblem(QWidget* parent, const std::string& message);

}  // namespace zabel::app
