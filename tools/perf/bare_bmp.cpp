// The start-up floor: a bare window with the game's caption and size that shows one
// bitmap (cg/title.bmp beside the executable) in the picture's place, and nothing
// else. startup_probe measures it as it measures the game.
#include <QApplication>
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
  window.show();
  return app.exec();
}
