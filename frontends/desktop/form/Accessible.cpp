#include "desktop/form/Accessible.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPushButton>

#include "desktop/form/Gauge.h"
#include "desktop/form/PictureImage.h"
#include "desktop/form/TextLabel.h"

namespace zabel::app {
namespace {

// Where a control lies, in the window system's pixels. The toolkit's bridge to the
// screen readers hands on its own coordinates, which at a zoom (the toolkit's scale
// factor) are a fraction of the screen's: a reader's click at ×2 would land at half
// the distance from the corner of the screen.
QRect InScreenPixels(const QWidget* w, const QRect& r) {
  const qreal ratio = w->devicePixelRatioF();
  if (ratio == 1.0 || !r.isValid()) return r;
  const QRectF scaled(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio);
  return scaled.toAlignedRect();
}

// The game's own controls, each reporting its place in the screen's pixels.
class AccessibleControl : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;
  QRect rect() const override { return InScreenPixels(widget(), QAccessibleWidget::rect()); }
};

// A button of the game area: its caption as name, its tooltip as description, and
// the press action of a button, which clicks it as the mouse does.
class AccessibleButton : public AccessibleControl {
 public:
  explicit AccessibleButton(QPushButton* b) : AccessibleControl(b, QAccessible::Button) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return static_cast<QPushButton*>(widget())->text().remove(QLatin1Char('&'));
    return AccessibleControl::text(t);
  }
  QStringList actionNames() const override { return QStringList(pressAction()) + AccessibleControl::actionNames(); }
  void doAction(const QString& name) override {
    if (name == pressAction()) {
      if (widget()->isEnabled()) static_cast<QPushButton*>(widget())->click();
      return;
    }
    AccessibleControl::doAction(name);
  }
};

class AccessibleLabel : public AccessibleControl {
 public:
  explicit AccessibleLabel(TextLabel* w) : AccessibleControl(w, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<TextLabel*>(widget())->Text();
    return QAccessibleWidget::text(t);
  }
};

class AccessibleGauge : public AccessibleControl, public QAccessibleValueInterface {
 public:
  explicit AccessibleGauge(Gauge* w) : AccessibleControl(w, QAccessible::ProgressBar) {}
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(gauge()->Progress());
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return gauge()->Progress(); }
  void setCurrentValue(const QVariant&) override {}  // read-only
  QVariant maximumValue() const override { return gauge()->Max(); }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  Gauge* gauge() const { return static_cast<Gauge*>(widget()); }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* l = qobject_cast<TextLabel*>(object)) return new AccessibleLabel(l);
  if (auto* g = qobject_cast<Gauge*>(object)) return new AccessibleGauge(g);
  if (auto* p = qobject_cast<PictureImage*>(object)) return new AccessibleControl(p, QAccessible::Graphic);
  // At a zoom, the window, its game area and the area's buttons too (at ×1 the
  // toolkit's own interfaces are exact).
  auto* w = qobject_cast<QWidget*>(object);
  if (!w || w->devicePixelRatioF() == 1.0 || w->window()->objectName() != QLatin1String("Form1")) return nullptr;
  if (auto* b = qobject_cast<QPushButton*>(w)) return new AccessibleButton(b);
  if (w->objectName() == QLatin1String("Form1") || w->objectName() == QLatin1String("game_area"))
    return new AccessibleControl(w, QAccessible::Client);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

}  // namespace zabel::app
