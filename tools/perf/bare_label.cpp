// The idle game's floor: a bare window of the game's size with one label of the
// score's size, font and colours, painted ten times a second with drawText (its last
// digit changes, as a score's does). Built from this file alone: it links Qt and
// nothing of the game. Usage: bare_label [ms]: with an empty timer of that interval
// beside it as well (the game's refresh runs every 10 ms).
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Label : public QWidget {
 public:
  using QWidget::QWidget;
  int digit = 0;
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xDA, 0xB4, 0xB4));
    p.setPen(QColor(0xFF, 0, 0));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8("POINT:1,23%1点").arg(digit));
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare label"));
  window.setFixedSize(454, 349);
  Label label(&window);
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(16);
  font.setBold(true);
  label.setFont(font);
  label.setAttribute(Qt::WA_OpaquePaintEvent);
  label.setGeometry(0, 308, 273, 16);
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &label, [&] {
    label.digit = (label.digit + 1) % 10;
    label.update();
  });
  tick.start(100);
  QTimer empty;
  if (argc > 1) empty.start(QString::fromLocal8Bit(argv[1]).toInt());
  window.show();
  return app.exec();
}
