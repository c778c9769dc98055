#include "desktop/form/Accessible.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QValidator>
#include <QVariant>
#include <cmath>
#include <utility>

#include "desktop/boxes/EntryBox.h"
#include "desktop/form/Gauge.h"
#include "desktop/form/NameEdit.h"
#include "desktop/form/PictureImage.h"
#include "desktop/form/TextLabel.h"

namespace zabel::app {

qreal ReaderScale(const QWidget* w) {
  static const QString platform = QGuiApplication::platformName();
  // The Windows bridge multiplies by the scale factor itself.
  if (platform == QLatin1String("windows")) return 1.0;
  // On macOS the screen's backing scale is the system's own business; only the factor
  // the zoom set (QT_SCALE_FACTOR, read once as the toolkit reads it) is missing.
  if (platform == QLatin1String("cocoa")) {
    static const qreal zoom = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    return zoom > 0 ? zoom : 1.0;
  }
  // X11 (and the offscreen platform of the tests): the whole ratio is the scale factor.
  return w->devicePixelRatioF();
}

namespace {

QPointF ScreenOrigin(const QWidget* w) {
  const QScreen* s = w->screen();
  return s ? QPointF(s->geometry().topLeft()) : QPointF();
}

}  // namespace

QRect InScreenPixels(const QWidget* w, const QRect& r) {
  const qreal scale = ReaderScale(w);
  if (scale == 1.0 || !r.isValid()) return r;
  const QPointF o = ScreenOrigin(w);
  return QRectF(o + (QPointF(r.topLeft()) - o) * scale, QSizeF(r.size()) * scale).toAlignedRect();
}

QPoint FromScreenPixels(const QWidget* w, const QPoint& p) {
  const qreal scale = ReaderScale(w);
  if (scale == 1.0) return p;
  // Every screen pixel of a toolkit pixel maps back onto it.
  const QPointF o = ScreenOrigin(w);
  const QPointF at = o + (QPointF(p) - o) / scale;
  return QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
}

QString WithoutMnemonic(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) ++i;  // "&x" reads x, "&&" reads "&"
    out += text.at(i);
  }
  return out;
}

QString MnemonicKey(const QString& text) {
  return QKeySequence::mnemonic(text).toString(QKeySequence::NativeText);
}

namespace {

// The game's own controls, each reporting its place in the screen's pixels.
class AccessibleControl : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;
  QRect rect() const override { return InScreenPixels(widget(), QAccessibleWidget::rect()); }
};

// A push button: its caption as name, its tooltip as description, its states
// (checkable, checked, pressed, the box's default button, a menu behind it), and the
// actions of a button: press clicks it as the mouse does, toggle flips a checkable one.
class AccessibleButton : public AccessibleControl {
 public:
  explicit AccessibleButton(QPushButton* b) : AccessibleControl(b, b->menu() ? QAccessible::ButtonMenu : QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return WithoutMnemonic(button()->text());
    if (t == QAccessible::Accelerator) {
      if (button()->isDefault()) return QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText);
      return MnemonicKey(button()->text());
    }
    return AccessibleControl::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = AccessibleControl::state();
    const QPushButton* b = button();
    s.checkable = b->isCheckable();
    s.checked = b->isChecked();
    s.pressed = b->isDown();
    s.focusable = true;
    s.defaultButton = b->isDefault();
    s.hasPopup = b->menu() != nullptr;
    return s;
  }
  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) {
      if (button()->menu()) {
        names << showMenuAction();
      } else {
        if (button()->isCheckable()) names << toggleAction();
        names << pressAction();
      }
    }
    return names + AccessibleControl::actionNames();
  }
  void doAction(const QString& name) override {
    if (!widget()->isEnabled()) return;
    if (name == pressAction() || name == showMenuAction()) {
      if (button()->menu())
        button()->showMenu();
      else
        button()->click();
    } else if (name == toggleAction()) {
      button()->toggle();
    } else {
      AccessibleControl::doAction(name);
    }
  }

 private:
  QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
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

