// A label that shows a code page 932 caption and wraps it the way the game's labels
// always wrapped: a line may break after a blank or between two two-byte characters,
// a carriage return starts a new line, and the ideographic space is an ordinary
// two-byte character (it takes its width and is never collapsed). A word too long for
// a line is cut where the line is full. Lines that do not fit the height are clipped.
// Only what shows is laid out and drawn, so a caption of any size costs what fits the
// label; the caption itself is kept as given. A lead byte at the very end (a reveal
// step that cut a two-byte character) is not drawn until its trail byte comes.
#pragma once
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

class QPainter;

namespace zabel::app {

class TextLabel : public QWidget {
  Q_OBJECT

 public:
  explicit TextLabel(QWidget* parent = nullptr);

  // Sets the caption; the text already shown costs nothing.
  void SetCaption(const std::string& cp932);
  const std::string& Caption() const { return caption_; }
  // The caption as drawn, line breaks as "\n", undecodable bytes as U+FFFD: what the
  // lines that show hold, without a cut two-byte character at the end.
  QString Text() const;

  void SetFontColour(const QColor& c);
  QColor FontColour() const { return fontColour_; }
  // A background colour; an invalid colour makes the label transparent.
  void SetBackground(const QColor& c);
  QColor Background() const { return background_; }
  bool Transparent() const { return !background_.isValid(); }
  void SetRightAligned(bool on);
  bool RightAligned() const { return rightAligned_; }
  void SetWordWrap(bool on);
  bool WordWrap() const { return wordWrap_; }

  // The lines the caption is laid out in at the label's width and font, as many as
  // show (the last one may be cut by the bottom edge).
  QStringList Lines() const;

  // Paint pacing for a label whose text changes on every 10 ms refresh: a new caption
  // is painted at once when the last paint is at least `ms` old, otherwise it waits
  // for FlushPaint. 0 (the default) paints every change; setting 0 paints what waits.
  void SetPaintInterval(int ms);
  int PaintInterval() const { return paintInterval_; }
  // Paints a waiting caption once the interval has passed since the last paint.
  void FlushPaint();
  bool PaintWaiting() const { return paintWaiting_; }
  // Lines follow each other at the character height of the font (its pixel size), as
  // they did in the fonts the window was laid out for; the free fonts that stand in
  // for them are a little taller, and 12 status lines would not fit otherwise.
  int LinePitch() const;

  // The wrap itself, for any text, font and width: the lines, each as drawn.
  static QStringList WrapText(const std::string& cp932, const QFontMetrics& fm, int width,
                              bool wordWrap);

  // One laid-out line: its text as drawn, the bytes of the caption it shows (with
  // the blanks it hangs; `spokenEnd` leaves out those past the right edge), and
  // whether a line break ends it.
  struct Line {
    QString text;
    size_t begin = 0, end = 0, spokenEnd = 0;
    bool hardBreak = false;
  };
  // The lines of `cp932`, at most `maxLines`; without wrapping, a very long line is
  // laid out only at the end that shows (its start, or its end when right-aligned).
  static std::vector<Line> Layout(const std::string& cp932, const QFontMetrics& fm, int width, bool wordWrap,
                                  bool rightAligned, size_t maxLines);

 protected:
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void Invalidate();
  // Keeps the label out of the window's paints while it draws nothing.
  void DrawsChanged();
  const std::vector<Line>& LaidOut() const;

  std::string caption_;
  int paintInterval_ = 0;
  bool paintWaiting_ = false;
  QElapsedTimer sincePaint_;
  QColor fontColour_ = Qt::black;
  QColor background_;
  bool rightAligned_ = false;
  bool wordWrap_ = false;
  mutable bool laidOut_ = false;
  mutable std::vector<Line> lines_;
  // The layouts of the last few short captions shown, newest first, for as long as
  // the font, width and wrap stay: a score that comes back to a caption it showed
  // before is not laid out again.
  static constexpr size_t kKeptLayouts = 16, kKeptCaptionBytes = 256;
  mutable std::vector<std::pair<std::string, std::vector<Line>>> keptLayouts_;
  struct Shape {
    int width = -1;
    size_t lines = 0;
    QFont font;
    bool wordWrap = false, rightAligned = false;
    bool operator==(const Shape&) const = default;
  };
  mutable Shape keptShape_;  // what the kept layouts were laid out for
  // An opaque label's last few short captions as painted, newest first, for as long as
  // everything else the paint depends on stays: a caption shown again is copied, not
  // shaped and drawn again.
  void DrawCaption(QPainter& p) const;
  struct Look {
    QSize size;
    qreal dpr = 0;
    QFont font;
    QColor pen, background;
    bool wordWrap = false, rightAligned = false;
    bool operator==(const Look&) const = default;
  };
  Look keptLook_;
  std::vector<std::pair<std::string, QPixmap>> keptPaints_;
};

}  // namespace zabel::app
