#include "app/TextLabel.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <cstdint>
#include <unordered_map>

#include "records/CodePage.h"

namespace zabel::app {
namespace {

enum class Kind { Blank, LineBreak, TwoByte, OneByte };

struct Token {
  Kind kind;
  QString text;  // as drawn
  int width = 0;
};

bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// One character of the code page as drawn. The converter's answers are kept: the
// score label changes on every refresh and would otherwise convert each character
// 100 times a second.
QString Decode(std::string_view bytes) {
  static std::unordered_map<uint16_t, QString> known;
  const uint16_t key = bytes.size() == 2
                           ? static_cast<uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                                   static_cast<unsigned char>(bytes[1]))
                           : static_cast<unsigned char>(bytes[0]);
  auto it = known.find(key);
  if (it != known.end()) return it->second;
  QString text = QString::fromStdString(ToUtf8(bytes));
  // No control character has a glyph: draw the replacement mark for it, as for a
  // byte that does not decode.
  if (text.isEmpty() || (text.size() == 1 && text.at(0).unicode() < 0x20)) text = QString(QChar(0xFFFD));
  known.emplace(key, text);
  return text;
}

// Splits the byte text into characters: a lead byte with its trail byte is one
// two-byte character; a lone lead byte (a reveal cut in the middle) is one byte that
// does not decode.
std::vector<Token> Tokenise(const std::string& s, const QFontMetrics& fm) {
  std::vector<Token> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == '\r' || b == '\n') {
      const bool crlf = b == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
      out.push_back({Kind::LineBreak, QString(), 0});
      i += crlf ? 2 : 1;
      continue;
    }
    size_t n = 1;
    Kind kind = b == ' ' ? Kind::Blank : Kind::OneByte;
    if (IsLeadByte(b) && i + 1 < s.size() && IsTrailByte(static_cast<unsigned char>(s[i + 1]))) {
      n = 2;
      kind = Kind::TwoByte;
    }
    Token t{kind, Decode(std::string_view(s).substr(i, n)), 0};
    t.width = fm.horizontalAdvance(t.text);
    out.push_back(std::move(t));
    i += n;
  }
  return out;
}

QString Join(const std::vector<Token>& toks, size_t from, size_t to) {
  QString line;
  for (size_t i = from; i < to; ++i) line += toks[i].text;
  return line;
}

}  // namespace

QStringList TextLabel::WrapText(const std::string& cp932, const QFontMetrics& fm, int width,
                                bool wordWrap) {
  const std::vector<Token> toks = Tokenise(cp932, fm);
  QStringList lines;
  size_t start = 0;
  const size_t n = toks.size();
  if (n == 0) return lines;
  while (start < n) {
    size_t i = start;
    int used = 0;
    // The best break seen so far on this line: where the line ends, where the next begins.
    bool haveBreak = false;
    size_t breakEnd = 0, breakNext = 0;
    bool done = false;
    while (!done) {
      if (i == n) {
        lines << Join(toks, start, i);
        start = n;
        break;
      }
      const Token& t = toks[i];
      if (t.kind == Kind::LineBreak) {
        lines << Join(toks, start, i);
        start = i + 1;
        if (start == n) lines << QString();  // a final line break leaves an empty line
        break;
      }
      if (t.kind == Kind::Blank) {
        // Blanks never push a line over: they hang at its end when the line breaks there.
        size_t j = i;
        int w = 0;
        while (j < n && toks[j].kind == Kind::Blank) w += toks[j++].width;
        if (wordWrap && i > start) {
          haveBreak = true;
          breakEnd = i;
          breakNext = j;
        }
        used += w;
        i = j;
        continue;
      }
      if (wordWrap) {
        if (i > start && t.kind == Kind::TwoByte && toks[i - 1].kind == Kind::TwoByte) {
          haveBreak = true;
          breakEnd = i;
          breakNext = i;
        }
        if (i > start && used + t.width > width) {
          if (haveBreak) {
            lines << Join(toks, start, breakEnd);
            start = breakNext;
          } else {
            lines << Join(toks, start, i);  // no place to break: cut where the line is full
            start = i;
          }
          done = true;
          continue;
        }
      }
      used += t.width;
      ++i;
    }
  }
  return lines;
}

TextLabel::TextLabel(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
}

void TextLabel::SetCaption(const std::string& cp932) {
  if (cp932 == caption_) return;
  caption_ = cp932;
  if (paintInterval_ > 0 && sincePaint_.isValid() && sincePaint_.elapsed() < paintInterval_) {
    laidOut_ = false;
    paintWaiting_ = true;
  } else {
    Invalidate();
    sincePaint_.start();
  }
  if (QAccessible::isActive()) {
    QAccessibleEvent ev(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&ev);
  }
}

QString TextLabel::Text() const {
  QString s = QString::fromStdString(ToUtf8(caption_));
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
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
}

void TextLabel::SetRightAligned(bool on) {
  rightAligned_ = on;
  update();
}

void TextLabel::SetWordWrap(bool on) {
  wordWrap_ = on;
  Invalidate();
}

QStringList TextLabel::Lines() const {
  if (!laidOut_) {
    lines_ = WrapText(caption_, fontMetrics(), width(), wordWrap_);
    laidOut_ = true;
  }
  return lines_;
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
  // A transparent label without a caption draws nothing; the two over the picture
  // are asked to paint on every frame of the title animation.
  if (!background_.isValid() && caption_.empty()) return;
  QPainter p(this);
  if (background_.isValid()) p.fillRect(rect(), background_);
  p.setFont(font());
  p.setPen(isEnabled() ? fontColour_ : palette().color(QPalette::Disabled, QPalette::WindowText));
  const QFontMetrics fm = fontMetrics();
  const int pitch = LinePitch();
  // The baseline sits where it would in a line of the font's own height, scaled.
  const int baseline = fm.height() > 0 ? (fm.ascent() * pitch + fm.height() / 2) / fm.height() : pitch;
  int y = 0;
  for (const QString& line : Lines()) {
    if (y >= height()) break;
    const int x = rightAligned_ ? width() - fm.horizontalAdvance(line) : 0;
    p.drawText(x, y + baseline, line);
    y += pitch;
  }
}

}  // namespace zabel::app
