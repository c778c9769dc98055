// The message log's view: the session's log (session/MessageLog.h, every message
// revealed in the current run with its day, colour and picture) as a list model, each
// picture as a small icon; the window is a window of its own that follows new messages
// as they come and never holds the game (it is not modal and asks nothing).
#pragma once
#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>

#include "session/MessageLog.h"

class QListView;

namespace zabel::app {

using zabel::LogEntry;

class MessageLogModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int kLimit = static_cast<int>(MessageLog::kLimit);
  enum Role { DayRole = Qt::UserRole + 1, TextRole, ColourRole, PictureRole };

  // The model of `log`, which outlives it and tells it every change. `cgDir` is the
  // game's cg/ folder, where the icons come from.
  MessageLogModel(MessageLog& log, std::filesystem::path cgDir, QObject* parent = nullptr);
  ~MessageLogModel() override;

  const std::deque<LogEntry>& entries() const { return log_.entries(); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // Display: the day as the log writes it (LogDayText) and the text (line breaks kept);
  // Foreground: the message colour;
  // Decoration: the picture as a 32 x 24 icon, scaled without smoothing.
  QVariant data(const QModelIndex& index, int role) const override;

  // The day as the log shows it.
  static QString DayText(int32_t day);

 private:
  QPixmap Icon(const std::string& picture) const;

  void Changed(MessageLog::Change c, size_t first, size_t count, bool done);

  MessageLog& log_;
  std::filesystem::path cgDir_;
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
