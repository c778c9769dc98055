// The records window and its score chart.
#include "desktop/extras/RecordsWindow.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "desktop/base/Application.h"
#include "records/CodePage.h"
#include "session/Seeds.h"

namespace zabel::app {

namespace {

QString U(const std::string& utf8) { return QString::fromStdString(utf8); }

QString Q(const std::string& cp932) { return U(ToUtf8(cp932)); }

QColor Rgb(uint32_t rgb) { return QColor(QRgb(rgb)); }

}  // namespace

ScoreChart::ScoreChart(QWidget* parent) : QWidget(parent), rows_(RecordsRowsOf(PlayerRecord{}, {})) {
  setObjectName(QStringLiteral("ScoreChart"));
  setMinimumHeight(120);
  setAccessibleName(U(rows_.chartName));
}

void ScoreChart::SetRows(const RecordsRows& rows) {
  rows_ = rows;
  setAccessibleName(U(rows_.chartName));
  update();
}

void ScoreChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Rgb(chart_colour::ground));
  p.setFont(UiFont(kPGothic, 11));
  const QRect plot = rect().adjusted(64, 8, -8, -18);
  p.setPen(Rgb(chart_colour::axes));
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  p.setPen(Rgb(chart_colour::text));
  if (rows_.chart.empty()) {
    p.drawText(plot, Qt::AlignCenter, U(rows_.chartEmpty));
    return;
  }
  const int32_t top = rows_.chartTop;
  p.drawText(QRect(0, plot.top() - 6, 60, 14), Qt::AlignRight | Qt::AlignVCenter, U(rows_.chartTopText));
  p.drawText(QRect(0, plot.bottom() - 7, 60, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
  p.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), 14), Qt::AlignLeft, U(rows_.chartCount));
  const double slot = static_cast<double>(plot.width()) / RecordsRows::kChartRuns;
  for (size_t i = 0; i < rows_.chart.size(); ++i) {
    const ChartBar& r = rows_.chart[i];
    const int h = static_cast<int>(static_cast<double>(plot.height()) * std::max(0, r.score) / top);
    const int x = plot.left() + 1 + static_cast<int>(slot * static_cast<double>(i));
    const int w = std::max(1, static_cast<int>(slot) - 1);
    p.fillRect(QRect(x, plot.bottom() - h, w, h), Rgb(r.record ? chart_colour::record : chart_colour::run));
  }
}

