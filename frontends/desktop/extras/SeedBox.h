// ゲーム → 種を決めて始める…: a small box where the player types the seed of the next
// run. OK with a text that is no seed tells so in a box of its own and the seed box
// stays, the text kept for a correction; a seed closes the box and goes to `chosen`.
// The box holds nothing up: it is opened with open(), not exec(), so a reveal that runs
// while it is up goes on, and the game's timers with it.
#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>

class QLineEdit;
class QMessageBox;
class QPushButton;

namespace zabel::app {

class SeedBox : public QDialog {
  Q_OBJECT

 public:
  SeedBox(QWidget* parent, std::function<void(uint64_t)> chosen);
  QLineEdit* Edit() const { return edit_; }
  QPushButton* OkButton() const { return ok_; }
  // The box that says the text is no seed, while it is up (else null).
  QMessageBox* NotASeedBox() const;

  void accept() override;

 private:
  QLineEdit* edit_;
  QPushButton* ok_;
  std::function<void(uint64_t)> chosen_;
};

}  // namespace zabel::app
