// The desktop's label wrap on the command line, for the browser edition's test that
// its labels break their lines where the desktop's do. Reads cases from stdin, one a
// line: FAMILY<TAB>PX<TAB>BOLD<TAB>ITALIC<TAB>WIDTH<TAB>WRAP<TAB>TEXT (UTF-8, "\r" for
// a carriage return); prints each case's lines joined by U+001E, one case a line.
#include <QApplication>
#include <QFontMetrics>
#include <QStringList>
#include <iostream>
#include <string>

#include "desktop/base/Application.h"
#include "desktop/form/TextLabel.h"
#include "records/CodePage.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zabel::app::SetUpApplication();
  std::string line;
  while (std::getline(std::cin, line)) {
    const QStringList f = QString::fromStdString(line).split(QLatin1Char('\t'));
    if (f.size() < 7) continue;
    QString text = f.mid(6).join(QLatin1Char('\t'));
    text.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    const QByteArray family = f[0].toUtf8();
    const QFont font = zabel::app::UiFont(family.constData(), f[1].toInt(), f[2] == QLatin1String("1"),
                                          f[3] == QLatin1String("1"));
    const QStringList lines = zabel::app::TextLabel::WrapText(zabel::sj(text.toStdString()), QFontMetrics(font),
                                                              f[4].toInt(), f[5] == QLatin1String("1"));
    std::cout << lines.join(QChar(0x1E)).toStdString() << "\n";
  }
  return 0;
}
