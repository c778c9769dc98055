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
#include <functional>

class QWidget;

namespace zabel::app {

class FramePacer : public QObject {
 public:
  explicit FramePacer(QWidget* widget);

  // What the widget shows changed: it is painted at the next refresh.
  void Request();
  // Tells whether the screen already shows the widget's latest state: a change that
  // comes back to what is on the screen asks for no paint, and a waiting paint that
  // finds it there when due is left out.
  void SetShown(std::function<bool()> shown) { shown_ = std::move(shown); }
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
  std::function<bool()> shown_;
};

}  // namespace zabel::app
