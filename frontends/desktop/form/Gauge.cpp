#include "desktop/form/Gauge.h"

#include "desktop/form/Accessible.h"
#include <QAccessible>
#include <QPainter>
#include <algorithm>

namespace zabel::app {

Gauge::Gauge(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);  // back and bar cover every pixel
}

void Gauge::SetMax(int32_t max) {
  max = std::max<int32_t>(max, 0);
  const int32_t progress = std::clamp<int32_t>(progress_, 0, max);
  if (max == max_ && progress == progress_) return;
  const int before = BarWidth();
  max_ = max;
  progress_ = progress;
  Changed(before);
}

void Gauge::SetProgress(int32_t progress) {
  progress = std::clamp<int32_t>(progress, 0, max_);
  if (progress == progress_) return;
  const int before = BarWidth();
  progress_ = progress;
  Changed(before);
}

void Gauge::SetColours(const QColor& bar, const QColor& back) {
  if (bar == bar_ && back == back_) return;
  bar_ = bar;
  back_ = back;
  pacer_->Request();
}

int Gauge::BarWidth() const {
  if (max_ <= 0) return 0;
  return static_cast<int>(static_cast<int64_t>(width()) * progress_ / max_);
}

void Gauge::Changed(int barWidthBefore) {
  // The score moves a little on every refresh; the bar only repaints when it moves,
  // and at most once per refresh of the screen.
  if (BarWidth() != barWidthBefore) pacer_->Request();
  if (ReaderListens()) {
    QAccessibleValueChangeEvent ev(this, progress_);
    QAccessible::updateAccessibility(&ev);
  }
}

void Gauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), back_);
  p.fillRect(QRect(0, 0, BarWidth(), height()), bar_);
}

}  // namespace zabel::app
