// 記録 (the records window): the high score and its holder; the nine achievement
// values with the result file's titles and how far each is from its title; the history
// of finished runs; and a chart of the last 50 runs' scores. What it shows, texts,
// headings and chart included, comes from the session's rows (session/RecordsRows.h),
// which the browser's records panel draws too; the window only lays them out.
//
// Under the history: the seed of the chosen run started again or copied; and the kept
// replays of the last finished runs, each to be played in the game window, exported
// or removed, or a replay file opened and played. What those do is the hooks' (the
// form's, over the session); the window asks for the files and locks its controls
// while a replay plays, all but 「停止」.
#pragma once
#include <QString>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "session/RecordsRows.h"
#include "session/Session.h"

class QFileDialog;
class QLabel;
class QPushButton;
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

// What the records window's seed and replay controls ask for.
struct RecordsHooks {
  std::function<void(uint64_t)> startSeed;                 // この種でもう一度
  std::function<void(const std::string& file)> playKept;   // 再生 of a kept replay
  std::function<void(const QString& path)> playFile;       // a replay file chosen to play
  std::function<void()> stop;                              // 停止
  // A kept replay saved as the file at `path`.
  std::function<void(const std::string& file, const QString& path)> exportKept;
  std::function<void(const std::string& file)> removeKept;  // after the player said yes
};

class RecordsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit RecordsWindow(QWidget* parent = nullptr, RecordsHooks hooks = {});
  // Shows the session's rows (Session::Records: the record in play and the runs).
  void ShowRecords(const RecordsRows& rows);
  // Shows the kept replays, newest first (Session::KeptReplays).
  void ShowReplays(const std::vector<Session::KeptReplay>& replays);
  // While a replay plays, every control but 「停止」 is locked.
  void SetPlaying(bool playing);
  // Where the records are kept, shown at the bottom: the game folder they lie in
  // (`besideGame`), or the player's own records folder.
  void SetFolder(const std::filesystem::path& folder, bool besideGame);

  QLabel* hiScore() const { return hiScore_; }
  QTreeWidget* achievements() const { return achievements_; }
  QTreeWidget* history() const { return history_; }
  ScoreChart* chart() const { return chart_; }
  QLabel* folder() const { return folder_; }
  QTreeWidget* replays() const { return replays_; }
  QPushButton* againButton() const { return again_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* playButton() const { return play_; }
  QPushButton* stopButton() const { return stop_; }
  QPushButton* openButton() const { return open_; }
  QPushButton* exportButton() const { return export_; }
  QPushButton* removeButton() const { return remove_; }
  // What the last copy, export or removal did, for the player to see.
  QLabel* status() const { return status_; }
  // The file dialog of 「ファイルを開く…」 or 「書き出す…」 while it is up (else null).
  QFileDialog* FileDialog() const;

 private:
  // The seed of the history's chosen run, if it has one.
  std::optional<uint64_t> ChosenSeed() const;
  // The file of the chosen kept replay, empty when none is chosen.
  std::string ChosenReplay() const;
  // Enables what the choices and the playback allow.
  void SyncButtons();
  void Copy();
  void OpenFile();
  void Export();
  void Remove();

  RecordsHooks hooks_;
  bool playing_ = false;
  QLabel* hiScore_;
  QTreeWidget* achievements_;
  QTreeWidget* history_;
  ScoreChart* chart_;
  QLabel* folder_;
  QTreeWidget* replays_;
  QPushButton* again_;
  QPushButton* copy_;
  QPushButton* play_;
  QPushButton* stop_;
  QPushButton* open_;
  QPushButton* export_;
  QPushButton* remove_;
  QLabel* status_;
  std::vector<RecordsRows::Run> runs_;  // as the history shows them
  std::vector<Session::KeptReplay> kept_;        // as the replays' list shows them
};

// Tells the player once that the history could not be read or saved (a code page 932
// message from RunHistory::TakeError), in a box that does not hold the game.
void ShowHistoryProblem(QWidget* parent, const std::string& message);

}  // namespace zabel::app
