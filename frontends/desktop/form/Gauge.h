// A horizontal bar gauge without text or border: the bar covers progress / maximum of
// the width over the back colour. The progress is kept within 0..maximum, both when
// it is set and when the maximum changes under it.
#pragma once
#include <QColor>
#include <QWidget>
#include <cstdint>

#include "desktop/form/FramePacer.h"

namespace zabel::app {

class Gauge : public QWidget {
  Q_OBJECT

 public:
  explicit Gauge(QWidget* parent = nullptr);

  // A maximum below 0 counts as 0 (an empty bar) rather than failing.
  void SetMax(int32_t max);
  void SetProgress(int32_t progress);
  void SetColours(const QColor& bar, const QColor& back);
  int32_t Max() const { return max_; }
  int32_t Progress() const { return progress_; }
  QColor BarColour() const { return bar_; }
  QColor BackColour() const { return back_; }
  // The width of the bar in pixels.
  int BarWidth() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void Changed(int barWidthBefore);

  int32_t max_ = 100;
  int32_t progress_ = 0;
  QColor bar_ = Qt::black;
  QColor back_ = Qt::white;
  FramePacer* pacer_ = new FramePacer(this);
};

}  // namespace zabel::app