RecordsWindow::RecordsWindow(QWidget* parent, RecordsHooks hooks)
    : QWidget(parent, Qt::Window),
      hooks_(std::move(hooks)),
      hiScore_(new QLabel(this)),
      achievements_(new QTreeWidget(this)),
      history_(new QTreeWidget(this)),
      chart_(new ScoreChart(this)),
      folder_(new QLabel(this)),
      replays_(new QTreeWidget(this)),
      again_(new QPushButton(QStringLiteral("この種でもう一度"), this)),
      copy_(new QPushButton(QStringLiteral("種をコピー"), this)),
      play_(new QPushButton(QStringLiteral("再生"), this)),
      stop_(new QPushButton(QStringLiteral("停止"), this)),
      open_(new QPushButton(QStringLiteral("ファイルを開く…"), this)),
      export_(new QPushButton(QStringLiteral("書き出す…"), this)),
      remove_(new QPushButton(QStringLiteral("削除"), this)),
      status_(new QLabel(this)) {
  setObjectName(QStringLiteral("RecordsWindow"));
  setWindowTitle(QStringLiteral("記録 - ") + AppTitle());
  setFont(UiFont(kPGothic, 13));
  resize(560, 640);
  // The rows scroll inside the window, so that it fits any screen at any zoom: the
  // screen, not the rows, sets how large it may be.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("RecordsScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* rows = new QWidget(scroll);
  auto* layout = new QVBoxLayout(rows);
  hiScore_->setFont(UiFont(kPGothic, 16, true));
  layout->addWidget(hiScore_);

  // The headings and column names are the rows' (the same for every record).
  const RecordsRows names = RecordsRowsOf(PlayerRecord{}, {});
  auto heading = [&](const std::string& text) {
    auto* l = new QLabel(U(text), this);
    l->setFont(UiFont(kPGothic, 13, true));
    layout->addWidget(l);
    return l;
  };
  auto columns = [](const auto& names) {
    QStringList l;
    for (const std::string& n : names) l << U(n);
    return l;
  };
  heading(names.titlesHeading)->setBuddy(achievements_);
  achievements_->setHeaderLabels(columns(names.titleColumns));
  achievements_->setRootIsDecorated(false);
  achievements_->setAccessibleName(U(names.titlesHeading));
  layout->addWidget(achievements_, 3);

  heading(names.chartHeading);
  layout->addWidget(chart_, 2);

  heading(names.historyHeading);
  // The rows' columns, then each run's seed.
  history_->setHeaderLabels(columns(names.historyColumns) << QStringLiteral("種"));
  history_->setRootIsDecorated(false);
  history_->setAccessibleName(U(names.historyName));
  layout->addWidget(history_, 3);
  auto row = [&](std::initializer_list<QPushButton*> buttons) {
    auto* line = new QHBoxLayout;
    for (QPushButton* b : buttons) line->addWidget(b);
    line->addStretch(1);
    layout->addLayout(line);
  };
  row({again_, copy_});

  // The kept replays: the last finished runs, each as its presses from its seed.
  heading("再生")->setBuddy(replays_);
  replays_->setObjectName(QStringLiteral("KeptReplays"));
  replays_->setHeaderLabels({QStringLiteral("日時"), QStringLiteral("種"), QStringLiteral("得点"), QStringLiteral("記録")});
  replays_->setRootIsDecorated(false);
  replays_->setAccessibleName(QStringLiteral("残してある再生"));
  layout->addWidget(replays_, 2);
  row({play_, stop_, open_, export_, remove_});
  status_->setObjectName(QStringLiteral("RecordsStatus"));
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(status_);

  connect(history_, &QTreeWidget::currentItemChanged, this, &RecordsWindow::SyncButtons);
  connect(replays_, &QTreeWidget::currentItemChanged, this, &RecordsWindow::SyncButtons);
  connect(again_, &QPushButton::clicked, this, [this] {
    if (const auto seed = ChosenSeed(); seed && hooks_.startSeed) hooks_.startSeed(*seed);
  });
  connect(copy_, &QPushButton::clicked, this, &RecordsWindow::Copy);
  connect(play_, &QPushButton::clicked, this, [this] {
    if (const std::string file = ChosenReplay(); !file.empty() && hooks_.playKept) hooks_.playKept(file);
  });
  connect(stop_, &QPushButton::clicked, this, [this] {
    if (hooks_.stop) hooks_.stop();
  });
  connect(open_, &QPushButton::clicked, this, &RecordsWindow::OpenFile);
  connect(export_, &QPushButton::clicked, this, &RecordsWindow::Export);
  connect(remove_, &QPushButton::clicked, this, &RecordsWindow::Remove);

  folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  folder_->setWordWrap(true);
  folder_->hide();  // until the folder is known
  layout->addWidget(folder_);
  scroll->setWidget(rows);
}

void RecordsWindow::SetFolder(const std::filesystem::path& folder, bool besideGame) {
  folder_->setText(U(RecordsFolderCaption(besideGame)) + QFile::decodeName(QByteArray(folder.c_str())));
  folder_->show();
}

void RecordsWindow::ShowRecords(const RecordsRows& rows) {
  hiScore_->setText(QStringLiteral("最高得点：%1点　▽%2さん").arg(U(rows.hiScoreText), U(rows.holder)));

  achievements_->clear();
  for (const TitleRow& r : rows.titles) {
    auto* item = new QTreeWidgetItem(achievements_);
    item->setText(0, U(r.title));
    item->setText(1, U(r.what));
    item->setText(2, QString::number(r.value));
    item->setText(3, U(r.need));
    item->setText(4, U(r.progress));
    if (r.earned)
      for (int c = 0; c < 5; ++c) item->setForeground(c, Rgb(kEarnedTitleColour));
  }
  for (int c = 0; c < 5; ++c) achievements_->resizeColumnToContents(c);

  history_->clear();
  for (const RecordsRows::Run& run : rows.history) {
    auto* item = new QTreeWidgetItem(history_);
    for (int c = 0; c < 6; ++c) item->setText(c, U(run.cells[static_cast<size_t>(c)]));
    item->setText(6, U(run.seedText));
    item->setTextAlignment(1, Qt::AlignRight);
  }
  for (int c = 0; c < 7; ++c) history_->resizeColumnToContents(c);
  runs_ = rows.history;
  chart_->SetRows(rows);
  SyncButtons();
}

