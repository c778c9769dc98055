// Asks a window to close the way a window manager does when its close box is
// pressed: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. Under a bare X
// server there is no window manager to send it, and destroying the window (as
// `xdotool windowclose` does) is not what a player's close box does.
// Usage: wm_close <window id>; DISPLAY names the server.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wm_close <window id>\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "wm_close: cannot open the display\n");
    return 2;
  }
  Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

  // A window manager only sends it to a window that asks for it.
  Atom* list = nullptr;
  int count = 0;
  bool asks = false;
  if (XGetWMProtocols(display, window, &list, &count) != 0) {
    for (int i = 0; i < count; ++i) asks = asks || list[i] == deleteWindow;
    XFree(list);
  }
  if (!asks) {
    std::fprintf(stderr, "wm_close: window %s does not take WM_DELETE_WINDOW\n", argv[1]);
    XCloseDisplay(display);
    return 3;
  }

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