// The new-record box: a grouping named by its caption, which labels what it holds.
class AccessibleGroup : public AccessibleControl {
 public:
  explicit AccessibleGroup(QGroupBox* g) : AccessibleControl(g, QAccessible::Grouping) {}
  QString text(QAccessible::Text t) const override {
    QString s = AccessibleControl::text(t);
    if (s.isEmpty() && t == QAccessible::Name) s = WithoutMnemonic(box()->title());
    if (s.isEmpty() && t == QAccessible::Description) s = box()->toolTip();
    return s;
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto out = AccessibleControl::relations(match);
    if ((match & QAccessible::Labelled) && !box()->title().isEmpty()) {
      for (QWidget* kid : box()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(kid)) out.append({a, QAccessible::Label});
    }
    return out;
  }

 private:
  QGroupBox* box() const { return static_cast<QGroupBox*>(widget()); }
};

// A message box's frame: an alert named by its caption (or by its text, without one),
// its text as value and the informative text as help.
class AccessibleMessageBox : public AccessibleControl {
 public:
  explicit AccessibleMessageBox(QMessageBox* b) : AccessibleControl(b, QAccessible::AlertMessage) {}
  QString text(QAccessible::Text t) const override {
    const auto* box = static_cast<QMessageBox*>(widget());
    switch (t) {
      case QAccessible::Name: {
        const QString s = AccessibleControl::text(t);
        return s.isEmpty() ? box->text() : s;
      }
      case QAccessible::Description: return box->accessibleDescription();
      case QAccessible::Value: return box->text();
      case QAccessible::Help: return box->informativeText();
      default: return AccessibleControl::text(t);
    }
  }
};

