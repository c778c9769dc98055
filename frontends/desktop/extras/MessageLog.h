// The message log: every message revealed in the current run, oldest first, with the
// day it came on, its colour and the event's picture as a small icon. The model keeps
// the last kLimit messages; the window is a window of its own that follows new
// messages as they come and never holds the game (it is not modal and asks nothing).
#pragma once
#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>

class QListView;

namespace zabel::app {

struct LogEntry {
  int32_t day = 0;       // days gone in the run when the message came (365 - days left)
  std::string text;      // code page 932, "\r" for line breaks
  uint32_t colour = 0;   // the message colour, a toolkit colour value
  std::string picture;   // the picture file cg showed (cg/<picture>), or empty
};

class MessageLogModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int kLimit = 1000;
  enum Role { DayRole = Qt::UserRole + 1, TextRole, ColourRole, PictureRole };

  // `cgDir` is the game's cg/ folder, where the icons come from.
  explicit MessageLogModel(std::filesystem::path cgDir, QObject* parent = nullptr);

  // A message was revealed: `daysLeft` as the game state holds them now.
  void Add(int32_t daysLeft, const std::string& text, uint32_t colour, const std::string& picture);
  // A new run begins: the log starts empty.
  void Clear();
  const std::deque<LogEntry>& entries() const { return entries_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // Display: "N日目" and the text (line breaks kept); Foreground: the message colour;
  // Decoration: the picture as a 32 x 24 icon, scaled without smoothing.
  QVariant data(const QModelIndex& index, int role) const override;

  // The day as the log shows it.
  static QString DayText(int32_t day);

 private:
  QPixmap Icon(const std::string& picture) const;

  std::filesystem::path cgDir_;
  std::deque<LogEntry> entries_;
  mutable QHash<QString, QPixmap> icons_;
};

class MessageLogWindow : public QWidget {
  Q_OBJECT

 public:
  // The window keeps a view of `model`, which outlives it. `parent` is the main
  // window; the log is a window of its own beside it.
  MessageLogWindow(MessageLogModel* model, QWidget* parent = nullptr);
  QListView* view() const { return view_; }

 private:
  QListView* view_;
};

}  // namespace zabel::app
