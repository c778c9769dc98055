/*
 * Rewrites one window property over the toolkit's own X11 connection, so that the window manager
 * offers only moving and closing. It returns without effect when the platform is not xcb, the
 * native window does not exist yet or the atom lookup fails.
 */
#include "desktop/boxes/CloseBoxOnly.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(ZABEL_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace zabel::app {

void KeepOnlyTheCloseBox(QWidget* window) {
#if defined(ZABEL_HAVE_XCB)
  auto* x11 = qApp && QGuiApplication::platformName() == QLatin1String("xcb")
                  ? qApp->nativeInterface<QNativeInterface::QX11Application>()
                  : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  // winId() below would create a native window if there were none, so the attribute is tested
  // first.
  if (!c || !window->testAttribute(Qt::WA_WState_Created)) return;
  const char* name = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  if (!r) return;
  const xcb_atom_t hints = r->atom;
  // xcb hands over the reply as allocated memory, which the caller frees.
  std::free(r);
  // flags: functions and decorations given; functions: move and close; decorations:
  // border, title and window menu.
  enum : uint32_t { kFunctions = 1, kDecorations = 2, kMove = 4, kClose = 32, kBorder = 2, kTitle = 8, kMenu = 16 };
  // Works out to 3, 36, 26, 0, 0.
  const uint32_t value[5] = {kFunctions | kDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), hints, hints, 32, 5,
                      value);
  // xcb only queues the request; the flush sends it now.
  xcb_flush(c);
#else
  (void)window;
#endif
}

}  // namespace zabel::app
