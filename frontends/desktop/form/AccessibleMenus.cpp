// The menu bar, its popup menus and their items as a reader sees them at a zoom: the
// same tree, names, states, shortcuts and actions as the toolkit's own, with every
// place in the screen's pixels.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QWindow>

#include "desktop/form/Accessible.h"

namespace zabel::app {
namespace {

// One item of a menu bar or a popup menu. An item has no widget of its own: it is the
// action, drawn by the menu that owns it.
class AccessibleMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  AccessibleMenuItem(QWidget* owner, QAction* action) : owner_(owner), action_(action) {}

  bool isValid() const override { return owner_ && action_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override {
    if (!owner_) return nullptr;
    if (QWindow* w = owner_->windowHandle()) return w;
    return owner_->window()->windowHandle();
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // Its sub-menu, if it opens one, is its only child.
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_.data()); }
  int childCount() const override { return action_->menu() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    if (index != 0 || !action_->menu()) return nullptr;
    return QAccessible::queryAccessibleInterface(action_->menu());
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && action_->menu() && child->object() == action_->menu() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* sub = child(0);
    return sub && sub->rect().contains(x, y) ? sub : nullptr;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return WithoutMnemonic(action_->text());
    if (t == QAccessible::Accelerator) {
      const QKeySequence keys = action_->shortcut();
      return keys.isEmpty() ? MnemonicKey(action_->text()) : keys.toString();
    }
    return QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    QRect r;
    if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
      r = bar->actionGeometry(action_).translated(bar->mapToGlobal(QPoint(0, 0)));
    else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
      r = menu->actionGeometry(action_).translated(menu->mapToGlobal(QPoint(0, 0)));
    return owner_ ? InScreenPixels(owner_, r) : r;
  }
  QAccessible::Role role() const override { return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (owner_ && (!owner_->testAttribute(Qt::WA_WState_Visible) || !action_->isVisible())) s.invisible = true;
    if (auto* menu = qobject_cast<QMenu*>(owner_.data())) s.focused = menu->activeAction() == action_;
    if (auto* bar = qobject_cast<QMenuBar*>(owner_.data())) s.focused = bar->activeAction() == action_;
    if (owner_ && owner_->style()->styleHint(QStyle::SH_Menu_MouseTracking)) s.hotTracked = true;
    s.disabled = action_->isSeparator() || !action_->isEnabled();
    s.checkable = action_->isCheckable();
    s.checked = action_->isChecked();
    return s;
  }

  // press chooses it as a click does (a check item flips); an item with a sub-menu
  // shows it, or hides it again.
  QStringList actionNames() const override {
    if (!action_ || action_->isSeparator()) return {};
    return {action_->menu() ? showMenuAction() : pressAction()};
  }
  void doAction(const QString& name) override {
    if (!isValid() || !action_->isEnabled()) return;
    if (name == pressAction()) {
      action_->trigger();
    } else if (name == showMenuAction()) {
      if (action_->menu() && action_->menu()->isVisible())
        action_->menu()->hide();
      else if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
        bar->setActiveAction(action_);
      else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
        menu->setActiveAction(action_);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QWidget> owner_;
  QPointer<QAction> action_;
};

// The interface of an item, made once per action and kept with the toolkit's others
// (which drop it when the action goes).
QAccessibleInterface* ItemOf(QWidget* owner, QAction* action) {
  if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(action)) return known;
  QAccessibleInterface* item = new AccessibleMenuItem(owner, action);
  QAccessible::registerAccessibleInterface(item);
  return item;
}

// What a menu bar and a popup menu share: their actions are their children, in order.
class AccessibleMenuBase : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;
  QRect rect() const override { return InScreenPixels(widget(), QAccessibleWidget::rect()); }
  int childCount() const override { return static_cast<int>(widget()->actions().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAction*> actions = widget()->actions();
    if (index < 0 || index >= actions.size()) return nullptr;
    return ItemOf(widget(), actions.at(index));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || (child->role() != QAccessible::MenuItem && child->role() != QAccessible::Separator)) return -1;
    return static_cast<int>(widget()->actions().indexOf(qobject_cast<QAction*>(child->object())));
  }
};

class AccessibleMenuBar : public AccessibleMenuBase {
 public:
  explicit AccessibleMenuBar(QMenuBar* bar) : AccessibleMenuBase(bar, QAccessible::MenuBar) {}
};

class AccessibleMenu : public AccessibleMenuBase {
 public:
  explicit AccessibleMenu(QMenu* menu) : AccessibleMenuBase(menu, QAccessible::PopupMenu) {}

  QString text(QAccessible::Text t) const override {
    const QString s = AccessibleMenuBase::text(t);
    if (s.isEmpty() && t == QAccessible::Name) return menu()->windowTitle();
    return s;
  }
  // The item under a reader's point (a point in the screen's pixels), never a separator.
  QAccessibleInterface* childAt(int x, int y) const override {
    QAction* a = menu()->actionAt(menu()->mapFromGlobal(FromScreenPixels(menu(), QPoint(x, y))));
    return a && !a->isSeparator() ? ItemOf(menu(), a) : nullptr;
  }
  // A popup's parent is the item that opens it, in the menu bar or another menu.
  QAccessibleInterface* parent() const override {
    if (QAction* opener = menu()->menuAction()) {
      QList<QWidget*> candidates{menu()->parentWidget()};
      for (QObject* o : opener->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o)) candidates << w;
      for (QWidget* w : candidates) {
        if ((qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w)) && w->actions().contains(opener))
          return ItemOf(w, opener);
      }
    }
    return AccessibleMenuBase::parent();
  }

 private:
  QMenu* menu() const { return static_cast<QMenu*>(widget()); }
};

}  // namespace

QAccessibleInterface* MenuInterface(QWidget* w) {
  if (auto* bar = qobject_cast<QMenuBar*>(w)) return new AccessibleMenuBar(bar);
  if (auto* menu = qobject_cast<QMenu*>(w)) return new AccessibleMenu(menu);
  return nullptr;
}

}  // namespace zabel::app
