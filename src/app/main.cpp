// The program entry: the application object, the main form, the message loop.
#include <QApplication>
#include <QFile>

#include "app/Application.h"
#include "app/Settings.h"
#include "app/Unit1.h"

int main(int argc, char** argv) {
  zabel::app::ApplyZoomBeforeStart();  // the zoom is Qt's scale factor: set before the application exists
  QApplication app(argc, argv);
  zabel::app::SetUpApplication();
  // The game folder is the executable's: dat/ and cg/ lie beside it.
  const QByteArray dir = QFile::encodeName(QCoreApplication::applicationDirPath());
  zabel::app::TForm1 form(std::filesystem::path(dir.toStdString()));
  form.show();
  return app.exec();
}
