// The start-up and memory floor: a bare window with the game's caption and size that
// shows one bitmap (cg/title.bmp beside the executable) in the picture's place and
// one Japanese label in the game's own font, and nothing else. startup_probe measures
// it as it measures the game; measure.sh reads its resident size after a minute.
// Built from this file alone: it links Qt and nothing of the game.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QString::fromUtf8("ザベルザベルミルト２ !!　ver1.0"));
  window.setFixedSize(454, 349);
  QLabel picture(&window);
  picture.setGeometry(0, 0, 273, 200);
  picture.setPixmap(QPixmap::fromImage(QImage(QApplication::applicationDirPath() + "/cg/title.bmp").scaled(273, 200)));
  QLabel label(QString::fromUtf8("(HI:0点,▽名無しさん)"), &window);
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(12);
  font.setBold(true);
  label.setFont(font);
  label.setGeometry(0, 336, 453, 12);
  window.show();
  return app.exec();
}
