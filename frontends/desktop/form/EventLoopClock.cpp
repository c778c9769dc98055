/*
 * Sleeps by running a nested event loop until a one-shot timer fires, keeping the due time between
 * calls so that close waits share one schedule.
 */
#include "desktop/form/EventLoopClock.h"

#include <QEventLoop>
#include <QTimer>

namespace zabel::app {

namespace {
// A wait called within this time after the previous one was due continues its pace.
constexpr int64_t kChainNs = 10'000'000;
}  // namespace

EventLoopClock::EventLoopClock() { clock_.start(); }

void EventLoopClock::Sleep(int ms) {
  const int64_t now = clock_.nsecsElapsed();
  const bool chained = dueNs_ >= 0 && now >= dueNs_ && now - dueNs_ < kChainNs;
  dueNs_ = (chained ? dueNs_ : now) + static_cast<int64_t>(ms) * 1'000'000;
  // Two 20 ms waits with 3 ms of work between: the second is due at 40, now is 23, so it runs 17
  // ms.
  const int64_t remainingMs = (dueNs_ - now + 500'000) / 1'000'000;
  if (remainingMs <= 0) return;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(static_cast<int>(remainingMs));
  // An event handled inside this loop may call Sleep again; the outer loop is put back once the
  // inner one ends.
  QEventLoop* outer = running_;
  running_ = &loop;
  loop.exec();
  running_ = outer;
}

void EventLoopClock::Interrupt() {
  dueNs_ = -1;
  if (running_) running_->quit();
}

}  // namespace zabel::app
