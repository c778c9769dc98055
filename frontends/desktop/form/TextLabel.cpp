#include "desktop/form/TextLabel.h"

#include "desktop/form/Accessible.h"
#include <cmath>

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "records/CodePage.h"
#include "records/PerCharacter.h"

namespace zabel::app {
namespace {

enum class Kind { Blank, LineBreak, TwoByte, OneByte };

struct Token {
  Kind kind;
  QString text;  // as drawn
  int width = 0;
  size_t begin = 0, end = 0;  // its bytes in the text
};

// One character of the code page as drawn, as a QString; the Qt strings are kept as
// well, for the same reason DrawnCharacter keeps its answers.
QString Decode(std::string_view bytes) {
  static PerCharacter<QString> known;
  return known.Get(bytes, [](std::string_view b) { return QString::fromStdString(DrawnCharacter(b)); });
}

// One character at `i` (never past `end`): a lead byte with its trail byte is one
// two-byte character; a lone lead byte (damaged text) is one byte that does not decode.
Token Next(const std::string& s, size_t i, size_t end, const QFontMetrics& fm) {
  const auto b = static_cast<unsigned char>(s[i]);
  Token t{Kind::OneByte, QString(), 0, i, i + 1};
  if (b == '\r' || b == '\n') {
    t.kind = Kind::LineBreak;
    if (b == '\r' && i + 1 < end && s[i + 1] == '\n') t.end = i + 2;
    return t;
  }
  if (b == ' ') t.kind = Kind::Blank;
  if (IsLeadByte(b) && i + 1 < end && IsTrailByte(static_cast<unsigned char>(s[i + 1]))) {
    t.kind = Kind::TwoByte;
    t.end = i + 2;
  }
  t.text = Decode(std::string_view(s).substr(i, t.end - i));
  t.width = fm.horizontalAdvance(t.text);
  return t;
}

// The first character boundary at or after `p` in the line that starts at `start`,
// found without reading the line from its start (as in DrawnLength).
size_t BoundaryFrom(const std::string& s, size_t start, size_t p) {
  size_t k = p;
  while (k > start && IsLeadByte(static_cast<unsigned char>(s[k - 1]))) --k;
  if ((p - k) % 2 == 0) return p;
  return IsTrailByte(static_cast<unsigned char>(s[p])) ? p + 1 : p;
}

// A line without wrapping longer than this is laid out only in part: its first bytes,
// or its last ones when it is aligned to the right. Far more than any label is wide.
constexpr size_t kLongLine = 4096;

std::vector<Token> TokensOf(const std::string& s, size_t from, size_t to, const QFontMetrics& fm) {
  std::vector<Token> out;
  for (size_t i = from; i < to;) {
    out.push_back(Next(s, i, to, fm));
    i = out.back().end;
  }
  return out;
}

QString Join(const std::vector<Token>& toks, size_t from, size_t to) {
  QString line;
  for (size_t i = from; i < to; ++i) line += toks[i].text;
  return line;
}

}  // namespace

std::vector<TextLabel::Line> TextLabel::Layout(const std::string& cp932, const QFontMetrics& fm, int width,
                                               bool wordWrap, bool rightAligned, size_t maxLines) {
  std::vector<Line> lines;
  const size_t n = DrawnLength(cp932);
  size_t pos = 0;  // where the next line starts, in bytes
  if (n == 0) return lines;
  size_t unkept = SIZE_MAX;  // where the blanks past the edge of the current line begin
  auto add = [&](QString text, size_t begin, size_t end, bool hardBreak) {
    lines.push_back({std::move(text), begin, end, std::min(end, unkept), hardBreak});
    unkept = SIZE_MAX;
  };
  while (pos < n && lines.size() < maxLines) {
    if (!wordWrap) {
      // One line up to the next line break; line breaks are never trail bytes.
      size_t e = pos;
      while (e < n && cp932[e] != '\r' && cp932[e] != '\n') ++e;
      size_t from = pos, to = e;
      if (e - pos > kLongLine) {
        if (rightAligned)
          from = BoundaryFrom(cp932, pos, e - kLongLine);
        else
          to = pos + kLongLine;
      }
      const std::vector<Token> toks = TokensOf(cp932, from, to, fm);
      add(Join(toks, 0, toks.size()), from, toks.empty() ? from : toks.back().end, e < n);
      if (e == n) break;
      pos = Next(cp932, e, n, fm).end;
      if (pos == n && lines.size() < maxLines) add(QString(), n, n, false);  // a final line break leaves an empty line
      continue;
    }
    // Characters are read as the line needs them; a line holds what fits its width.
    std::vector<Token> toks;
    size_t next = pos;  // the byte after the last token read
    auto at = [&](size_t i) -> const Token* {
      while (toks.size() <= i && next < n) {
        toks.push_back(Next(cp932, next, n, fm));
        next = toks.back().end;
      }
      return i < toks.size() ? &toks[i] : nullptr;
    };
    auto byteOf = [&](size_t i) { return i < toks.size() ? toks[i].begin : next; };
    size_t i = 0;
    int used = 0;
    // The best break seen so far on this line: where the line ends, where the next begins.
    bool haveBreak = false;
    size_t breakEnd = 0, breakNext = 0;
    for (;;) {
      const Token* t = at(i);
      if (!t) {
        add(Join(toks, 0, i), pos, next, false);
        pos = n;
        break;
      }
      if (t->kind == Kind::LineBreak) {
        add(Join(toks, 0, i), pos, t->begin, true);
        pos = t->end;
        if (pos == n && lines.size() < maxLines) add(QString(), n, n, false);
        break;
      }
      if (t->kind == Kind::Blank) {
        // Blanks never push a line over: they hang at its end when the line breaks
        // there. Those past the right edge are not drawn and not read one by one.
        size_t j = i;
        int w = 0;
        while (at(j) && toks[j].kind == Kind::Blank && used + w <= width) w += toks[j++].width;
        if (j < toks.size() && toks[j].kind == Kind::Blank) {
          size_t b = unkept = toks[j].begin;
          while (b < n && cp932[b] == ' ') ++b;
          toks.resize(j);
          next = b;
        }
        if (i > 0) {
          haveBreak = true;
          breakEnd = i;
          breakNext = j;
        }
        used += w;
        i = j;
        continue;
      }
      if (i > 0 && t->kind == Kind::TwoByte && toks[i - 1].kind == Kind::TwoByte) {
        haveBreak = true;
        breakEnd = i;
        breakNext = i;
      }
      if (i > 0 && used + t->width > width) {
        // No place to break: cut where the line is full.
        const size_t end = haveBreak ? breakEnd : i;
        const size_t resume = haveBreak ? breakNext : i;
        add(Join(toks, 0, end), pos, byteOf(resume), false);
        pos = byteOf(resume);
        break;
      }
      used += t->width;
      ++i;
    }
  }
  return lines;
}

QStringList TextLabel::WrapText(const std::string& cp932, const QFontMetrics& fm, int width,
                                bool wordWrap) {
  QStringList out;
  for (const Line& l : Layout(cp932, fm, width, wordWrap, false, SIZE_MAX)) out << l.text;
  return out;
}

TextLabel::TextLabel(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  DrawsChanged();
}

void TextLabel::DrawsChanged() {
  // A transparent label without a caption draws nothing. The window leaves it out of
  // its paints altogether: the two over the picture would otherwise be painted on
  // every frame of the title animation.
  const bool draws = background_.isValid() || !caption_.empty();
  if (draws != testAttribute(Qt::WA_ForceUpdatesDisabled)) return;  // as it is
  // What it drew goes: its own rectangle is repainted, with what lies beneath it (a
  // paint asked of the parent would leave out the opaque picture under the label).
  if (!draws) update();
  setUpdatesEnabled(draws);  // enabled again, it is painted
}

void TextLabel::SetCaption(const std::string& cp932) {
  if (cp932 == caption_) return;
  caption_ = cp932;
  DrawsChanged();
  if (paintInterval_ > 0 && sincePaint_.isValid() && sincePaint_.elapsed() < paintInterval_) {
    laidOut_ = false;
    paintWaiting_ = true;
  } else {
    Invalidate();
    sincePaint_.start();
  }
  if (ReaderListens()) {
    QAccessibleEvent ev(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&ev);
  }
}

QString TextLabel::Text() const {
  QString s;
  for (const Line& l : LaidOut()) {
    s += QString::fromStdString(ToUtf8(std::string_view(caption_).substr(l.begin, l.spokenEnd - l.begin)));
    if (l.hardBreak) s += QLatin1Char('\n');
  }
  return s;
}

void TextLabel::SetFontColour(const QColor& c) {
  if (c == fontColour_) return;
  fontColour_ = c;
  update();
}

void TextLabel::SetBackground(const QColor& c) {
  background_ = c;
  // With a background the label covers its rectangle: nothing under it need repaint.
  setAttribute(Qt::WA_OpaquePaintEvent, c.isValid());
  update();
  DrawsChanged();
}

void TextLabel::SetRightAligned(bool on) {
  rightAligned_ = on;
  Invalidate();
}

void TextLabel::SetWordWrap(bool on) {
  wordWrap_ = on;
  Invalidate();
}

const std::vector<TextLabel::Line>& TextLabel::LaidOut() const {
  if (!laidOut_) {
    // Only the lines that show: the last one may be cut by the bottom edge.
    const int pitch = std::max(LinePitch(), 1);
    const size_t fit = height() <= 0 ? 0 : static_cast<size_t>((height() + pitch - 1) / pitch);
    const Shape shape{width(), fit, font(), wordWrap_, rightAligned_};
    if (!(shape == keptShape_)) {
      keptLayouts_.clear();
      keptShape_ = shape;
    }
    auto kept = std::find_if(keptLayouts_.begin(), keptLayouts_.end(),
                             [this](const auto& k) { return k.first == caption_; });
    if (kept != keptLayouts_.end()) {
      lines_ = kept->second;
      std::rotate(keptLayouts_.begin(), kept, kept + 1);
    } else {
      lines_ = Layout(caption_, fontMetrics(), width(), wordWrap_, rightAligned_, fit);
      if (caption_.size() <= kKeptCaptionBytes) {
        if (keptLayouts_.size() == kKeptLayouts) keptLayouts_.pop_back();
        keptLayouts_.insert(keptLayouts_.begin(), {caption_, lines_});
      }
    }
    laidOut_ = true;
  }
  return lines_;
}

QStringList TextLabel::Lines() const {
  QStringList out;
  for (const Line& l : LaidOut()) out << l.text;
  return out;
}

int TextLabel::LinePitch() const {
  const int px = font().pixelSize();
  return px > 0 ? px : fontMetrics().height();
}

void TextLabel::SetPaintInterval(int ms) {
  paintInterval_ = ms;
  if (ms <= 0 && paintWaiting_) {
    paintWaiting_ = false;
    Invalidate();
  }
}

void TextLabel::FlushPaint() {
  if (!paintWaiting_ || (sincePaint_.isValid() && sincePaint_.elapsed() < paintInterval_)) return;
  paintWaiting_ = false;
  Invalidate();
  sincePaint_.start();
}

void TextLabel::Invalidate() {
  laidOut_ = false;
  update();
}

void TextLabel::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) Invalidate();
  QWidget::changeEvent(e);
}

