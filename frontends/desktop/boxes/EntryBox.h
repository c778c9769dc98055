// The new-record box: a flat group box on black, its caption in its own font colour.
#pragma once
#include <QColor>
#include <QGroupBox>

namespace zabel::app {

class EntryBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit EntryBox(QWidget* parent = nullptr);
  void SetCaptionColour(const QColor& c);
  QColor CaptionColour() const { return captionColour_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor captionColour_ = Qt::black;
};

}  // namespace zabel::app
