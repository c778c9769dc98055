// The name edit: a one-line edit that holds at most 10 bytes of code page 932 text.
// Typing past the limit or pasting a long text keeps what fits, never half of a
// two-byte character; a character that a name cannot hold (NameLine.h: one the code
// page lacks or drops, a control character or line break) is refused however it
// comes, and so is half of a surrogate pair.
#pragma once
#include <QLineEdit>
#include <QMouseEvent>
#include <QValidator>
#include <string>

namespace zabel::app {

class Cp932LimitValidator : public QValidator {
  Q_OBJECT

 public:
  Cp932LimitValidator(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}
  // Trims the input in place: drops characters a name cannot hold and lone
  // surrogates, then the characters just typed before the cursor until the text fits.
  State validate(QString& input, int& pos) const override;

 private:
  int maxBytes_;
};

class NameEdit : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr int kMaxBytes = 10;
  explicit NameEdit(QWidget* parent = nullptr);
  // The text as code page 932 bytes.
  std::string EntryText() const;
  void SetEntryText(const std::string& cp932);
  // The new-record box has come up: the edit takes the focus with its whole text
  // selected, so that typing replaces it, and the first click into it selects the
  // whole text too, until the player edits it.
  void Offer();

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  bool selectOnClick_ = false;
};

}  // namespace zabel::app
