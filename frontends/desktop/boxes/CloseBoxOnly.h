// The window's frame holds only a close box, as the game's window always had: no
// maximise and no resizing, also on window managers that offer a maximise button for
// every window whose hints allow resizing. The toolkit marks even a window of fixed
// size as resizable in its X11 hints (_MOTIF_WM_HINTS); this writes them again,
// after the toolkit wrote its own when the window was mapped. On Wayland the fixed
// size alone (equal minimum and maximum) tells the compositor.
#pragma once

class QWidget;

namespace zabel::app {

// Call once the window is shown; does nothing outside X11.
void KeepOnlyTheCloseBox(QWidget* window);

}  // namespace zabel::app
