// The modal confirmation box: question icon, caption "確認", "はい(&Y)" (the default,
// Enter) and "いいえ(&N)" (Escape). Its own close box is an answer of its own, which
// QMessageBox would otherwise turn into the Escape button.
#pragma once
#include <QMessageBox>
#include <string>

#include "game/GameWindow.h"

namespace zabel::app {

class ConfirmBox : public QMessageBox {
  Q_OBJECT

 public:
  ConfirmBox(const std::string& questionCp932, QWidget* parent);
  // Runs the box modally (timers keep running) and returns how it was answered.
  Answer Ask();
  QAbstractButton* YesButton() const { return yes_; }
  QAbstractButton* NoButton() const { return no_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QAbstractButton* yes_;
  QAbstractButton* no_;
  bool closedByBox_ = false;
};

}  // namespace zabel::app
