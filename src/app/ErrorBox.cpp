/*
 * Shows a CP932 message in a critical box with a single OK button and returns only after the user
 * has closed it.
 */
#include "app/ErrorBox.h"

#include <QMessageBox>

#include "app/Application.h"
#include "app/DialogText.h"
#include "records/FileError.h"

namespace zabel::app {

void ShowErrorBox(QWidget* parent, const std::string& messageCp932) {
  QMessageBox box(QMessageBox::Critical, AppTitle(), BoxText(ErrorBoxText(messageCp932)),
                  QMessageBox::Ok, parent);
  // Plain text keeps Qt from reading angle brackets in a message as markup.
  box.setTextFormat(Qt::PlainText);
  box.setObjectName(QStringLiteral("error"));
  box.exec();
}

}  // namespace zabel::app
