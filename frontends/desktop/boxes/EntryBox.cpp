/*
 * Paints the whole group box itself instead of leaving it to the style, so caption colour and
 * frame do not depend on the desktop theme.
 */
#include "desktop/boxes/EntryBox.h"

#include <QFontMetrics>
#include <QPainter>

namespace zabel::app {

EntryBox::EntryBox(QWidget* parent) : QGroupBox(parent) { setFlat(true); }

void EntryBox::SetCaptionColour(const QColor& c) {
  captionColour_ = c;
  update();
}

void EntryBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  const QFontMetrics fm = fontMetrics();
  // A single line frame that runs through the middle of the caption.
  const int top = fm.height() / 2;
  p.setPen(QColor(0x80, 0x80, 0x80));
  // A one pixel pen draws one pixel beyond the rectangle's size. At height 100 and top 7 the
  // height is 92, and the bottom line lands on row 99, the last one.
  p.drawRect(QRect(0, top, width() - 1, height() - top - 1));
  const QString caption = title();
  if (caption.isEmpty()) return;
  const int w = fm.horizontalAdvance(caption);
  // Clears the frame line behind the caption, so it must come after drawRect and before drawText.
  p.fillRect(QRect(8, 0, w, fm.height()), Qt::black);
  p.setFont(font());
  p.setPen(captionColour_);
  p.drawText(8, fm.ascent(), caption);
}

}  // namespace zabel::app
