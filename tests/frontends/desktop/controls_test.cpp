// The stand-in controls on their own: how the label wraps, how the name edit keeps to
// its 10 bytes of the code page, how a gauge clamps.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <functional>

#include "AppTestSupport.h"
#include "desktop/boxes/MessageBox.h"
#include "desktop/base/Application.h"
#include "desktop/form/Gauge.h"
#include "desktop/form/NameEdit.h"
#include "desktop/form/TextLabel.h"
#include "desktop/form/Unit1.h"
#include "records/CodePage.h"

namespace zabel {
namespace {

using app::TextLabel;

QStringList Q(std::initializer_list<const char*> lines) {
  QStringList out;
  for (const char* l : lines) out << QString::fromUtf8(l);
  return out;
}

// In the fixed-pitch gothic at 16 px a one-byte character is 8 px and a two-byte one
// 16, so a line of 80 px holds 10 or 5 of them.
TEST(LabelWrap, BreaksAtBlanksBetweenTwoByteCharactersAndAtCarriageReturns) {
  const QFontMetrics fm(app::UiFont(app::kGothic, 16));
  ASSERT_EQ(fm.horizontalAdvance(QStringLiteral("a")), 8);
  ASSERT_EQ(fm.horizontalAdvance(QString::fromUtf8("あ")), 16);
  struct Case {
    const char* name;
    std::string text;
    bool wrap;
    QStringList lines;
  };
  const Case cases[] = {
      {"at a blank", sj("abc def ghi"), true, Q({"abc def", "ghi"})},
      {"blanks at the break vanish", sj("abcdefgh   ijk"), true, Q({"abcdefgh", "ijk"})},
      {"a word too long is cut where the line is full", sj("abcdefghijkl"), true, Q({"abcdefghij", "kl"})},
      {"half-width katakana is one word", sj("ｱｲｳｴｵｶｷｸｹｺｻｼ"), true, Q({"ｱｲｳｴｵｶｷｸｹｺ", "ｻｼ"})},
      {"between two-byte characters", sj("あいうえおかき"), true, Q({"あいうえお", "かき"})},
      {"not between a one-byte and a two-byte character", sj("abcdefgh漢字"), true, Q({"abcdefgh漢", "字"})},
      {"ideographic spaces keep their width", sj("　　　　　　　x"), true, Q({"　　　　　", "　　x"})},
      {"carriage returns", sj("ab\rcd\r\ref"), true, Q({"ab", "cd", "", "ef"})},
      {"CR LF is one break", sj("ab\r\ncd"), true, Q({"ab", "cd"})},
      {"leading blanks of a line stay", sj("  ab"), true, Q({"  ab"})},
      {"no wrap: one line per carriage return", sj("abc def ghi jkl\rx"), false, Q({"abc def ghi jkl", "x"})},
      {"a lead byte cut at the end is not drawn", sj("あ") + "\x82", true, Q({"あ"})},
      {"a lone lead byte inside draws as the replacement mark", sj("あ") + "\x82\r", true, Q({"あ\uFFFD", ""})},
      {"empty", "", true, QStringList()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextLabel::WrapText(c.text, fm, 80, c.wrap), c.lines);
  }
}

// The 75 ideographic spaces of the intro push the title down to the last line of the
// message label, and that line is still inside the label.
TEST(LabelWrap, IntroTitleLandsOnTheLastLineOfTheMessageLabel) {
  test::GameFolder folder;
  test::ModalDriver modals;
  app::TForm1 form(folder.path(), nullptr, 1u);
  TextLabel* moji = form.Label(Ctl::moji_l);
  const QStringList lines = moji->Lines();
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines.first().startsWith(QString::fromUtf8("ﾌｶｸ、ﾌｶｸ、")));
  EXPECT_TRUE(lines.last().endsWith(QString::fromUtf8("ザベルザベルミルト２"))) << lines.last().toStdString();
  EXPECT_LE(lines.size() * moji->LinePitch(), moji->height());
  EXPECT_GT((lines.size() + 1) * moji->LinePitch(), moji->height()) << "the title is not on the last line";
  // Every line between holds ideographic spaces only.
  for (int i = 1; i + 1 < lines.size(); ++i)
    EXPECT_EQ(lines[i].count(QChar(0x3000)), lines[i].size()) << i;
}

// The status text of a game fits its 12 lines into state_l.
TEST(LabelWrap, TwelveStatusLinesFitTheStatusLabel) {
  test::GameFolder folder;
  test::ModalDriver modals;
  app::TForm1 form(folder.path(), nullptr, 1u);
  TextLabel* state = form.Label(Ctl::state_l);
  state->SetCaption(sj("ﾕｱ･ｽﾃｰﾀｽ\rLV:1 exp:0/30\rHP:10/10\rMP:10/10\rSTR:0\rINT:0\rVIT:0\rADX:0\r\r"
                       "GOLD:0G\rITEM:0 レアITEM:0\r仲間:0人"));
  EXPECT_EQ(state->Lines().size(), 12);
  EXPECT_LE(12 * state->LinePitch(), state->height());
}

// The refresh sets every label every 10 ms: the text already shown must not repaint.
class CountingLabel : public TextLabel {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* e) override {
    ++paints;
    TextLabel::paintEvent(e);
  }
};

