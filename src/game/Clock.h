// Time of the game. The rules never read the clock or sleep themselves; the reveal
// waits through one of these. The window's clock keeps the window alive while it
// waits; a test clock records the waits and returns at once.
#pragma once

namespace zabel {

class Clock {
 public:
  virtual ~Clock() = default;
  // Waits `ms` milliseconds without handling user input or the game's own events.
  virtual void Sleep(int ms) = 0;
};

}  // namespace zabel