void RecordsWindow::ShowReplays(const std::vector<Session::KeptReplay>& replays) {
  const std::string chosen = ChosenReplay();
  kept_ = replays;
  replays_->clear();
  for (const Session::KeptReplay& r : kept_) {
    auto* item = new QTreeWidgetItem(replays_);
    item->setText(0, U(r.date));
    item->setText(1, U(SeedText(r.seed)));
    item->setText(2, QString::number(r.score));
    item->setTextAlignment(2, Qt::AlignRight);
    if (r.record) item->setText(3, QStringLiteral("★") + U(r.name));
    if (r.file == chosen) replays_->setCurrentItem(item);
  }
  for (int c = 0; c < 4; ++c) replays_->resizeColumnToContents(c);
  SyncButtons();
}

void RecordsWindow::SetPlaying(bool playing) {
  playing_ = playing;
  SyncButtons();
}

std::optional<uint64_t> RecordsWindow::ChosenSeed() const {
  const int i = history_->indexOfTopLevelItem(history_->currentItem());
  if (i < 0 || static_cast<size_t>(i) >= runs_.size()) return std::nullopt;
  return runs_[static_cast<size_t>(i)].seed;
}

std::string RecordsWindow::ChosenReplay() const {
  const int i = replays_->indexOfTopLevelItem(replays_->currentItem());
  if (i < 0 || static_cast<size_t>(i) >= kept_.size()) return {};
  return kept_[static_cast<size_t>(i)].file;
}

void RecordsWindow::SyncButtons() {
  const bool seed = ChosenSeed().has_value();
  const bool replay = !ChosenReplay().empty();
  again_->setEnabled(!playing_ && seed);
  copy_->setEnabled(seed);  // copying changes nothing of the playback
  play_->setEnabled(!playing_ && replay);
  stop_->setEnabled(playing_);
  open_->setEnabled(!playing_);
  export_->setEnabled(replay);
  remove_->setEnabled(!playing_ && replay);
}

void RecordsWindow::Copy() {
  const std::optional<uint64_t> seed = ChosenSeed();
  if (!seed) return;
  const QString text = U(SeedText(*seed));
  QGuiApplication::clipboard()->setText(text);
  status_->setText(QStringLiteral("種 %1 をコピーしました").arg(text));
}

QFileDialog* RecordsWindow::FileDialog() const {
  for (QFileDialog* d : findChildren<QFileDialog*>())
    if (d->isVisible()) return d;
  return nullptr;
}

namespace {

// A file dialog of the window's own (not the desktop's), opened without holding the
// game up; `chosen` gets the file, and the dialog goes when it closes.
QFileDialog* ReplayFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& name,
                              std::function<void(const QString&)> chosen) {
  auto* d = new QFileDialog(parent, mode == QFileDialog::AcceptOpen ? QStringLiteral("再生するファイル")
                                                                    : QStringLiteral("再生の書き出し"));
  d->setObjectName(QStringLiteral("ReplayFileDialog"));
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setAcceptMode(mode);
  d->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  d->setNameFilters({QStringLiteral("再生ファイル (*.replay)"), QStringLiteral("すべてのファイル (*)")});
  d->setDefaultSuffix(QStringLiteral("replay"));
  if (!name.isEmpty()) d->selectFile(name);
  QObject::connect(d, &QFileDialog::fileSelected, parent, std::move(chosen));
  d->open();
  return d;
}

}  // namespace

void RecordsWindow::OpenFile() {
  ReplayFileDialog(this, QFileDialog::AcceptOpen, {}, [this](const QString& path) {
    if (!playing_ && hooks_.playFile) hooks_.playFile(path);
  });
}

void RecordsWindow::Export() {
  const std::string file = ChosenReplay();
  if (file.empty()) return;
  ReplayFileDialog(this, QFileDialog::AcceptSave, U(file), [this, file](const QString& path) {
    if (hooks_.exportKept) hooks_.exportKept(file, path);
  });
}

void RecordsWindow::Remove() {
  const std::string file = ChosenReplay();
  if (file.empty()) return;
  auto* box = new QMessageBox(QMessageBox::Question, AppTitle(), QStringLiteral("選んだ再生を削除しますか？"),
                              QMessageBox::Yes | QMessageBox::No, this);
  box->setObjectName(QStringLiteral("RemoveReplayBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setDefaultButton(QMessageBox::No);
  connect(box, &QMessageBox::finished, this, [this, file](int answer) {
    if (answer == QMessageBox::Yes && !playing_ && hooks_.removeKept) hooks_.removeKept(file);
  });
  box->open();
}

void ShowHistoryProblem(QWidget* parent, const std::string& message) {
  auto* box = new QMessageBox(QMessageBox::Warning, AppTitle(), Q(message), QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("HistoryProblemBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

}  // namespace zabel::app
