// The keys of the game area beyond the menu's shortcuts, as on the platform the game
// comes from: Enter on a focused button presses it, and Enter anywhere in the
// new-record box presses OK !!! while it can be clicked (the box's default button). A
// key that the keyboard repeats while it is held presses nothing: one press, one
// action. The buttons' clicks then go through the handler gate like any click.
#pragma once
#include <QObject>
#include <functional>

class QPushButton;
class QWidget;

namespace zabel::app {

class FormKeys : public QObject {
  Q_OBJECT

 public:
  // `box` is the new-record box, `ok` its OK !!! button; `okReachable` tells whether a
  // click can reach it now (the session's rule).
  FormKeys(QWidget* box, QPushButton* ok, std::function<bool()> okReachable, QObject* parent);
  // Watches the key presses that reach `w` (a button of the game area or the edit).
  void Watch(QWidget* w);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* box_;
  QPushButton* ok_;
  std::function<bool()> okReachable_;
};

}  // namespace zabel::app
