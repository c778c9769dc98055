// The box of a close that could not save the achievements (a full disk, a file that
// cannot be written): the error, what is lost, and the player's choice in one box.
// "もう一度(&R)" (the default, Enter) tries the close again; "保存せずに終了(&Q)"
// closes without saving. Escape and the box's own close box go back to the game,
// which a later close request asks about again: no choice leaves a window that
// cannot be closed.
#pragma once
#include <QMessageBox>
#include <string>

namespace zabel::app {

enum class CloseChoice { Retry, CloseWithoutSaving, BackToGame };

class CloseBox : public QMessageBox {
  Q_OBJECT

 public:
  // `messageCp932` is the error's message. `unsavedRecord`, when not empty, names the
  // new record that is not saved either (code page 932).
  CloseBox(const std::string& messageCp932, const std::string& unsavedRecordCp932, QWidget* parent);
  CloseChoice Ask();
  QAbstractButton* RetryButton() const { return retry_; }
  QAbstractButton* QuitButton() const { return quit_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QAbstractButton* retry_;
  QAbstractButton* quit_;
};

}  // namespace zabel::app
