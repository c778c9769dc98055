/*
 * Asks a yes or no question and keeps a third outcome apart, the box being closed. closeEvent sets
 * closedByBox_ before done() ends exec(), and Ask tests that flag before it looks at the clicked
 * button.
 */
#include "desktop/boxes/ConfirmBox.h"

#include <QCloseEvent>
#include <QPushButton>

#include "desktop/boxes/DialogText.h"

namespace zabel::app {

ConfirmBox::ConfirmBox(const std::string& questionCp932, QWidget* parent) : QMessageBox(parent) {
  setIcon(QMessageBox::Question);
  setWindowTitle(QStringLiteral("確認"));
  setTextFormat(Qt::PlainText);
  setText(BoxText(questionCp932));
  yes_ = addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
  no_ = addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
  setDefaultButton(static_cast<QPushButton*>(yes_));
  setEscapeButton(no_);
}

Answer ConfirmBox::Ask() {
  // Cleared on each call, so a close from an earlier Ask cannot answer this one.
  closedByBox_ = false;
  exec();
  if (closedByBox_) return Answer::Closed;
  if (clickedButton() == yes_) return Answer::Yes;
  if (clickedButton() == no_) return Answer::No;
  return Answer::Closed;
}

void ConfirmBox::closeEvent(QCloseEvent* e) {
  closedByBox_ = true;
  e->accept();
  done(QDialog::Rejected);
}

}  // namespace zabel::app
