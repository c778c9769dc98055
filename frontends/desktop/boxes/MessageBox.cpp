/*
 * Shows one text of the game modally; the call returns once the box is closed.
 */
#include "desktop/boxes/MessageBox.h"

#include <QMessageBox>

#include "desktop/form/Application.h"
#include "desktop/boxes/DialogText.h"

namespace zabel::app {

void ShowMessageBox(QWidget* parent, const std::string& textCp932) {
  QMessageBox box(QMessageBox::NoIcon, AppTitle(), BoxText(textCp932), QMessageBox::Ok, parent);
  // Without this Qt would guess the format and could take the text for markup.
  box.setTextFormat(Qt::PlainText);
  box.setObjectName(QStringLiteral("message"));
  box.exec();
}

}  // namespace zabel::app
