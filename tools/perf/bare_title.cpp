// The title's floor: a bare window of the game's size whose 273 x 200 child shows the
// title picture and black in turn, switched on a 5 ms timer and painted at most 60
// times a second (a switch within 1/60 s of the last paint leaves its frame to a
// timer due then). Built from this file alone: it links Qt and nothing of the game.
// Usage: bare_title [picture]  (default: cg/title.bmp beside the executable)
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class PictureOrBlack : public QWidget {
 public:
  using QWidget::QWidget;
  QImage picture;
  bool black = true;
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (black)
      p.fillRect(rect(), Qt::black);
    else
      p.drawImage(QPoint(0, 0), picture);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare title"));
  window.setFixedSize(454, 349);
  PictureOrBlack child(&window);
  child.setAttribute(Qt::WA_OpaquePaintEvent);
  child.setGeometry(0, 0, 273, 200);
  const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QApplication::applicationDirPath() + "/cg/title.bmp";
  child.picture = QImage(path).convertToFormat(QImage::Format_RGB32).scaled(273, 200);
  QElapsedTimer sincePaint;
  QTimer due;
  due.setSingleShot(true);
  due.setTimerType(Qt::PreciseTimer);
  constexpr qint64 kFrameNs = 1000000000 / 60;
  auto paint = [&] {
    sincePaint.start();
    child.update();
  };
  QObject::connect(&due, &QTimer::timeout, &child, paint);
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &child, [&] {
    child.black = !child.black;
    if (due.isActive()) return;
    const qint64 since = sincePaint.isValid() ? sincePaint.nsecsElapsed() : kFrameNs;
    if (since >= kFrameNs)
      paint();
    else
      due.start(static_cast<int>((kFrameNs - since + 999999) / 1000000));
  });
  tick.start(5);
  window.show();
  return app.exec();
}
