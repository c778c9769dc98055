// The X11 half of HeldKeys, apart: Xlib's headers define names (KeyPress, None, Bool)
// that the toolkit's headers use.
#include <QGuiApplication>

#include "desktop/base/HeldKeys.h"

#ifdef ZABEL_HAVE_XLIB
#include <X11/XKBlib.h>
#endif

namespace zabel::app {

#ifdef ZABEL_HAVE_XLIB
namespace {
Display* X11Display() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->display() : nullptr;
}
}  // namespace
#endif

bool AskForRepeatsWithoutReleases() {
#ifdef ZABEL_HAVE_XLIB
  Display* display = X11Display();
  if (!display) return false;
  Bool supported = False;
  return XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
#else
  return false;
#endif
}

QSet<quint32> KeysStillDown(const QSet<quint32>& keys) {
  QSet<quint32> down;
#ifdef ZABEL_HAVE_XLIB
  Display* display = X11Display();
  char map[32] = {};
  if (!display || !XQueryKeymap(display, map)) return down;
  for (quint32 code : keys)
    if (code < 256 && (map[code / 8] & (1 << (code % 8)))) down.insert(code);
#else
  (void)keys;
#endif
  return down;
}

}  // namespace zabel::app
