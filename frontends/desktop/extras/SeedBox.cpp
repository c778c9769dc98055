// The box of a typed seed.
#include "desktop/extras/SeedBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/base/Application.h"
#include "session/Seeds.h"

namespace zabel::app {

SeedBox::SeedBox(QWidget* parent, std::function<void(uint64_t)> chosen)
    : QDialog(parent), edit_(new QLineEdit(this)), chosen_(std::move(chosen)) {
  setObjectName(QStringLiteral("SeedBox"));
  setWindowTitle(QStringLiteral("種を決めて始める - ") + AppTitle());
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("種（数字）を入れてください。同じ種からは同じ冒険が始まります。"), this);
  label->setWordWrap(true);
  label->setBuddy(edit_);
  layout->addWidget(label);
  edit_->setObjectName(QStringLiteral("SeedEdit"));
  edit_->setAccessibleName(QStringLiteral("種"));
  edit_->setPlaceholderText(QStringLiteral("例: 20270102"));
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setText(QStringLiteral("始める"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("やめる"));
  // Both the button and the Enter key end up in the accept() below, so no text gets past the seed
  // check.
  connect(buttons, &QDialogButtonBox::accepted, this, &SeedBox::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &SeedBox::reject);
  layout->addWidget(buttons);
  resize(360, sizeHint().height());
}

// Finds the box by the object name accept() gives it. The visibility test matters because a closed
// box is deleted only later, from the event loop, and could still be found until then.
QMessageBox* SeedBox::NotASeedBox() const {
  auto* box = findChild<QMessageBox*>(QStringLiteral("NotASeedBox"));
  return box && box->isVisible() ? box : nullptr;
}

// The text is parsed before the dialog closes: a bad one returns early without QDialog::accept(),
// so the seed box stays up with its text.
void SeedBox::accept() {
  const std::optional<uint64_t> seed = ParseSeed(edit_->text().toStdString());
  if (!seed) {
    auto* box = new QMessageBox(QMessageBox::Information, AppTitle(), QString::fromUtf8(kNotASeedMessage),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("NotASeedBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Once the message is gone the whole text is selected, so typing replaces it. With edit_ as
    // the context, the connection ends if the field is destroyed first.
    connect(box, &QMessageBox::finished, edit_, [this] {
      edit_->setFocus();
      edit_->selectAll();
    });
    box->open();
    return;
  }
  // Closes first, so that whatever chosen_ starts or asks does not appear under this box.
  // Delete-on-close, which AskSeed sets, is carried out later from the event loop, so chosen_
  // still exists on the next line.
  QDialog::accept();
  if (chosen_) chosen_(*seed);
}

}  // namespace zabel::app
