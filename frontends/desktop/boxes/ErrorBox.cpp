/*
 * Blocks in exec until the box is answered; ErrorBoxText works on the code page 932 text first,
 * and BoxText converts its result to Unicode.
 */
#include "desktop/boxes/ErrorBox.h"

#include <QMessageBox>

#include "desktop/base/Application.h"
#include "desktop/boxes/DialogText.h"
#include "records/FileError.h"

namespace zabel::app {

void ShowErrorBox(QWidget* parent, const std::string& messageCp932) {
  QMessageBox box(QMessageBox::Critical, AppTitle(), BoxText(ErrorBoxText(messageCp932)),
                  QMessageBox::Ok, parent);
  // A message with angle brackets shows them literally instead of being read as rich text.
  box.setTextFormat(Qt::PlainText);
  box.setObjectName(QStringLiteral("error"));
  box.exec();
}

}  // namespace zabel::app
