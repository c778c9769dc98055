#include "desktop/boxes/DialogText.h"

#include "records/CodePage.h"

namespace zabel::app {

QString BoxText(const std::string& cp932) {
  QString s = QString::fromStdString(ToUtf8(cp932));
  // The pair goes first: "a\r\nb" gets one break, where replacing the single \r first would give
  // two.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

}  // namespace zabel::app
