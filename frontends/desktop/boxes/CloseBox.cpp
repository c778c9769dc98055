/*
 * Builds one critical message box from the error and the unsaved data, runs it, and turns the
 * button clicked into a CloseChoice. Escape and the frame's close box both end it through
 * done(Rejected) with no button clicked, which Ask reads as going back to the game.
 */
#include "desktop/boxes/CloseBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "desktop/base/Application.h"
#include "desktop/boxes/DialogText.h"
#include "records/FileError.h"

namespace zabel::app {

CloseBox::CloseBox(const std::string& messageCp932, const std::string& unsavedRecordCp932, QWidget* parent)
    : QMessageBox(parent) {
  setObjectName(QStringLiteral("close_error"));
  setIcon(QMessageBox::Critical);
  setWindowTitle(AppTitle());
  // Keeps markup-like characters in the message from being read as rich text.
  setTextFormat(Qt::PlainText);
  QString text = BoxText(ErrorBoxText(messageCp932));
  text += QStringLiteral("\n\n実績（ex.dat）を保存できませんでした。");
  if (!unsavedRecordCp932.empty())
    text += QStringLiteral("\n新記録（") + BoxText(unsavedRecordCp932) + QStringLiteral("）もまだ保存されていません。");
  text += QStringLiteral("\n\nもう一度試しますか？　保存せずに終了すると、保存されていないものは失われます。");
  setText(text);
  // Neither role here makes QMessageBox pick an escape button by itself, so the two event handlers
  // below must supply that way out.
  retry_ = addButton(QStringLiteral("もう一度(&R)"), QMessageBox::AcceptRole);
  quit_ = addButton(QStringLiteral("保存せずに終了(&Q)"), QMessageBox::DestructiveRole);
  setDefaultButton(static_cast<QPushButton*>(retry_));
}

CloseChoice CloseBox::Ask() {
  exec();
  // The answer is read from the button, as exec's return value is opaque for custom buttons.
  if (clickedButton() == retry_) return CloseChoice::Retry;
  if (clickedButton() == quit_) return CloseChoice::CloseWithoutSaving;
  return CloseChoice::BackToGame;  // Escape, or the box's close box
}

void CloseBox::closeEvent(QCloseEvent* e) {
  // Without an escape button QMessageBox would ignore its close box.
  e->accept();
  done(QDialog::Rejected);
}

}  // namespace zabel::app

namespace zabel::app {

void CloseBox::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Cancel)) {  // no escape button of its own: back to the game
    done(QDialog::Rejected);
    return;
  }
  QMessageBox::keyPressEvent(e);
}

}  // namespace zabel::app
