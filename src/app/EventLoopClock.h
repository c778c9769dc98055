// The window's clock: waits in a local event loop that handles no user input, so the
// window keeps painting (and the window system sees it alive) while a reveal sleeps;
// clicks and keys stay queued until the wait is over.
#pragma once
#include "game/Clock.h"

namespace zabel::app {

class EventLoopClock : public Clock {
 public:
  void Sleep(int ms) override;
};

}  // namespace zabel::app
