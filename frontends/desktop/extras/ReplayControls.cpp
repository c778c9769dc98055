// The seeds and the replays on the desktop.
#include "desktop/extras/ReplayControls.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>

#include "desktop/extras/RecordsWindow.h"
#include "desktop/extras/SeedBox.h"
#include "desktop/base/Application.h"
#include "session/Replay.h"
#include "session/Seeds.h"
#include "session/Session.h"

namespace zabel::app {

ReplayControls::ReplayControls(Session& session, QWidget* form, QWidget* area, QMenuBar* bar,
                               std::function<void()> afterHandlers)
    : QObject(form),
      session_(session),
      afterHandlers_(std::move(afterHandlers)),
      form_(form),
      area_(area),
      mark_(new QWidget(bar)) {
  // Beside the menus, outside the game area: the game area plays the replay as the
  // run played, and only the bar says that it is one.
  mark_->setObjectName(QStringLiteral("playback_mark"));
  auto* line = new QHBoxLayout(mark_);
  line->setContentsMargins(4, 0, 4, 0);
  line->setSpacing(4);
  auto* label = new QLabel(QStringLiteral("再生中"), mark_);
  label->setFont(QApplication::font(bar));
  line->addWidget(label);
  markStop_ = new QPushButton(QStringLiteral("停止"), mark_);
  markStop_->setObjectName(QStringLiteral("playback_stop"));
  markStop_->setFont(QApplication::font(bar));
  markStop_->setFocusPolicy(Qt::NoFocus);  // the game's focus stays where it was
  line->addWidget(markStop_);
  connect(markStop_, &QPushButton::clicked, this, [this] {
    session_.StopPlayback();
    After();
  });
  bar->setCornerWidget(mark_, Qt::TopRightCorner);
  mark_->hide();
}

RecordsHooks ReplayControls::Hooks() {
  RecordsHooks h;
  h.startSeed = [this](uint64_t seed) { StartSeed(seed); };
  h.playKept = [this](const std::string& file) {
    std::string error;
    if (std::optional<Replay> r = session_.LoadKeptReplay(file, &error))
      Play(std::move(*r));
    else
      Tell(QString::fromStdString(error));
  };
  h.playFile = [this](const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      Tell(QStringLiteral("%1 を開けませんでした: %2").arg(path, f.errorString()));
      return;
    }
    const QByteArray bytes = f.readAll();
    std::string error;
    if (std::optional<Replay> r = ParseReplay(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &error))
      Play(std::move(*r));
    else
      Tell(QString::fromStdString(error));
  };
  h.stop = [this] {
    session_.StopPlayback();
    After();
  };
  h.exportKept = [this](const std::string& file, const QString& path) {
    std::string error;
    const std::optional<Replay> r = session_.LoadKeptReplay(file, &error);
    if (!r) {
      Tell(QString::fromStdString(error));
      return;
    }
    const std::string bytes = ReplayText(*r);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !out.commit()) {
      Tell(QStringLiteral("%1 に書き出せませんでした: %2").arg(path, out.errorString()));
      return;
    }
    if (records_) records_->status()->setText(QStringLiteral("%1 に書き出しました").arg(path));
  };
  h.removeKept = [this](const std::string& file) {
    if (!session_.RemoveKeptReplay(file)) Tell(QStringLiteral("再生 %1 を削除できませんでした").arg(QString::fromStdString(file)));
    RefreshReplays();
  };
  return h;
}

void ReplayControls::AskSeed() {
  if (!seedBox_) {
    seedBox_ = new SeedBox(form_, [this](uint64_t seed) { StartSeed(seed); });
    seedBox_->setAttribute(Qt::WA_DeleteOnClose);
    connect(seedBox_, &QObject::destroyed, this, [this] { seedBox_ = nullptr; });
    seedBox_->open();
  }
  seedBox_->raise();
  seedBox_->activateWindow();
}

void ReplayControls::StartDaily() {
  const QDate today = QDate::currentDate();
  StartSeed(DailySeed(today.year(), today.month(), today.day()));
}

void ReplayControls::StartSeed(uint64_t seed) {
  if (session_.PlayingBack()) return;  // the playback owns the game until it ends or is stopped
  session_.StartSeeded(seed);  // ＲｅＳＴＡＲＴ runs now when nothing else does
  After();
}

void ReplayControls::Play(Replay replay) {
  // The playback starts its own run: one in play is asked for first, as ＲｅＳＴＡＲＴ asks.
  if (session_.state().played && !session_.PlayingBack()) {
    auto* box = new QMessageBox(QMessageBox::Question, AppTitle(),
                                QStringLiteral("再生すると、いまのゲームは消えます。再生しますか？"),
                                QMessageBox::Yes | QMessageBox::No, form_);
    box->setObjectName(QStringLiteral("PlayOverRunBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(QMessageBox::No);
    connect(box, &QMessageBox::finished, this, [this, replay = std::move(replay)](int answer) mutable {
      if (answer == QMessageBox::Yes) PlayNow(std::move(replay));
    });
    box->open();
    return;
  }
  PlayNow(std::move(replay));
}

bool ReplayControls::PlayNow(Replay replay) {
  if (!session_.StartPlayback(std::move(replay))) {
    Tell(QStringLiteral("ゲームが動いている間は再生を始められません。いまの場面が終わってからどうぞ"));
    return false;
  }
  After();
  return true;
}

void ReplayControls::After() {
  if (afterHandlers_) afterHandlers_();
  Sync();
}

void ReplayControls::Sync() {
  const bool playing = session_.PlayingBack();
  if (playing == playing_) return;
  playing_ = playing;
  mark_->setVisible(playing);
  // The application's filter sees a press before the button under it does.
  if (playing)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
  if (records_) records_->SetPlaying(playing);
  if (!playing) RefreshReplays();  // the replay played may have kept one of its own
}

void ReplayControls::RefreshReplays() {
  if (records_) records_->ShowReplays(session_.KeptReplays());
}

bool ReplayControls::eventFilter(QObject* watched, QEvent* event) {
  // While a replay plays, the game area's buttons take no press: the session would
  // refuse the click anyway, and a button that went down would look as if it counted.
  auto* w = qobject_cast<QWidget*>(watched);
  if (playing_ && w && (w == area_ || area_->isAncestorOf(w))) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress: case QEvent::KeyRelease:
        return true;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void ReplayControls::Tell(const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Warning, AppTitle(), text, QMessageBox::Ok, form_);
  box->setObjectName(QStringLiteral("ReplayProblemBox"));
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

}  // namespace zabel::app
