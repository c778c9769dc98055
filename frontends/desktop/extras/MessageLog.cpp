// The message log's model and window.
#include "desktop/extras/MessageLog.h"

#include <QFile>
#include <QImage>
#include <QListView>
#include <QVBoxLayout>

#include "desktop/base/Application.h"
#include "desktop/base/Colour.h"
#include "records/FileError.h"
#include "records/TextReader.h"

namespace zabel::app {

namespace {
constexpr QSize kIconSize(32, 24);

QString Text(const LogEntry& e) { return QString::fromStdString(LogText(e)); }
}  // namespace

// Registers itself as the log's watcher, so rows are announced to the views as the log changes;
// the entries stay in the log and are not copied.
MessageLogModel::MessageLogModel(MessageLog& log, std::filesystem::path cgDir, QObject* parent)
    : QAbstractListModel(parent), log_(log), cgDir_(std::move(cgDir)) {
  log_.SetWatch([this](MessageLog::Change c, size_t first, size_t count, bool done) { Changed(c, first, count, done); });
}

// The log lives longer than the model, and its watcher holds this pointer; without clearing it the
// next change would call into a destroyed object.
MessageLogModel::~MessageLogModel() { log_.SetWatch({}); }

// Runs twice for each change, with done false before the log alters its entries and true
// afterwards, which gives Qt the begin and end calls it demands in pairs. Qt takes an inclusive
// last row: first 3 and count 2 announce rows 3 to 4. A Drop or Add therefore needs a count of at
// least 1.
void MessageLogModel::Changed(MessageLog::Change c, size_t first, size_t count, bool done) {
  const int row = static_cast<int>(first), last = static_cast<int>(first + count) - 1;
  switch (c) {
    case MessageLog::Change::Drop:
      if (done) endRemoveRows(); else beginRemoveRows(QModelIndex(), row, last);
      break;
    case MessageLog::Change::Add:
      if (done) endInsertRows(); else beginInsertRows(QModelIndex(), row, last);
      break;
    case MessageLog::Change::Clear:
      if (done) endResetModel(); else beginResetModel();
      break;
  }
}

int MessageLogModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: a valid parent is itself a row and has no children.
  return parent.isValid() ? 0 : static_cast<int>(entries().size());
}

QString MessageLogModel::DayText(int32_t day) { return QString::fromStdString(LogDayText(day)); }

QVariant MessageLogModel::data(const QModelIndex& index, int role) const {
  // An index outside the current entries yields an empty variant instead of reading past the
  // deque.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const LogEntry& e = entries()[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole: return DayText(e.day) + QStringLiteral("　") + Text(e);
    case Qt::ForegroundRole: return ToQColor(e.colour);
    case Qt::DecorationRole: return Icon(e.picture);
    case Qt::ToolTipRole: return Text(e);
    case DayRole: return e.day;
    case TextRole: return Text(e);
    // The raw number, where ForegroundRole gives the same colour converted for painting.
    case ColourRole: return static_cast<uint>(e.colour);
    case PictureRole: return QString::fromStdString(e.picture);
    default: return {};
  }
}

// Looks in the cache first, since views ask for the decoration again and again while painting.
// Failures are cached too, as the black square, so a missing or unreadable picture is tried once
// per name; a file that appears later is not picked up by this model.
QPixmap MessageLogModel::Icon(const std::string& picture) const {
  const QString key = QString::fromStdString(picture);
  if (auto it = icons_.constFind(key); it != icons_.constEnd()) return *it;
  QPixmap icon;
  if (!picture.empty()) {
    // Through the records layer's reader, as the form loads it: nothing in cg/ can hold the log.
    QImage image;
    try {
      const std::string bytes = ReadFileBytes(cgDir_ / picture);
      // A file error leaves the image null, which leads to the black square below.
      image = DecodePicture(bytes);
    } catch (const FileError&) {
    }
    // Forces the exact icon size whatever the proportions: a 100 x 100 picture is squeezed to 32 x
    // 24.
    if (!image.isNull()) icon = QPixmap::fromImage(image.scaled(kIconSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  }
  if (icon.isNull()) {  // no picture: a black square keeps the texts in line
    icon = QPixmap(kIconSize);
    icon.fill(Qt::black);
  }
  icons_.insert(key, icon);
  return icon;
}

MessageLogWindow::MessageLogWindow(MessageLogModel* model, QWidget* parent)
    : QWidget(parent, Qt::Window), view_(new QListView(this)) {
  setWindowTitle(QStringLiteral("メッセージ履歴 - ") + AppTitle());
  setObjectName(QStringLiteral("MessageLogWindow"));
  resize(460, 420);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  view_->setModel(model);
  view_->setIconSize(kIconSize);
  view_->setWordWrap(true);
  // Wrapped texts and line breaks give rows different heights, so the view must measure each one
  // instead of reusing the first row's size.
  view_->setUniformItemSizes(false);
  view_->setLayoutMode(QListView::Batched);  // a long log lays out a part at a time
  view_->setSpacing(2);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setFont(UiFont(kPMincho, 14));
  view_->setAccessibleName(QStringLiteral("メッセージ履歴"));
  // The message label's black ground, so the game's colours read as they do there.
  QPalette pal = view_->palette();
  pal.setColor(QPalette::Base, Qt::black);
  pal.setColor(QPalette::Text, Qt::white);
  view_->setPalette(pal);
  // Follow new messages as they come.
  connect(model, &QAbstractItemModel::rowsInserted, view_, [this] { view_->scrollToBottom(); });
  // After a reset the view starts from the top again. With view_ as the context object, this
  // connection ends when the view is destroyed, even though the model lives on.
  connect(model, &QAbstractItemModel::modelReset, view_, [this] { view_->scrollToTop(); });
}

}  // namespace zabel::app
