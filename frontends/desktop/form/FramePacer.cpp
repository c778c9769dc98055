#include "desktop/form/FramePacer.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace zabel::app {

FramePacer::FramePacer(QWidget* widget) : QObject(widget), widget_(widget) {
  due_.setSingleShot(true);
  due_.setTimerType(Qt::PreciseTimer);
  connect(&due_, &QTimer::timeout, this, [this] {
    if (shown_ && shown_()) {
      waiting_ = false;  // the frames drawn meanwhile came back to the one on the screen
      return;
    }
    widget_->update();
  });
  widget_->installEventFilter(this);
}

qint64 FramePacer::IntervalNs() const {
  const QScreen* screen = widget_->screen();
  const qreal hz = screen ? screen->refreshRate() : 0;
  return static_cast<qint64>(1e9 / (hz >= 1 ? hz : 60.0));
}

void FramePacer::Request() {
  if (waiting_) return;  // the paint to come shows this change too
  if (shown_ && shown_()) return;  // on the screen already
  waiting_ = true;
  const qint64 interval = IntervalNs();
  const qint64 since = sincePaint_.isValid() ? sincePaint_.nsecsElapsed() : interval;
  if (since >= interval) {
    widget_->update();  // painted when the event loop is next free
  } else {
    due_.start(static_cast<int>((interval - since + 999999) / 1000000));
  }
}

bool FramePacer::eventFilter(QObject*, QEvent* e) {
  // Any paint shows the latest state, whoever asked for it.
  if (e->type() == QEvent::Paint) {
    sincePaint_.start();
    waiting_ = false;
    due_.stop();
  }
  return false;
}

}  // namespace zabel::app
