#include "desktop/form/NameEdit.h"

#include <algorithm>
#include <vector>

#include "records/CodePage.h"
#include "records/NameLine.h"

namespace zabel::app {
namespace {

// Bytes of one character in a name, or -1 when a name cannot hold it.
int NameBytes(const QString& ch) { return NameCharacterBytes(ch.toStdString()); }

// The length in code units of the character that ends at `end`.
int CharBefore(const QString& s, int end) {
  if (end >= 2 && s.at(end - 1).isLowSurrogate() && s.at(end - 2).isHighSurrogate()) return 2;
  return 1;
}

}  // namespace

QValidator::State Cp932LimitValidator::validate(QString& input, int& pos) const {
  // Drop what a name cannot hold, counting the bytes of the rest.
  QString kept;
  int keptPos = pos;
  int bytes = 0;
  std::vector<int> sizes;  // bytes of each kept character, in order
  std::vector<int> units;  // code units of each kept character
  for (int i = 0; i < input.size();) {
    const int len = (input.at(i).isHighSurrogate() && i + 1 < input.size() &&
                     input.at(i + 1).isLowSurrogate())
                        ? 2
                        : 1;
    const QString ch = input.mid(i, len);
    // Half of a surrogate pair (a paste cut inside an emoji) is no character at all;
    // converted it would come out as "?".
    const int b = len == 1 && ch.at(0).isSurrogate() ? -1 : NameBytes(ch);
    if (b < 0) {
      if (i < pos) keptPos -= len;
    } else {
      kept += ch;
      bytes += b;
      sizes.push_back(b);
      units.push_back(len);
    }
    i += len;
  }
  // Over the limit: take back the characters just before the cursor (the ones typed
  // or pasted last), so the text keeps its beginning and whole characters only.
  while (bytes > maxBytes_ && !kept.isEmpty()) {
    int at = keptPos > 0 ? keptPos : kept.size();
    const int len = CharBefore(kept, at);
    // Find the byte size of the character ending at `at`.
    int unit = 0;
    size_t idx = 0;
    for (; idx < units.size(); ++idx) {
      unit += units[idx];
      if (unit >= at) break;
    }
    bytes -= sizes[idx];
    sizes.erase(sizes.begin() + static_cast<std::ptrdiff_t>(idx));
    units.erase(units.begin() + static_cast<std::ptrdiff_t>(idx));
    kept.remove(at - len, len);
    if (keptPos >= at) keptPos -= len;
  }
  input = kept;
  pos = std::clamp(keptPos, 0, static_cast<int>(kept.size()));
  return Acceptable;
}

NameEdit::NameEdit(QWidget* parent) : QLineEdit(parent) {
  setValidator(new Cp932LimitValidator(kMaxBytes, this));
  connect(this, &QLineEdit::textEdited, this, [this] { selectOnClick_ = false; });
}

void NameEdit::Offer() {
  selectOnClick_ = true;
  setFocus(Qt::OtherFocusReason);
  selectAll();
}

void NameEdit::mousePressEvent(QMouseEvent* e) {
  QLineEdit::mousePressEvent(e);
  if (selectOnClick_ && e->button() == Qt::LeftButton) selectAll();
}

std::string NameEdit::EntryText() const {
  std::string out;
  if (!TryToCp932(text().toStdString(), out)) out = sj(text().toStdString());
  return out;
}

void NameEdit::SetEntryText(const std::string& cp932) {
  setText(QString::fromStdString(ToUtf8(cp932)));
}

}  // namespace zabel::app