TEST(LabelCaption, TheTextAlreadyShownCausesNoRepaint) {
  CountingLabel l;
  l.resize(100, 20);
  l.SetCaption("abc");
  l.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
  QTest::qWait(20);
  l.paints = 0;
  for (int i = 0; i < 5; ++i) l.SetCaption("abc");
  l.SetFontColour(l.FontColour());
  QTest::qWait(20);
  EXPECT_EQ(l.paints, 0);
  l.SetCaption("abd");
  QTest::qWait(20);
  EXPECT_EQ(l.paints, 1);
  EXPECT_EQ(l.Lines(), Q({"abd"}));
}

// The score label changes on nearly every refresh: with a paint interval a caption
// that comes too soon waits, the next flush after the interval paints the latest one,
// and switching the interval off paints what waits at once. "Too soon" is made sure
// of by an interval of an hour, "after the interval" by one of a millisecond that the
// test waits out, so a slow machine gives the same verdict.
TEST(LabelCaption, APaintIntervalPaintsTheLatestCaptionLater) {
  constexpr int kHour = 3'600'000;
  CountingLabel l;
  l.resize(100, 20);
  l.SetCaption("0");
  l.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
  // Runs the paints that are due, and those only.
  auto paintsNow = [&] {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return l.paints;
  };
  l.SetPaintInterval(1);
  QTest::qWait(2);
  paintsNow();
  l.paints = 0;
  l.SetCaption("1");  // the first change after a long pause paints at once
  ASSERT_TRUE(QTest::qWaitFor([&] { return paintsNow() == 1; }, 10'000));
  EXPECT_FALSE(l.PaintWaiting());
  l.paints = 0;
  l.SetPaintInterval(kHour);
  for (const char* text : {"2", "3", "4"}) l.SetCaption(text);
  l.FlushPaint();  // too soon
  QTest::qWait(20);  // time for a wrong paint to show; none may come in an hour
  EXPECT_EQ(paintsNow(), 0);
  EXPECT_TRUE(l.PaintWaiting());
  EXPECT_EQ(l.Caption(), "4") << "the caption itself is never held back";
  l.SetPaintInterval(1);
  QTest::qWait(2);
  l.FlushPaint();
  ASSERT_TRUE(QTest::qWaitFor([&] { return paintsNow() >= 1; }, 10'000));
  EXPECT_EQ(paintsNow(), 1);
  EXPECT_EQ(l.Lines(), Q({"4"}));
  l.SetPaintInterval(kHour);
  l.SetCaption("5");  // the flush just painted: it waits
  EXPECT_TRUE(l.PaintWaiting());
  l.SetPaintInterval(0);
  EXPECT_FALSE(l.PaintWaiting());
  ASSERT_TRUE(QTest::qWaitFor([&] { return paintsNow() >= 2; }, 10'000));
  EXPECT_EQ(paintsNow(), 2);
  EXPECT_EQ(l.Lines(), Q({"5"}));
}

// A label keeps the layouts of captions it showed; one shown again after the width,
// the font or the wrap changed is laid out for them, not as it was kept.
TEST(LabelCaption, ACaptionShownAgainIsLaidOutForTheLabelAsItIsNow) {
  TextLabel l;
  l.setFont(app::UiFont(app::kGothic, 16));
  l.resize(80, 64);
  l.SetWordWrap(true);
  const std::string a = sj("abc def ghi");
  auto fresh = [&] { return TextLabel::WrapText(a, l.fontMetrics(), l.width(), l.WordWrap()); };
  l.SetCaption(a);
  ASSERT_EQ(l.Lines(), Q({"abc def", "ghi"}));
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"the same label", [] {}},
      {"wider", [&] { l.resize(160, 64); }},
      {"another font", [&] { l.setFont(app::UiFont(app::kGothic, 8)); }},
      {"no wrap", [&] { l.SetWordWrap(false); }},
      {"narrower, wrapped again", [&] { l.resize(40, 64); l.SetWordWrap(true); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    l.SetCaption(sj("x"));
    ASSERT_EQ(l.Lines(), Q({"x"}));
    step.change();
    l.SetCaption(a);
    EXPECT_EQ(l.Lines(), fresh());
  }
}

// The score label as it was always painted: its background, then each line that
// shows drawn at its baseline.
QImage PaintedTheOldWay(const TextLabel& l) {
  QImage img(l.size(), QImage::Format_RGB32);
  img.fill(l.Background());
  QPainter p(&img);
  p.setFont(l.font());
  p.setPen(l.isEnabled() ? l.FontColour() : l.palette().color(QPalette::Disabled, QPalette::WindowText));
  const QFontMetrics fm = l.fontMetrics();
  const int pitch = l.LinePitch();
  const int baseline = (fm.ascent() * pitch + fm.height() / 2) / fm.height();
  int y = 0;
  for (const QString& line : l.Lines()) {
    const int x = l.RightAligned() ? l.width() - fm.horizontalAdvance(line) : 0;
    p.drawText(x, y + baseline, line);
    y += pitch;
  }
  return img;
}

// A caption shown again is painted from what was kept: on the screen it is what
// drawing it afresh gives, for every change of the label in between.
TEST(LabelCaption, ACaptionShownAgainLooksAsWhenItWasFirstDrawn) {
  test::GameFolder folder;
  app::TForm1 form(folder.path(), nullptr, 3u);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.TimerOf(Timer::Timer3)->stop();
  TextLabel* l = form.Label(Ctl::score_l);
  ASSERT_TRUE(l->Background().isValid());
  const auto onScreen = [&] {
    const QRect part(l->mapTo(&form, QPoint(0, 0)), l->size());
    return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(part);
  };
  const std::string a = sj("POINT:12,345点"), b = sj("POINT:12,346点");
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"the same label", [] {}},
      {"another colour", [&] { l->SetFontColour(Qt::blue); }},
      {"another background", [&] { l->SetBackground(QColor(0x20, 0x80, 0x20)); }},
      {"disabled", [&] { l->setEnabled(false); }},
      {"enabled, another font", [&] { l->setEnabled(true); l->setFont(app::UiFont(app::kPMincho, 12)); }},
      {"right-aligned", [&] { l->SetRightAligned(true); }},
      {"narrower", [&] { l->resize(l->width() - 40, l->height()); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::string* captions[] = {&a, &b, &a};
    for (size_t i = 0; i < std::size(captions); ++i) {
      l->SetCaption(*captions[i]);
      if (i == 0) step.change();
      ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen() == PaintedTheOldWay(*l); }, 2000))
          << l->Text().toStdString();
    }
  }
}

class NameEditTest : public ::testing::Test {
 protected:
  app::NameEdit edit;
};

TEST_F(NameEditTest, KeepsTenBytesOfWholeCharacters) {
  struct Case {
    const char* name;
    const char* before;
    int cursor;
    const char* typed;
    const char* after;
  };
  const Case cases[] = {
      {"one-byte letters", "", 0, "abcdefghijkl", "abcdefghij"},
      {"five full-width characters", "", 0, "あいうえおか", "あいうえお"},
      {"never half a two-byte character", "", 0, "abcあいうえ", "abcあいう"},
      {"characters the code page lacks", "", 0, "a😀b한c", "abc"},
      {"typed in the middle, the text after stays", "abcdefghi", 3, "XY", "abcXdefghi"},
      {"half-width katakana are one byte", "", 0, "ｱｲｳｴｵｶｷｸｹｺｻ", "ｱｲｳｴｵｶｷｸｹｺ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.setText(QString::fromUtf8(c.before));
    edit.setCursorPosition(c.cursor);
    edit.insert(QString::fromUtf8(c.typed));
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.after));
    EXPECT_LE(edit.EntryText().size(), 10u);
  }
}

TEST_F(NameEditTest, TypedKeysAndTheCodePageBytes) {
  edit.clear();
  QTest::keyClicks(&edit, QStringLiteral("zabel-zabel2"));
  EXPECT_EQ(edit.text(), QStringLiteral("zabel-zabe"));
  // The wave dash an input method gives is the code page's own.
  edit.setText(QString());
  edit.insert(QString::fromUtf8("〜ザベル"));
  EXPECT_EQ(edit.EntryText(), "\x81\x60" + sj("ザベル"));
  edit.SetEntryText(sj("？？？？"));
  EXPECT_EQ(edit.EntryText(), sj("？？？？"));
}

TEST(GaugeClamp, ProgressStaysWithinZeroAndTheMaximum) {
  app::Gauge g;
  g.resize(100, 10);
  struct Step {
    const char* what;
    int32_t max;       // -1: leave
    int32_t progress;  // -99: leave
    int32_t expectMax, expectProgress, bar;
  };
  const Step steps[] = {
      {"progress within", 100, 30, 100, 30, 30},
      {"progress above the maximum", -1, 150, 100, 100, 100},
      {"progress below 0", -1, -5, 100, 0, 0},
      {"a smaller maximum clamps the progress set", -1, 80, 100, 80, 80},
      {"", 40, -99, 40, 40, 100},
      {"a larger maximum leaves it", 200, -99, 200, 40, 20},
      {"a negative maximum is an empty gauge", -7, -99, 0, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.max != -1) g.SetMax(s.max);
    if (s.progress != -99) g.SetProgress(s.progress);
    EXPECT_EQ(g.Max(), s.expectMax);
    EXPECT_EQ(g.Progress(), s.expectProgress);
    EXPECT_EQ(g.BarWidth(), s.bar);
  }
}

}  // namespace
}  // namespace zabel