void TextLabel::resizeEvent(QResizeEvent*) { Invalidate(); }

void TextLabel::paintEvent(QPaintEvent*) {
  // A transparent label without a caption draws nothing (and is not painted at all,
  // see DrawsChanged; a paint that comes all the same, from render(), draws nothing).
  if (!background_.isValid() && caption_.empty()) return;
  QPainter p(this);
  const qreal dpr = devicePixelRatioF();
  // Only an opaque label at a whole device pixel ratio is kept as painted: its pixels
  // owe nothing to what lies beneath, and a copy lands on the same device pixels.
  if (!background_.isValid() || background_.alpha() != 255 || caption_.size() > kKeptCaptionBytes || dpr != std::floor(dpr)) {
    DrawCaption(p);
    return;
  }
  const Look look{size(), dpr, font(), isEnabled() ? fontColour_ : palette().color(QPalette::Disabled, QPalette::WindowText),
                  background_, wordWrap_, rightAligned_};
  if (!(look == keptLook_)) {
    keptPaints_.clear();
    keptLook_ = look;
  }
  auto kept = std::find_if(keptPaints_.begin(), keptPaints_.end(), [this](const auto& k) { return k.first == caption_; });
  if (kept == keptPaints_.end()) {
    QPixmap image(size() * dpr);
    image.setDevicePixelRatio(dpr);
    {
      QPainter ip(&image);
      DrawCaption(ip);
    }
    if (keptPaints_.size() == kKeptLayouts) keptPaints_.pop_back();
    kept = keptPaints_.insert(keptPaints_.begin(), {caption_, std::move(image)});
  } else {
    std::rotate(keptPaints_.begin(), kept, kept + 1);
    kept = keptPaints_.begin();
  }
  p.drawPixmap(0, 0, kept->second);
}

void TextLabel::DrawCaption(QPainter& p) const {
  if (background_.isValid()) p.fillRect(rect(), background_);
  p.setFont(font());
  p.setPen(isEnabled() ? fontColour_ : palette().color(QPalette::Disabled, QPalette::WindowText));
  const QFontMetrics fm = fontMetrics();
  const int pitch = LinePitch();
  // The baseline sits where it would in a line of the font's own height, scaled.
  const int baseline = fm.height() > 0 ? (fm.ascent() * pitch + fm.height() / 2) / fm.height() : pitch;
  int y = 0;
  for (const Line& line : LaidOut()) {
    if (y >= height()) break;
    const int x = rightAligned_ ? width() - fm.horizontalAdvance(line.text) : 0;
    p.drawText(x, y + baseline, line.text);
    y += pitch;
  }
}

}  // namespace zabel::app
