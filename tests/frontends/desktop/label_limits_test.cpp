// What the labels show at the edges of their text: a reveal step that ends inside a
// two-byte character, and captions far larger than any label (a hand-edited file).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "AppTestSupport.h"
#include "desktop/base/Application.h"
#include "desktop/form/TextLabel.h"
#include "desktop/form/Unit1.h"
#include "game/Clock.h"
#include "records/CodePage.h"

namespace zabel {
namespace {

using app::TextLabel;
using app::TForm1;

QImage Shown(QWidget* w) { return w->grab().toImage(); }

QString AccessibleName(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// At every step of a reveal: what moji_l draws, what it tells a screen reader, and
// the caption it was given.
class StepClock : public Clock {
 public:
  TForm1* form = nullptr;
  struct Step {
    std::string caption;
    QString text, spoken;
    QImage shown;
  };
  std::vector<Step> steps;
  void Sleep(int) override {
    TextLabel* l = form->Label(Ctl::moji_l);
    steps.push_back({l->Caption(), l->Text(), AccessibleName(l), Shown(l)});
  }
};

// "!!\r" is three bytes: every step of the line after it ends in the first byte of a
// two-byte character. That byte is neither drawn nor spoken; the step looks and
// reads exactly like the caption without it.
TEST(RevealEdge, AStepThatCutsATwoByteCharacterShowsItOnlyWhenWhole) {
  test::GameFolder folder;
  test::ModalDriver modals;
  StepClock clock;
  TForm1 form(folder.path(), &clock, 5u);
  clock.form = &form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const std::string text = sj("!!\rモンスターが現れた。ｱ\rメメメ");
  form.Orders().ShowText(text);

  TextLabel reference(&form);  // moji_l's twin, given the caption without the cut byte
  TextLabel* moji = form.Label(Ctl::moji_l);
  reference.setGeometry(moji->geometry());
  reference.setFont(moji->font());
  reference.SetFontColour(moji->FontColour());
  reference.SetBackground(moji->Background());
  reference.SetWordWrap(true);
  reference.hide();

  ASSERT_EQ(clock.steps.size(), (text.size() + 1) / 2 + 2);  // ⌊(L+1)/2⌋ + 1 steps, then the pause
  int cut = 0;
  for (const auto& s : clock.steps) {
    SCOPED_TRACE("a step of " + std::to_string(s.caption.size()) + " bytes");
    EXPECT_FALSE(s.text.contains(QChar(0xFFFD))) << s.text.toStdString();
    EXPECT_FALSE(s.spoken.contains(QChar(0xFFFD))) << s.spoken.toStdString();
    EXPECT_EQ(s.spoken, s.text);
    // The whole characters of the step, found by decoding the caption from its start.
    std::string whole = s.caption;
    const std::string decoded = ToUtf8(whole);
    if (!whole.empty() && decoded.size() >= 3 && decoded.substr(decoded.size() - 3) == "\xEF\xBF\xBD") {
      whole.pop_back();
      ++cut;
    }
    QString expected = QString::fromStdString(ToUtf8(whole));
    expected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    EXPECT_EQ(s.text, expected);
    reference.SetCaption(whole);
    EXPECT_EQ(s.shown, Shown(&reference)) << "the cut byte changed what is drawn";
  }
  EXPECT_GE(cut, 10) << "the text did not cut characters as this test expects";
  // "メ" ends in a byte that could lead a character: the whole text shows in full.
  EXPECT_EQ(moji->Text(), QString::fromUtf8("!!\nモンスターが現れた。ｱ\nメメメ"));
}

// A label like each of the window's: the message label (wrapping), the high-score
// line (one line) and the map name (one line, right-aligned).
struct Shape {
  const char* name;
  QRect geometry;
  const char* family;
  int px;
  bool wrap, right;
};
const Shape kShapes[] = {
    {"moji_l", QRect(0, 204, 273, 101), app::kPMincho, 16, true, false},
    {"hi_l", QRect(0, 336, 453, 12), app::kPGothic, 12, false, false},
    {"stage_l", QRect(0, 184, 273, 17), app::kPGothic, 13, false, true},
};

void Shape_(TextLabel& l, const Shape& s) {
  l.setGeometry(s.geometry);
  l.setFont(app::UiFont(s.family, s.px, true));
  l.SetBackground(Qt::black);
  l.SetFontColour(Qt::white);
  l.SetWordWrap(s.wrap);
  l.SetRightAligned(s.right);
}

std::string Repeat(const std::string& piece, size_t bytes) {
  std::string out;
  out.reserve(bytes + piece.size());
  while (out.size() < bytes) out += piece;
  return out;
}

// A caption of 64 MB is kept as given, and the label lays out and draws only what
// fits: the same lines, pixels and spoken text as a caption of the part that shows.
TEST(HugeCaption, ALabelShowsWhatFitsOfACaptionOfAnySize) {
  constexpr size_t kHuge = 64u << 20;
  const std::string words = sj("ザベルの名はとこしえに ");
  // Each text, made at a given size: 64 MB, and short (but longer than a label).
  struct Case {
    const char* what;
    std::function<std::string(size_t)> make;
  };
  const std::string head = sj("ＨＩ－ＳＣＯＲＥ：１２３万 ");
  const Case cases[] = {
      {"words", [&](size_t n) { return Repeat(words, n); }},
      {"a word without a break", [&](size_t n) { return head + std::string(n, 'W'); }},
      {"blanks, then a word", [&](size_t n) { return head + std::string(n, ' ') + "x"; }},
      {"line breaks", [](size_t n) { return Repeat(sj("あ\r"), n); }},
      {"two-byte characters only", [](size_t n) { return Repeat(sj("＠メ"), n); }},
  };
  for (const Shape& shape : kShapes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(shape.name) + ": " + c.what);
      TextLabel huge, small;
      Shape_(huge, shape);
      Shape_(small, shape);
      // Right-aligned, the end of a line shows, placed by its own width: a line too long
      // to lay out whole is compared with one of 8 KB, placed the same way.
      const std::string tail = shape.right ? sj("のほこら") : std::string();
      const std::string hugeText = c.make(kHuge) + tail;
      huge.SetCaption(hugeText);
      small.SetCaption(c.make(shape.right ? 8192 : 2000) + tail);
      EXPECT_EQ(huge.Caption(), hugeText) << "the caption is kept as given";
      const QStringList lines = huge.Lines(), expected = small.Lines();
      ASSERT_FALSE(lines.isEmpty());
      EXPECT_LE((lines.size() - 1) * huge.LinePitch(), huge.height()) << "lines below the label were laid out";
      EXPECT_EQ(Shown(&huge), Shown(&small));
      EXPECT_LT(huge.Text().size(), 10000) << "the whole caption is spoken";
      if (shape.wrap || shape.right) {
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(huge.Text(), small.Text());
      } else {
        // A line too long for the label is laid out only in part, far past its edge.
        ASSERT_EQ(lines.size(), expected.size());
        for (int i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].startsWith(expected[i].left(200))) << i;
      }
    }
  }
}

