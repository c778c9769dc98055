#include "desktop/base/HeldKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace zabel::app {

namespace {

quint32 KeyCode(const QKeyEvent* k) {
  return k->nativeScanCode() != 0 ? k->nativeScanCode() : 0x8000'0000u | static_cast<quint32>(k->key());
}

std::uint64_t PressId(const QKeyEvent* k) {
  return (static_cast<std::uint64_t>(KeyCode(k)) << 32) | (k->timestamp() & 0xFFFF'FFFFu);
}

}  // namespace

void HeldKeys::Install() {
  static HeldKeys* keys = nullptr;
  if (keys) return;
  // Elsewhere the toolkit's flag stands: its guess is only X11's.
  if (!AskForRepeatsWithoutReleases()) return;
  keys = new HeldKeys(qApp);
  qApp->installEventFilter(keys);
  // A key let go while a box of the game took or gave back the focus may send its
  // release to a window already gone: checked against the keyboard whenever the focus
  // moves between the game's windows (a key held across a box stays down).
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, keys, [](QWindow*) { keys->CheckKeysStillDown(); });
}

bool HeldKeys::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::ApplicationStateChange) {
    // A key let go in another program's window sent its release there.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) CheckKeysStillDown();
    return false;
  }
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  // Each key event comes from the window system to a window first, and is judged there,
  // once; a widget gets it from the window.
  if (!watched->isWindowType() || !event->spontaneous()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const quint32 code = KeyCode(key);
  if (type == QEvent::KeyRelease) {
    if (!key->isAutoRepeat()) down_.remove(code);
    return false;
  }
  if (key->isAutoRepeat()) return false;  // flagged right by the toolkit
  // The toolkit first asks whether a press is a shortcut (ShortcutOverride), and sends
  // the press itself only when no shortcut took it.
  if (type == QEvent::ShortcutOverride) {
    if (!down_.contains(code)) {
      down_.insert(code);
      pressOfOverride_ = PressId(key);
      return false;
    }
    event->accept();  // a repeat: no shortcut for it, the press comes next and is flagged below
    return true;
  }
  if (!down_.contains(code)) {
    down_.insert(code);
    return false;
  }
  if (pressOfOverride_ == PressId(key)) {  // the press whose check passed above
    pressOfOverride_ = 0;
    return false;
  }
  QKeyEvent repeat(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), key->text(), /*autorep=*/true, key->count(), key->device());
  repeat.setTimestamp(key->timestamp());
  QCoreApplication::sendEvent(watched, &repeat);
  return true;
}

}  // namespace zabel::app
