// What a screen reader sees of the game's own controls: a label reads as static text
// with its caption as name, a gauge as a progress bar with its value and range. The
// widgets announce changes themselves; this installs the interfaces (once).
//
// At a zoom (the toolkit's scale factor) the bridge to the readers on X11 hands on the
// toolkit's own coordinates, which are then a fraction of the screen's. There the game's
// windows get interfaces that report where they lie in the screen's pixels: the main
// window with its game area, its controls, its menu bar and menus with their items, the
// new-record box and its name field (with the text a reader reads and edits), every
// message box with its push buttons, and the log, records and help windows themselves.
// The text views, lists and tables inside those windows, and the labels inside a box,
// keep the toolkit's own interfaces. At ×1 the toolkit's own interfaces are exact and
// are kept.
#pragma once
#include <QPoint>
#include <QRect>
#include <QString>

class QAccessibleInterface;
class QWidget;

namespace zabel::app {

void InstallAccessibility();

// Whether a screen reader listens (QAccessible::isActive), as the toolkit last told
// its activation observers: asked once per change of that state, not on every change
// of a control. Needs the application object.
bool ReaderListens();

// How many of the screen's pixels a reader must be told for one of the toolkit's on
// `w`'s screen: 1 where the bridge is exact (no zoom, or a bridge that scales itself).
qreal ReaderScale(const QWidget* w);
// A place in the toolkit's global coordinates on `w`'s screen, in the screen's pixels.
// A screen keeps its top-left corner under the scale factor, so a point lies `scale`
// times as far from that corner.
QRect InScreenPixels(const QWidget* w, const QRect& r);
// A point in the screen's pixels (a reader's hit test) in the toolkit's coordinates.
QPoint FromScreenPixels(const QWidget* w, const QPoint& p);

// A caption as read: "&" marks the mnemonic and "&&" stands for "&".
QString WithoutMnemonic(const QString& text);
// The key that the mnemonic of a caption stands for ("Alt+G"), or "" without one.
QString MnemonicKey(const QString& text);

// The interface of a menu bar or a popup menu at a zoom, or null (AccessibleMenus.cpp).
QAccessibleInterface* MenuInterface(QWidget* w);

}  // namespace zabel::app
