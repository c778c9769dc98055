// The records window and its score chart.
#include "desktop/extras/RecordsWindow.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "desktop/base/Application.h"
#include "records/CodePage.h"

namespace zabel::app {

namespace {

QString U(const std::string& utf8) { return QString::fromStdString(utf8); }

// For text still in code page 932, here the message of ShowHistoryProblem. The rows' texts are
// UTF-8 already and go through U; sending them through here would garble the Japanese.
QString Q(const std::string& cp932) { return U(ToUtf8(cp932)); }

// QColor ignores the alpha byte of a QRgb here, so a plain 0xRRGGBB value comes out opaque.
QColor Rgb(uint32_t rgb) { return QColor(QRgb(rgb)); }

}  // namespace

// Rows built from an empty record give the chart its name and its text for no runs, so a paint
// before the first SetRows has something valid to draw.
ScoreChart::ScoreChart(QWidget* parent) : QWidget(parent), rows_(RecordsRowsOf(PlayerRecord{}, {})) {
  setObjectName(QStringLiteral("ScoreChart"));
  setMinimumHeight(120);
  setAccessibleName(U(rows_.chartName));
}

// Keeps its own copy of the rows, since painting happens later: update() only queues a paintEvent.
void ScoreChart::SetRows(const RecordsRows& rows) {
  rows_ = rows;
  setAccessibleName(U(rows_.chartName));
  update();
}

void ScoreChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Rgb(chart_colour::ground));
  p.setFont(UiFont(kPGothic, 11));
  // The left margin of 64 holds the 60 pixel score labels, and the 18 below hold the line with the
  // run count.
  const QRect plot = rect().adjusted(64, 8, -8, -18);
  p.setPen(Rgb(chart_colour::axes));
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  p.setPen(Rgb(chart_colour::text));
  // With no runs the axes and the message are all there is. Past this point chartTop divides the
  // bar heights, so it must be above zero whenever there are bars.
  if (rows_.chart.empty()) {
    p.drawText(plot, Qt::AlignCenter, U(rows_.chartEmpty));
    return;
  }
  const int32_t top = rows_.chartTop;
  p.drawText(QRect(0, plot.top() - 6, 60, 14), Qt::AlignRight | Qt::AlignVCenter, U(rows_.chartTopText));
  p.drawText(QRect(0, plot.bottom() - 7, 60, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
  p.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), 14), Qt::AlignLeft, U(rows_.chartCount));
  // The slot comes from the full number of runs, not from the bars present, so a short history
  // fills the chart from the left with bars of the usual width. At 440 pixels wide the plot has
  // 368; for 50 runs a slot is 7.36 and a bar 6 wide.
  const double slot = static_cast<double>(plot.width()) / RecordsRows::kChartRuns;
  for (size_t i = 0; i < rows_.chart.size(); ++i) {
    const ChartBar& r = rows_.chart[i];
    // A score below zero counts as zero and gets no bar. The product is taken in double, so a
    // large score cannot overflow an int: in a plot 124 high, half of top gives 62.
    const int h = static_cast<int>(static_cast<double>(plot.height()) * std::max(0, r.score) / top);
    const int x = plot.left() + 1 + static_cast<int>(slot * static_cast<double>(i));
    const int w = std::max(1, static_cast<int>(slot) - 1);
    // A QRect's last row is top + height - 1, so the bar ends one pixel above plot.bottom() and
    // leaves the axis line uncovered.
    p.fillRect(QRect(x, plot.bottom() - h, w, h), Rgb(r.record ? chart_colour::record : chart_colour::run));
  }
}

RecordsWindow::RecordsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      hiScore_(new QLabel(this)),
      achievements_(new QTreeWidget(this)),
      history_(new QTreeWidget(this)),
      chart_(new ScoreChart(this)),
      folder_(new QLabel(this)) {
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
  // Lets the rows widget grow with the window; otherwise the stretch factors below would have no
  // spare height to share out.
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
  // The stretches 3, 2 and 3 share the spare height between the titles, the chart and the history;
  // the labels get none.
  layout->addWidget(achievements_, 3);

  heading(names.chartHeading);
  layout->addWidget(chart_, 2);

  heading(names.historyHeading);
  history_->setHeaderLabels(columns(names.historyColumns));
  history_->setRootIsDecorated(false);
  history_->setAccessibleName(U(names.historyName));
  layout->addWidget(history_, 3);

  folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  folder_->setWordWrap(true);
  folder_->hide();  // until the folder is known
  layout->addWidget(folder_);
  scroll->setWidget(rows);
}

void RecordsWindow::SetFolder(const std::filesystem::path& folder, bool besideGame) {
  // decodeName turns the path's bytes, in the system's file name encoding, into a QString, while
  // the caption is UTF-8.
  folder_->setText(U(RecordsFolderCaption(besideGame)) + QFile::decodeName(QByteArray(folder.c_str())));
  folder_->show();
}

// Rebuilds both lists from nothing at each call, so a selection or an item pointer from before
// does not survive it.
void RecordsWindow::ShowRecords(const RecordsRows& rows) {
  // The two-argument arg fills both places in one pass, so a holder's name containing "%1" is
  // shown as it stands.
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
  // Widths are measured from the contents, so this has to follow the filling.
  for (int c = 0; c < 5; ++c) achievements_->resizeColumnToContents(c);

  history_->clear();
  for (const RecordsRows::Run& run : rows.history) {
    auto* item = new QTreeWidgetItem(history_);
    // Each run must bring at least six cells, one for each column.
    for (int c = 0; c < 6; ++c) item->setText(c, U(run.cells[static_cast<size_t>(c)]));
    item->setTextAlignment(1, Qt::AlignRight);
  }
  for (int c = 0; c < 6; ++c) history_->resizeColumnToContents(c);
  chart_->SetRows(rows);
}

void ShowHistoryProblem(QWidget* parent, const std::string& message) {
  auto* box = new QMessageBox(QMessageBox::Warning, AppTitle(), Q(message), QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("HistoryProblemBox"));
  // The box frees itself when closed; show() returns at once, so the caller never waits for the
  // answer.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

}  // namespace zabel::app
