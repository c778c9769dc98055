// 記録 (the records window): the high score and its holder; the nine achievement
// values with the result file's titles and how far each is from its title; the history
// of finished runs; and a chart of the last 50 runs' scores. What it shows, texts,
// headings and chart included, comes from the session's rows (session/RecordsRows.h),
// which the browser's records panel draws too; the window only lays them out.
#pragma once
#include <QString>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "session/RecordsRows.h"

class QLabel;
class QTreeWidget;

namespace zabel::app {

// The bar chart of the rows' last scores, records in their own colour.
class ScoreChart : public QWidget {
  Q_OBJECT

 public:
  explicit ScoreChart(QWidget* parent = nullptr);
  void SetRows(const RecordsRows& rows);
  const std::vector<ChartBar>& bars() const { return rows_.chart; }
  QSize sizeHint() const override { return {440, 150}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  RecordsRows rows_;
};

class RecordsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit RecordsWindow(QWidget* parent = nullptr);
  // Shows the session's rows (Session::Records: the record in play and the runs).
  void ShowRecords(const RecordsRows& rows);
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