namespace zabel {
namespace {

// A short message box ("名前を入力してね") is wide enough for its caption in a title
// bar beside the window manager's buttons: before, it was as narrow as its text and the
// caption was cut to its first letter. A long text makes it wider still, never narrower.
TEST(MessageBoxWidth, RoomForTheCaptionHoweverShortTheText) {
  test::ModalDriver modals;
  int shortWidth = 0, longWidth = 0;
  QFont font;
  modals.Then([&](QMessageBox* b) { shortWidth = b->width(), font = b->font(); b->accept(); });
  modals.Then([&](QMessageBox* b) { longWidth = b->width(); b->accept(); });
  app::ShowMessageBox(nullptr, sj("名前を入力してね"));
  app::ShowMessageBox(nullptr, sj("このフォルダのゲームはもう起動しています。同じ記録を二つのゲームで同時に使うと"));
  ASSERT_EQ(modals.seen().size(), 2u);
  // Independent of the box's own measure: the caption at the box's font, twice over for
  // a larger title font, and the buttons of a title bar.
  const int caption = QFontMetrics(font).horizontalAdvance(app::AppTitle());
  EXPECT_GE(shortWidth, caption + 3 * 24 + 40) << "caption " << caption;
  EXPECT_GE(longWidth, shortWidth);
}

}  // namespace
}  // namespace zabel
