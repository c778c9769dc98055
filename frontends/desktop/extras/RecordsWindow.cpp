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

#include "desktop/form/Application.h"
#include "game/Game.h"
#include "records/CodePage.h"
#include "records/RecordFiles.h"
#include "session/Endings.h"
#include "session/TitleRows.h"

namespace zabel::app {

namespace {

QString Q(const std::string& cp932) { return QString::fromStdString(ToUtf8(cp932)); }

QString Grouped(int32_t n) { return Q(GroupedNumberText(n)); }

}  // namespace

std::vector<AchievementRow> AchievementRows(const PlayerRecord& rec) {
  std::vector<AchievementRow> rows;
  for (const TitleRow& t : TitleRows(rec)) {
    AchievementRow r;
    r.what = QString::fromStdString(t.what);
    r.title = QString::fromStdString(t.title);
    r.value = t.value;
    r.counter = t.counter;
    r.threshold = t.threshold;
    r.need = QString::fromStdString(t.need);
    r.earned = t.earned;
    r.remaining = t.remaining;
    r.progress = QString::fromStdString(t.progress);
    rows.push_back(r);
  }
  return rows;
}

QString EndingText(RunEnding e) { return QString::fromUtf8(EndingName(e)); }

ScoreChart::ScoreChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ScoreChart"));
  setMinimumHeight(120);
  setAccessibleName(QStringLiteral("最近%1回の得点").arg(kChartRuns));
}

void ScoreChart::SetRuns(const std::vector<RunRecord>& runs) {
  const size_t keep = std::min(runs.size(), static_cast<size_t>(kChartRuns));
  runs_.assign(runs.end() - static_cast<std::ptrdiff_t>(keep), runs.end());
  update();
}

void ScoreChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x10, 0x10, 0x30));
  p.setFont(UiFont(kPGothic, 11));
  const QRect plot = rect().adjusted(64, 8, -8, -18);
  p.setPen(QColor(0x80, 0x80, 0xA0));
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  if (runs_.empty()) {
    p.setPen(Qt::white);
    p.drawText(plot, Qt::AlignCenter, QStringLiteral("まだ終わったゲームがありません"));
    return;
  }
  int32_t top = 1;
  for (const RunRecord& r : runs_) top = std::max(top, r.score);
  p.setPen(Qt::white);
  p.drawText(QRect(0, plot.top() - 6, 60, 14), Qt::AlignRight | Qt::AlignVCenter, Grouped(top));
  p.drawText(QRect(0, plot.bottom() - 7, 60, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
  p.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), 14), Qt::AlignLeft,
             QStringLiteral("最近%1回").arg(runs_.size()));
  const double slot = static_cast<double>(plot.width()) / kChartRuns;
  for (size_t i = 0; i < runs_.size(); ++i) {
    const RunRecord& r = runs_[i];
    const int h = static_cast<int>(static_cast<double>(plot.height()) * std::max(0, r.score) / top);
    const int x = plot.left() + 1 + static_cast<int>(slot * static_cast<double>(i));
    const int w = std::max(1, static_cast<int>(slot) - 1);
    p.fillRect(QRect(x, plot.bottom() - h, w, h), r.record ? QColor(0xFF, 0x40, 0x40) : QColor(0x40, 0xA0, 0xFF));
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
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* rows = new QWidget(scroll);
  auto* layout = new QVBoxLayout(rows);
  hiScore_->setFont(UiFont(kPGothic, 16, true));
  layout->addWidget(hiScore_);

  auto heading = [&](const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setFont(UiFont(kPGothic, 13, true));
    layout->addWidget(l);
    return l;
  };
  heading("称号")->setBuddy(achievements_);
  achievements_->setHeaderLabels({QStringLiteral("称号"), QStringLiteral("内容"), QStringLiteral("値"),
                                  QStringLiteral("条件"), QStringLiteral("状態")});
  achievements_->setRootIsDecorated(false);
  achievements_->setAccessibleName(QStringLiteral("称号"));
  layout->addWidget(achievements_, 3);

  heading("最近の得点");
  layout->addWidget(chart_, 2);

  heading("これまでのゲーム（新しい順）");
  history_->setHeaderLabels({QStringLiteral("日時"), QStringLiteral("得点"), QStringLiteral("LV"),
                             QStringLiteral("日数"), QStringLiteral("終わり方"), QStringLiteral("記録")});
  history_->setRootIsDecorated(false);
  history_->setAccessibleName(QStringLiteral("これまでのゲーム"));
  layout->addWidget(history_, 3);

  folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  folder_->setWordWrap(true);
  folder_->hide();  // until the folder is known
  layout->addWidget(folder_);
  scroll->setWidget(rows);
}

void RecordsWindow::SetFolder(const std::filesystem::path& folder, bool besideGame) {
  folder_->setText((besideGame ? QStringLiteral("ゲームのフォルダ：") : QStringLiteral("記録のフォルダ：")) +
                   QFile::decodeName(QByteArray(folder.c_str())));
  folder_->show();
}

void RecordsWindow::ShowRecords(const PlayerRecord& rec, const std::vector<RunRecord>& runs) {
  hiScore_->setText(QStringLiteral("最高得点：%1点　▽%2さん").arg(Grouped(rec.hiscore), Q(rec.name)));

  achievements_->clear();
  for (const AchievementRow& r : AchievementRows(rec)) {
    auto* item = new QTreeWidgetItem(achievements_);
    item->setText(0, r.title);
    item->setText(1, r.what);
    item->setText(2, QString::number(r.value));
    item->setText(3, r.need);
    item->setText(4, r.progress);
    if (r.earned)
      for (int c = 0; c < 5; ++c) item->setForeground(c, QColor(0xC0, 0x80, 0x00));
  }
  for (int c = 0; c < 5; ++c) achievements_->resizeColumnToContents(c);

  history_->clear();
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    auto* item = new QTreeWidgetItem(history_);
    item->setText(0, QString::fromStdString(it->date));
    item->setText(1, Grouped(it->score));
    item->setText(2, QString::number(it->level));
    item->setText(3, QString::number(it->daysUsed));
    item->setText(4, EndingText(it->ending));
    item->setText(5, it->record ? QStringLiteral("★") + Q(it->name) : QString());
    item->setTextAlignment(1, Qt::AlignRight);
  }
  for (int c = 0; c < 6; ++c) history_->resizeColumnToContents(c);
  chart_->SetRuns(runs);
}

void ShowHistoryProblem(QWidget* parent, const std::string& message) {
  auto* box = new QMessageBox(QMessageBox::Warning, AppTitle(), Q(message), QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("HistoryProblemBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

}  // namespace zabel::app
