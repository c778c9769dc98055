/*
 * Runs a nested event loop until a one-shot timer quits it, so other timers' handlers can run
 * before Sleep returns.
 */
#include "app/EventLoopClock.h"

#include <QEventLoop>
#include <QTimer>

namespace zabel::app {

void EventLoopClock::Sleep(int ms) {
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(ms);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace zabel::app
