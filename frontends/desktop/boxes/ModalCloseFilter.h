// A window manager's close request that comes while one of the game's boxes is open.
// The toolkit drops a close request for a window that a modal box blocks; the game
// must not lose it: it is handed to `request`, and the gate runs the close as soon as
// the box is answered and the action is over. Only the X11 window system is watched
// (the other platforms keep what the toolkit does).
#pragma once
#include <functional>
#include <memory>

class QWidget;

namespace zabel::app {

class ModalCloseFilter {
 public:
  // Installs the filter for the top-level `window` for as long as this lives.
  ModalCloseFilter(QWidget* window, std::function<void()> request);
  ~ModalCloseFilter();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zabel::app
