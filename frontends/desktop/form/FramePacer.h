// Shows a widget's latest state at most once per refresh of its screen. A timer may
// change what the widget shows far more often than a screen can show it (the title
// animation draws a frame every 5 ms); each change asks the pacer, and the widget is
// painted when the last paint is a refresh interval old, or, when it is not, once the
// interval is over, with whatever it holds then. Nothing that was asked for is lost:
// the last change is always painted.
#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

namespace zabel::app {

class FramePacer : public QObject {
 public:
  explicit FramePacer(QWidget* widget);

  // What the widget shows changed: it is painted at the next refresh.
  void Request();
  // True while a change waits for its paint.
  bool Waiting() const { return waiting_; }
  // The screen's refresh interval in nanoseconds (60 Hz when the screen does not say).
  qint64 IntervalNs() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget* widget_;
  QElapsedTimer sincePaint_;
  QTimer due_;
  bool waiting_ = false;
};

}  // namespace zabel::app