// The name field: the text a reader reads (caret, selection, where each character lies
// on the screen, which character lies at a point) and edits. Every edit goes through the
// field's own editing, so its limit holds: a reader's insert keeps what fits of the
// inserted text and drops a character the code page lacks, exactly as typing does.
class AccessibleNameEdit : public AccessibleControl,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleNameEdit(NameEdit* e) : AccessibleControl(e, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return AccessibleControl::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return edit()->text();
    QString s = AccessibleControl::text(t);
    if (s.isEmpty() && t == QAccessible::Description) s = edit()->placeholderText();
    return s;
  }
  // A new value as a whole, kept to what the field takes (from its start).
  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) {
      AccessibleControl::setText(t, text);
      return;
    }
    if (edit()->isReadOnly()) return;
    QString kept = text;
    int pos = static_cast<int>(kept.size());
    if (const QValidator* v = edit()->validator()) {
      if (v->validate(kept, pos) == QValidator::Invalid) return;
    }
    edit()->setText(kept);
  }
  QAccessible::State state() const override {
    QAccessible::State s = AccessibleControl::state();
    s.editable = !edit()->isReadOnly();
    s.readOnly = edit()->isReadOnly();
    s.selectableText = true;
    return s;
  }

  // selection
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !edit()->hasSelectedText()) return;
    *start = edit()->selectionStart();
    *end = *start + edit()->selectionLength();
  }
  int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) edit()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index != 0) return;
    start = Clamp(start);
    end = Clamp(end);
    edit()->setSelection(start, end - start);
  }

  // caret and text
  int cursorPosition() const override { return edit()->cursorPosition(); }
  void setCursorPosition(int position) override { edit()->setCursorPosition(Clamp(position)); }
  QString text(int start, int end) const override { return edit()->text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(edit()->text().size()); }

  // Where the character at `offset` lies, in the screen's pixels: its left edge from
  // where the field draws its caret now, shifted by the text's advance in between.
  QRect characterRect(int offset) const override {
    const QString s = edit()->text();
    if (offset < 0 || offset >= s.size()) return QRect();
    const int len = s.at(offset).isHighSurrogate() && offset + 1 < s.size() ? 2 : 1;
    QTextLayout layout(s, edit()->font());
    QTextOption option;
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return QRect();
    // The caret rectangle is centred on the caret's x.
    const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretX = caret.x() + qRound((caret.width() - 1) / 2.0);
    const qreal x0 = caretX - line.cursorToX(edit()->cursorPosition());
    qreal left = x0 + line.cursorToX(offset);
    qreal right = x0 + line.cursorToX(offset + len);
    if (right < left) std::swap(left, right);
    // The edges are rounded in the screen's pixels, so that neighbours share theirs.
    const QPointF at = QPointF(edit()->mapToGlobal(QPoint(0, caret.y())));
    const qreal scale = ReaderScale(edit());
    const QPointF o = ScreenOrigin(edit());
    const auto screenX = [&](qreal x) { return qRound(o.x() + (at.x() + x - o.x()) * scale); };
    const int top = qRound(o.y() + (at.y() - o.y()) * scale);
    const int height = qRound(QFontMetrics(edit()->font()).height() * scale);
    return QRect(QPoint(screenX(left), top), QSize(screenX(right) - screenX(left), height));
  }
  // The character whose rectangle holds the point, or -1.
  int offsetAtPoint(const QPoint& point) const override {
    for (int i = 0; i < characterCount(); ++i)
      if (characterRect(i).contains(point)) return i;
    return -1;
  }
  void scrollToSubstring(int start, int end) override {
    edit()->setCursorPosition(Clamp(end));
    edit()->setCursorPosition(Clamp(start));
  }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return QString();
  }

  // editing
  void deleteText(int start, int end) override { Replace(start, end, QString()); }
  void insertText(int offset, const QString& text) override { Replace(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override { Replace(start, end, text); }

 private:
  NameEdit* edit() const { return static_cast<NameEdit*>(widget()); }
  int Clamp(int offset) const { return qBound(0, offset, characterCount()); }
  // The field's own edit of a range: what an insert brings goes through the field's
  // validator with the caret after it, as typed or pasted text does.
  void Replace(int start, int end, const QString& text) {
    if (edit()->isReadOnly()) return;
    start = Clamp(start);
    end = Clamp(end);
    if (end < start) std::swap(start, end);
    if (start == end && text.isEmpty()) return;
    edit()->setSelection(start, end - start);
    if (text.isEmpty())
      edit()->del();
    else
      edit()->insert(text);
  }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* l = qobject_cast<TextLabel*>(object)) return new AccessibleLabel(l);
  if (auto* g = qobject_cast<Gauge*>(object)) return new AccessibleGauge(g);
  if (auto* p = qobject_cast<PictureImage*>(object)) return new AccessibleControl(p, QAccessible::Graphic);
  // The name field at every zoom: a reader's edit keeps what it inserts, cut to the
  // field's limit, as typing does (the toolkit's own would cut the text after it).
  if (auto* e = qobject_cast<NameEdit*>(object)) return new AccessibleNameEdit(e);
  // At a zoom, what else a reader finds and clicks (at ×1 the toolkit's own interfaces
  // are exact).
  auto* w = qobject_cast<QWidget*>(object);
  if (!w || ReaderScale(w) == 1.0) return nullptr;
  if (auto* b = qobject_cast<QPushButton*>(w)) return new AccessibleButton(b);
  if (QAccessibleInterface* menu = MenuInterface(w)) return menu;
  if (auto* g = qobject_cast<EntryBox*>(w)) return new AccessibleGroup(g);
  if (auto* m = qobject_cast<QMessageBox*>(w)) return new AccessibleMessageBox(m);
  if (w->objectName() == QLatin1String("Form1") || w->objectName() == QLatin1String("game_area"))
    return new AccessibleControl(w, QAccessible::Client);
  // The log, records and help windows themselves and the records' chart, plain widgets
  // to the toolkit as well; the views inside them keep the toolkit's interfaces.
  for (const char* name : {"zabel::app::HelpWindow", "zabel::app::MessageLogWindow", "zabel::app::RecordsWindow",
                           "zabel::app::ScoreChart"})
    if (w->inherits(name)) return new AccessibleControl(w, QAccessible::Client);
  return nullptr;
}

}  // namespace

namespace {

// The toolkit tells its observers of every change of QAccessible::isActive.
class ListenWatch : public QAccessible::ActivationObserver {
 public:
  ListenWatch() : listens_(QAccessible::isActive()) { QAccessible::installActivationObserver(this); }
  void accessibilityActiveChanged(bool active) override { listens_ = active; }
  bool Listens() const { return listens_; }

 private:
  bool listens_;
};

}  // namespace

bool ReaderListens() {
  static const ListenWatch* const watch = new ListenWatch;  // the toolkit keeps it in its list to the end
  return watch->Listens();
}

void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

}  // namespace zabel::app
