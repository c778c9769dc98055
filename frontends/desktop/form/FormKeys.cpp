#include "desktop/form/FormKeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace zabel::app {

FormKeys::FormKeys(QWidget* box, QPushButton* ok, std::function<bool()> okReachable, QObject* parent)
    : QObject(parent), box_(box), ok_(ok), okReachable_(std::move(okReachable)) {}

void FormKeys::Watch(QWidget* w) { w->installEventFilter(this); }

bool FormKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (key->isAutoRepeat()) return true;  // held down: it pressed once already
  auto* w = qobject_cast<QWidget*>(watched);
  if (w && box_->isAncestorOf(w)) {
    if (okReachable_()) ok_->click();
    return true;
  }
  if (auto* b = qobject_cast<QPushButton*>(watched)) {
    // As Space does: the focused button, also the reset that lies past the window's edge.
    if (b->isEnabled() && b->isVisible()) b->click();
    return true;
  }
  return false;
}

}  // namespace zabel::app