// The whole window with a name of 64 MB in my.dat and a map name of 64 MB in
// name.dat: it opens, starts a game, shows both, and keeps the name as read.
TEST(HugeCaption, TheWindowPlaysWithAHugeNameAndMapName) {
  test::GameFolder folder;
  test::ModalDriver modals;
  const std::string name = Repeat(sj("名無し"), 64u << 20);
  {
    std::ifstream in(folder.dat("my.dat"), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string rest = all.str();
    rest = rest.substr(rest.find('\n') + 1);
    std::ofstream out(folder.dat("my.dat"), std::ios::binary | std::ios::trunc);
    out << name << "\r\n" << rest;
  }
  {
    std::ifstream in(folder.dat("name.dat"), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::ofstream out(folder.dat("name.dat"), std::ios::binary | std::ios::trunc);
    out << Repeat(sj("ほこら"), 64u << 20) << "\r\n" << all.str();
  }
  TForm1 form(folder.path(), nullptr, 9u);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_EQ(form.state().tmy.name, name);
  QTest::mouseClick(form.Button(Ctl::re), Qt::LeftButton);
  QTest::qWait(50);
  form.repaint();
  const QStringList hi = form.Label(Ctl::hi_l)->Lines();
  ASSERT_EQ(hi.size(), 1);
  EXPECT_TRUE(hi[0].contains(QString::fromUtf8("名無し名無し"))) << hi[0].left(80).toStdString();
  const QStringList stage = form.Label(Ctl::stage_l)->Lines();
  ASSERT_EQ(stage.size(), 1);
  EXPECT_TRUE(stage[0].contains(QString::fromUtf8("ほこらほこら")));
  EXPECT_EQ(form.state().tmy.name, name) << "the name is kept as read";
}

}  // namespace
}  // namespace zabel
