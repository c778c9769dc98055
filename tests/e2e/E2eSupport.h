// Helpers of the whole-game tests: a game folder of the shipped data in a temporary
// place, a clock that returns at once, a reader of the game's CR LF text files, and
// an answerer for the modal boxes (they run their own event loop, so the answers
// come from a timer).
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/boxes/ConfirmBox.h"
#include "game/Clock.h"
#include "support/Files.h"
#include "support/GameFolder.h"

namespace zabel::e2e {

namespace fs = std::filesystem;

using test::GameFolder;

using test::ReadBytes;

// The lines of a file whose every line ends in CR LF; a line end missing at the end
// or a bare LF/CR inside fails the test.
inline std::vector<std::string> CrLfLines(const fs::path& p) {
  const std::string all = ReadBytes(p);
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < all.size()) {
    const size_t end = all.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << p << ": the last line has no CR LF";
      lines.push_back(all.substr(at));
      break;
    }
    std::string line = all.substr(at, end - at);
    if (line.find_first_of("\r\n") != std::string::npos) ADD_FAILURE() << p << ": a bare line break inside a line";
    lines.push_back(std::move(line));
    at = end + 2;
  }
  return lines;
}

inline void WriteCrLfLines(const fs::path& p, const std::vector<std::string>& lines) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  for (const std::string& l : lines) out << l << "\r\n";
}

// The reveal's waits return at once; the game's timers still run on real time.
class InstantClock : public Clock {
 public:
  long sleeps = 0;
  long sleptMs = 0;
  void Sleep(int ms) override {
    ++sleeps;
    sleptMs += ms;
  }
};

// What a modal box showed.
struct SeenBox {
  std::string className;
  std::string title;  // UTF-8
  std::string text;   // UTF-8
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers every modal box that comes up: a question with Yes, or with Yes and No in
// turn; a plain box with OK. Records each box.
class BoxAnswerer {
 public:
  enum class Questions { AlwaysYes, YesNoInTurn };
  explicit BoxAnswerer(Questions q = Questions::YesNoInTurn) : alternate_(q == Questions::YesNoInTurn) {
    timer_.setInterval(2);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  const std::vector<SeenBox>& seen() const { return seen_; }
  int questions = 0;

  // The boxes of file errors (stop icon), as text for a failure message.
  std::string Errors() const {
    std::string out;
    for (const SeenBox& b : seen_)
      if (b.icon == QMessageBox::Critical) out += "[" + b.title + "] " + b.text + "\n";
    return out;
  }

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == current_) return;
    current_ = box;
    seen_.push_back({box->metaObject()->className(), box->windowTitle().toStdString(),
                     box->text().toStdString(), box->icon()});
    QPointer<QMessageBox> guard(box);
    QAbstractButton* press = box->defaultButton();
    if (auto* q = qobject_cast<app::ConfirmBox*>(box)) {
      ++questions;
      press = nextYes_ ? q->YesButton() : q->NoButton();
      if (alternate_) nextYes_ = !nextYes_;
    }
    QPointer<QAbstractButton> button(press);
    QTimer::singleShot(0, box, [guard, button] {
      if (!guard) return;
      if (button)
        button->click();
      else
        guard->accept();
    });
  }

  QTimer timer_;
  QPointer<QMessageBox> current_;
  std::vector<SeenBox> seen_;
  bool alternate_;
  bool nextYes_ = true;
};

}  // namespace zabel::e2e
