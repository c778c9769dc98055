// The window's clock: waits in a local event loop, so the window keeps painting (and
// the window system sees it alive) while a reveal sleeps. Clicks and keys made
// meanwhile are delivered too: the handler gate keeps them in line until the handler
// is over, and a close request drops them. Left in the window system's queue they
// would run one turn each, with the close behind them.
//
// Waits that follow each other closely (the steps of one reveal) are measured from
// the moment the previous one was due to end, not from the call: the repaint between
// two steps then does not stretch the reveal, and 31 steps of 20 ms and the closing
// 400 ms take 1.02 s whatever the repaint costs.
#pragma once
#include <QElapsedTimer>
#include <cstdint>

class QEventLoop;

#include "game/Clock.h"

namespace zabel::app {

class EventLoopClock : public Clock {
 public:
  EventLoopClock();
  void Sleep(int ms) override;
  // Ends the wait that runs now at once (a close request: the reveal ends).
  void Interrupt();

 private:
  QElapsedTimer clock_;
  int64_t dueNs_ = -1;  // when the previous wait was due to end; -1 before the first
  QEventLoop* running_ = nullptr;
};

}  // namespace zabel::app
