/*
 * Describes the form's custom widgets to Qt's accessibility layer. InstallAccessibility registers
 * one factory, which Qt then calls with an object whenever it needs an interface for it. The
 * factory picks an adapter by the object's real type, and the adapters read caption and progress
 * from the widget at each query, so they keep no copy that could fall behind.
 */
#include "app/Accessible.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include "app/Gauge.h"
#include "app/PictureImage.h"
#include "app/TextLabel.h"

namespace zabel::app {
namespace {

class AccessibleLabel : public QAccessibleWidget {
 public:
  explicit AccessibleLabel(TextLabel* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<TextLabel*>(widget())->Text();
    return QAccessibleWidget::text(t);
  }
};

class AccessibleGauge : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit AccessibleGauge(Gauge* w) : QAccessibleWidget(w, QAccessible::ProgressBar) {}
  // The value interface is a second base at its own address inside the object. Without the
  // static_cast, the void pointer would refer to the widget part and Qt would call through the
  // wrong table.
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
  if (auto* p = qobject_cast<PictureImage*>(object)) return new QAccessibleWidget(p, QAccessible::Graphic);
  // Null lets Qt go on to its other factories, so standard widgets keep their built-in interfaces.
  return nullptr;
}

}  // namespace

// The flag makes repeated calls harmless: the first one registers the factory, later ones return
// at once.
void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

}  // namespace zabel::app
