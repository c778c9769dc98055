// The main window as it opens: the caption and size, every control at its place with
// its start text, colours, fonts and state, the tab order, and what a screen reader
// reads of the game's own controls.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QFontInfo>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>

#include "AppTestSupport.h"
#include "desktop/base/Colour.h"
#include "desktop/boxes/EntryBox.h"
#include "desktop/form/Gauge.h"
#include "desktop/form/NameEdit.h"
#include "desktop/form/PictureImage.h"
#include "desktop/form/TextLabel.h"
#include "desktop/form/Unit1.h"
#include "records/CodePage.h"

namespace zabel {
namespace {

using app::TForm1;
using test::GameFolder;
using test::ModalDriver;

// What a control shows as its caption, in code page 932: a label's caption, a
// button's text, the box's title, the edit's text.
std::string CaptionOf(TForm1& form, Ctl c) {
  if (app::TextLabel* l = form.Label(c)) return l->Caption();
  if (c == Ctl::entry_l) return form.Edit()->EntryText();
  QString text;
  if (QPushButton* b = form.Button(c)) text = b->text();
  if (c == Ctl::entry_box) text = static_cast<app::EntryBox*>(form.Control(c))->title();
  return sj(text.toStdString());
}

class WindowTest : public ::testing::Test {
 protected:
  GameFolder folder;
  ModalDriver modals;
  TForm1 form{folder.path(), nullptr, 1u};
};

TEST_F(WindowTest, CaptionSizeAndTitleBar) {
  EXPECT_TRUE(modals.seen().empty()) << "start-up showed a box: " << modals.seen()[0].text.toStdString();
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("ザベルザベルミルト２ !!　ver1.0"));
  // Every control lies in the game area of 454 x 349 right below the menu bar; the
  // window is exactly the menu bar and the game area, and keeps that size.
  ASSERT_NE(form.MenuBar(), nullptr);
  const int bar = form.MenuBar()->height();
  EXPECT_GT(bar, 0);
  EXPECT_EQ(form.MenuBar()->geometry(), QRect(0, 0, 454, bar));
  EXPECT_EQ(form.GameArea()->geometry(), QRect(0, bar, 454, 349));
  EXPECT_EQ(form.GameArea()->parentWidget(), &form);
  EXPECT_EQ(form.size(), QSize(454, bar + 349));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.minimumSize(), form.size());
  const Qt::WindowFlags f = form.windowFlags();
  EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Nothing may append the application name to the caption.
  EXPECT_EQ(form.windowHandle()->title(), QString::fromUtf8("ザベルザベルミルト２ !!　ver1.0"));
  // Shown, the window is still the menu bar over the game area.
  EXPECT_EQ(form.GameArea()->geometry(), QRect(0, form.MenuBar()->height(), 454, 349));
  EXPECT_EQ(form.size(), QSize(454, form.MenuBar()->height() + 349));
}

struct Place {
  Ctl ctl;
  QRect geometry;
  bool shown;  // not hidden
  bool enabled;
  const char* text;  // UTF-8, nullptr: not checked here
};

// Positions relative to the parent: the window, or the new-record box for its own.
TEST_F(WindowTest, EveryControlAtItsPlaceWithItsStartTextAndState) {
  const Place places[] = {
      {Ctl::moji_l, {0, 204, 273, 101}, true, true, nullptr},
      {Ctl::state_l, {276, 0, 177, 201}, true, true, nullptr},
      {Ctl::cg, {0, 0, 273, 200}, true, true, nullptr},
      {Ctl::stage_l, {0, 184, 273, 17}, true, true, ""},
      {Ctl::score_l, {0, 308, 273, 16}, true, true, "It's too Far,Don't remenber yours...."},
      {Ctl::hi_l, {0, 336, 453, 12}, true, true,
       "whrer is here ? Why am I here ? GO! GO! still destroy my body !!!!!!!!!!!!!!!"},
      {Ctl::score_ll, {0, 324, 273, 9}, true, true, nullptr},
      {Ctl::time_l, {0, 172, 273, 17}, true, true, ""},
      {Ctl::hp_l, {368, 34, 85, 11}, true, true, nullptr},
      {Ctl::mp_l, {368, 50, 85, 11}, true, true, nullptr},
      {Ctl::bak, {464, 68, 25, 25}, false, true, nullptr},
      {Ctl::bouken_b, {276, 204, 177, 33}, true, false, "冒険！！！"},
      {Ctl::re, {276, 308, 177, 25}, true, true, "ＲｅＳＴＡＲＴ !!!"},
      {Ctl::magic_b, {276, 240, 177, 33}, true, false, "魔法で回復！！！"},
      {Ctl::entry_box, {0, 0, 273, 201}, false, true, "NEW RECORD !!!!!"},
      {Ctl::tokkun_b, {276, 276, 177, 29}, false, false, "修行(-20G)"},
      {Ctl::shop_b, {276, 276, 177, 29}, true, false, "★ショッピング"},
      {Ctl::BitBtn1, {68, 364, 85, 29}, true, true, "BitBtn1"},
      {Ctl::Label10, {20, 32, 161, 19}, true, true, "新記録達成！！！"},
      {Ctl::Label12, {20, 52, 222, 19}, true, true, "ENTRY YOUR NAME！！"},
      {Ctl::entry_l, {48, 92, 177, 27}, true, true, "？？？？"},
      {Ctl::Label1, {4, 128, 265, 29}, true, true, nullptr},
      {Ctl::Button3, {168, 144, 101, 25}, true, true, "ＴＩＰＳ"},
      {Ctl::Button2, {168, 172, 101, 25}, true, true, "OK !!!"},
      {Ctl::Label13, {4, 176, 129, 29}, true, true, "インターネットランキングにチャレンジしよう!!"},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(CtlName(p.ctl));
    QWidget* w = form.Control(p.ctl);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), p.geometry);
    EXPECT_EQ(!w->isHidden(), p.shown);
    EXPECT_EQ(w->isEnabledTo(w->parentWidget()), p.enabled);
    if (p.text) {
      EXPECT_EQ(CaptionOf(form, p.ctl), sj(p.text));
    }
  }
  // The new-record box's own controls lie in the box, the others in the game area.
  for (Ctl c : {Ctl::Label10, Ctl::Label12, Ctl::entry_l, Ctl::Label1, Ctl::Button3, Ctl::Button2, Ctl::Label13})
    EXPECT_EQ(form.Control(c)->parentWidget(), form.Control(Ctl::entry_box)) << CtlName(c);
  EXPECT_EQ(form.Control(Ctl::entry_box)->parentWidget(), form.GameArea());
  // The start texts of our own wording.
  EXPECT_EQ(form.Label(Ctl::moji_l)->Caption(), app::IntroText());
  EXPECT_EQ(form.Label(Ctl::state_l)->Caption(), app::TeaserText());
  EXPECT_FALSE(form.Label(Ctl::Label1)->Caption().empty());
}

TEST_F(WindowTest, TooltipsAndButtonPictures) {
  struct Tip { Ctl ctl; const char* text; };
  const Tip tips[] = {
      {Ctl::bouken_b, "このボタン１つで世界の謎を全て解き明かせ!!"},
      {Ctl::magic_b, "MPを２消費してHPを１回復する。"},
      {Ctl::tokkun_b, "修行は1回２０Ｇ必要。１回行えばこのボタンは消える。"},
      {Ctl::shop_b, "買い物をするとお金は0になる。高い所持金の状態で買うほど、いい品物が入手可能だ。"},
  };
  for (const Tip& t : tips) {
    SCOPED_TRACE(CtlName(t.ctl));
    QPushButton* b = form.Button(t.ctl);
    EXPECT_EQ(b->toolTip(), QString::fromUtf8(t.text));
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(b->iconSize(), QSize(24, 24));
  }
  EXPECT_TRUE(form.Button(Ctl::re)->toolTip().isEmpty());
}

// The tooltips are in the table above; here the looks: colours and fonts, with the
// family that is actually drawn.
TEST_F(WindowTest, ColoursAndFonts) {
  struct Look {
    Ctl ctl;
    const char* family;  // the family that must be drawn
    int px;
    bool bold, italic;
  };
  const Look looks[] = {
      {Ctl::moji_l, "IPAPMincho", 16, false, false}, {Ctl::state_l, "IPAGothic", 16, true, false},
      {Ctl::stage_l, "IPAPGothic", 13, true, false}, {Ctl::score_l, "IPAPGothic", 16, true, false},
      {Ctl::hi_l, "IPAPGothic", 12, true, false},    {Ctl::time_l, "IPAPGothic", 13, true, false},
      {Ctl::bouken_b, "IPAPGothic", 13, true, false}, {Ctl::re, "IPAPGothic", 13, true, true},
      {Ctl::entry_box, "IPAPGothic", 13, true, true}, {Ctl::BitBtn1, "IPAPGothic", 12, false, false},
      {Ctl::Label10, "IPAPGothic", 19, true, true},  {Ctl::entry_l, "IPAPMincho", 21, true, true},
      {Ctl::Label1, "IPAPGothic", 11, true, true},   {Ctl::Button2, "IPAPGothic", 13, true, true},
      {Ctl::Label13, "IPAPGothic", 11, true, true},
  };
  for (const Look& l : looks) {
    SCOPED_TRACE(CtlName(l.ctl));
    const QFont f = form.Control(l.ctl)->font();
    EXPECT_EQ(QFontInfo(f).family(), QString::fromUtf8(l.family));
    EXPECT_EQ(f.pixelSize(), l.px);
    EXPECT_EQ(f.bold(), l.bold);
    EXPECT_EQ(f.italic(), l.italic);
  }

  using app::ToQColor;
  struct Paint { Ctl ctl; uint32_t font; int64_t back; };  // back -1: transparent
  const Paint paints[] = {
      {Ctl::moji_l, 0xFFFFFF, 0x000000}, {Ctl::state_l, 0x00FF00, 0xA00000}, {Ctl::stage_l, 0xFF00FF, -1},
      {Ctl::score_l, 0xFF0000, 0xDAB4B4}, {Ctl::hi_l, 0x800000, 0xC08080},  {Ctl::time_l, 0xFF00FF, -1},
      {Ctl::Label10, 0xFF00FF, -1},       {Ctl::Label1, 0xFF00FF, -1},      {Ctl::Label13, 0xFF00FF, -1},
  };
  for (const Paint& p : paints) {
    SCOPED_TRACE(CtlName(p.ctl));
    app::TextLabel* l = form.Label(p.ctl);
    EXPECT_EQ(l->FontColour(), ToQColor(p.font));
    if (p.back < 0)
      EXPECT_TRUE(l->Transparent());
    else
      EXPECT_EQ(l->Background(), ToQColor(static_cast<uint32_t>(p.back)));
  }
  EXPECT_TRUE(form.Label(Ctl::stage_l)->RightAligned());
  EXPECT_TRUE(form.Label(Ctl::time_l)->RightAligned());
  EXPECT_FALSE(form.Label(Ctl::moji_l)->RightAligned());
  EXPECT_TRUE(form.Label(Ctl::moji_l)->WordWrap());
  EXPECT_TRUE(form.Label(Ctl::state_l)->WordWrap());
  EXPECT_FALSE(form.Label(Ctl::score_l)->WordWrap());
  EXPECT_EQ(static_cast<app::EntryBox*>(form.Control(Ctl::entry_box))->CaptionColour(), ToQColor(0x00FFFF));

  struct Bar { Ctl ctl; uint32_t bar, back; int32_t max; };
  const Bar bars[] = {{Ctl::score_ll, 0xFF0000, 0xF2A400, 9999},
                      {Ctl::hp_l, 0x8000FF, 0xFF8080, 100},
                      {Ctl::mp_l, 0xFF0080, 0xFF8080, 100}};
  for (const Bar& b : bars) {
    SCOPED_TRACE(CtlName(b.ctl));
    app::Gauge* g = form.GaugeOf(b.ctl);
    EXPECT_EQ(g->BarColour(), ToQColor(b.bar));
    EXPECT_EQ(g->BackColour(), ToQColor(b.back));
    EXPECT_EQ(g->Max(), b.max);
    EXPECT_EQ(g->Progress(), 30);
  }
}

// Labels, images and gauges stack in their listed order; buttons, the box and the
// edit lie above them all, and the training button above the shop button.
TEST_F(WindowTest, StackingOrder) {
  const QObjectList& kids = form.GameArea()->children();
  auto at = [&](Ctl c) { return kids.indexOf(form.Control(c)); };
  const Ctl drawn[] = {Ctl::moji_l, Ctl::state_l, Ctl::cg,  Ctl::stage_l, Ctl::score_l, Ctl::hi_l,
                       Ctl::score_ll, Ctl::time_l, Ctl::hp_l, Ctl::mp_l, Ctl::bak};
  for (size_t i = 0; i + 1 < std::size(drawn); ++i)
    EXPECT_LT(at(drawn[i]), at(drawn[i + 1])) << CtlName(drawn[i]) << " under " << CtlName(drawn[i + 1]);
  for (Ctl c : {Ctl::bouken_b, Ctl::re, Ctl::magic_b, Ctl::entry_box, Ctl::tokkun_b, Ctl::shop_b, Ctl::BitBtn1})
    EXPECT_GT(at(c), at(Ctl::bak)) << CtlName(c);
  EXPECT_GT(at(Ctl::tokkun_b), at(Ctl::shop_b));
  // Inside the box, Label1 lies under the TIPS button it overlaps.
  const QObjectList& box = form.Control(Ctl::entry_box)->children();
  EXPECT_LT(box.indexOf(form.Control(Ctl::Label1)), box.indexOf(form.Control(Ctl::Button3)));
}

// At the title only re and the hidden BitBtn1 take the focus; after the restart the
// action buttons join in their tab order. Space presses BitBtn1, which nobody sees.
TEST_F(WindowTest, TabOrderReachesTheHiddenResetButtonAndSpacePressesIt) {
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(QApplication::focusWidget(), form.Control(Ctl::re));
  QTest::keyClick(&form, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form.Control(Ctl::BitBtn1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form.Control(Ctl::re));

  QTest::keyClick(form.Control(Ctl::re), Qt::Key_Space);  // the first restart
  ASSERT_TRUE(form.Control(Ctl::bouken_b)->isEnabled());
  form.Control(Ctl::bouken_b)->setFocus();
  std::vector<std::string> order;
  for (int i = 0; i < 6; ++i) {
    order.push_back(QApplication::focusWidget()->objectName().toStdString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"bouken_b", "re", "magic_b", "shop_b", "BitBtn1", "bouken_b"}));

  form.state().tmy.lv = 7;
  form.state().tmy.hiscore = 1234;
  QSignalSpy pressed(form.Button(Ctl::BitBtn1), &QPushButton::clicked);
  form.Control(Ctl::BitBtn1)->setFocus();
  QTest::keyClick(form.Control(Ctl::BitBtn1), Qt::Key_Space);
  EXPECT_EQ(pressed.count(), 1);
  EXPECT_EQ(form.state().tmy.lv, 0);  // the record reset ran
  EXPECT_EQ(form.state().tmy.hiscore, 0);
}

TEST_F(WindowTest, InsideTheNewRecordBoxTheEditComesFirst) {
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.Orders().SetVisible(Ctl::entry_box, true);
  form.Control(Ctl::magic_b)->setEnabled(true);
  form.Control(Ctl::magic_b)->setFocus();
  std::vector<std::string> order;
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order.push_back(QApplication::focusWidget()->objectName().toStdString());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"entry_l", "Button2", "Button3", "BitBtn1", "re"}));
}

// A screen reader reads each label's caption, each gauge's value and range, and
// learns of a change.
TEST_F(WindowTest, LabelsAndGaugesAreReadable) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QAccessibleInterface* label = QAccessible::queryAccessibleInterface(form.Control(Ctl::score_l));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->role(), QAccessible::StaticText);
  EXPECT_EQ(label->text(QAccessible::Name), QStringLiteral("It's too Far,Don't remenber yours...."));
  form.SetCaption(Ctl::score_l, sj("POINT:9点"));
  EXPECT_EQ(label->text(QAccessible::Name), QString::fromUtf8("POINT:9点"));
  form.Orders().SetEnabled(Ctl::score_l, false);
  EXPECT_TRUE(label->state().disabled);

  QAccessibleInterface* gauge = QAccessible::queryAccessibleInterface(form.Control(Ctl::hp_l));
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->role(), QAccessible::ProgressBar);
  EXPECT_EQ(gauge->text(QAccessible::Name), QStringLiteral("HP"));
  QAccessibleValueInterface* value = gauge->valueInterface();
  ASSERT_NE(value, nullptr);
  form.SetGaugeMax(Ctl::hp_l, 40);
  form.SetGaugeProgress(Ctl::hp_l, 12);
  EXPECT_EQ(value->currentValue().toInt(), 12);
  EXPECT_EQ(value->maximumValue().toInt(), 40);
  EXPECT_EQ(value->minimumValue().toInt(), 0);
  form.Orders().SetVisible(Ctl::hp_l, false);
  EXPECT_TRUE(gauge->state().invisible);
}

// While the training button covers the shop, the shop is out of the focus chain: Tab
// passes it by, and a Space meant for what has the focus never buys. The hidden reset
// button stays a tab stop. When training hides again, the shop is back.
TEST_F(WindowTest, TheCoveredShopIsOutOfTheFocusChain) {
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(form.Control(Ctl::re), Qt::Key_Space);  // the first restart
  form.Orders().SetTimerEnabled(Timer::Timer2, false);
  form.state().tmy.gold = 500;
  QSignalSpy bought(form.Button(Ctl::shop_b), &QPushButton::clicked);
  auto tabRound = [&] {
    form.Control(Ctl::bouken_b)->setFocus();
    std::vector<std::string> order;
    for (int i = 0; i < 6; ++i) {
      order.push_back(QApplication::focusWidget()->objectName().toStdString());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return order;
  };

  // The shop has the focus when a turn shows the training button over it.
  form.Control(Ctl::shop_b)->setFocus();
  form.Orders().SetVisible(Ctl::tokkun_b, true);
  EXPECT_NE(QApplication::focusWidget(), form.Control(Ctl::shop_b));
  EXPECT_EQ(tabRound(), (std::vector<std::string>{"bouken_b", "re", "magic_b", "tokkun_b", "BitBtn1", "bouken_b"}));
  for (int i = 0; i < 8; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), form.Control(Ctl::shop_b));
  }

  // Space where the shop had the focus presses what lies there now: training, once,
  // which hides its button; the shop is back in its place in the chain.
  form.Control(Ctl::shop_b)->setFocus();
  form.Orders().SetVisible(Ctl::tokkun_b, false);
  form.Orders().SetVisible(Ctl::tokkun_b, true);
  ASSERT_EQ(QApplication::focusWidget(), form.Control(Ctl::tokkun_b));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QTest::qWait(20);
  EXPECT_EQ(bought.count(), 0);
  EXPECT_EQ(form.state().tmy.gold, 480) << "training costs 20 G; the covered shop would have spent it all";
  ASSERT_TRUE(form.Control(Ctl::tokkun_b)->isHidden());
  EXPECT_EQ(tabRound(), (std::vector<std::string>{"bouken_b", "re", "magic_b", "shop_b", "BitBtn1", "bouken_b"}));
}

// The window opens with its whole frame centred on the screen, rounded to the nearest
// pixel: the old placement put the client area one pixel left of centre and left the
// window manager's frame out.
TEST(Centring, TheWholeFrameIsCentredRoundedToTheNearestPixel) {
  struct Row {
    QRect screen;
    QSize frame;
    QPoint at;
  };
  const Row rows[] = {
      {{0, 0, 1920, 1080}, {454, 349}, {733, 366}},    // 365.5 rounds up
      {{0, 0, 1024, 768}, {454, 349}, {285, 210}},
      {{0, 0, 1024, 768}, {460, 378}, {282, 195}},     // a frame of 3 px borders and a 26 px title
      {{0, 32, 1920, 1048}, {454, 349}, {733, 382}},   // a panel at the top
      {{1920, 0, 1023, 767}, {454, 349}, {2205, 209}}, // the second screen; odd sizes
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame.width());
    EXPECT_EQ(app::CentredFramePosition(r.screen, r.frame), r.at);
  }
}

TEST_F(WindowTest, OpensWithItsFrameCentredOnTheScreen) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::qWait(20);
  const QRect screen = form.screen()->availableGeometry();
  const QRect frame = form.frameGeometry();
  const int left = frame.left() - screen.left();
  const int right = screen.right() - frame.right();
  const int top = frame.top() - screen.top();
  const int bottom = screen.bottom() - frame.bottom();
  EXPECT_LE(std::abs(left - right), 1) << left << " left, " << right << " right";
  EXPECT_LE(std::abs(top - bottom), 1) << top << " above, " << bottom << " below";
  EXPECT_EQ(frame.topLeft(), app::CentredFramePosition(screen, frame.size()));
}

}  // namespace
}  // namespace zabel

namespace zabel {
namespace {

using test::RunChild;

// What a screen reader is told of where each control lies, in the window system's
// pixels: at ×1 the window's own, at ×2 (the toolkit's scale factor) twice as far
// from the screen's corner and twice as big, so that a reader's click lands on it.
void ExpectReaderPlaces(TForm1& form, qreal ratio) {
  for (Ctl c : {Ctl::re, Ctl::bouken_b, Ctl::moji_l, Ctl::hp_l, Ctl::cg}) {
    QWidget* w = form.Control(c);
    SCOPED_TRACE(w->objectName().toStdString());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(a->rect(), QRect(at * ratio, w->size() * ratio));
  }
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
  EXPECT_EQ(window->rect().size(), form.size() * ratio);
}

TEST_F(WindowTest, AScreenReaderIsToldWhereEachControlIs) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ExpectReaderPlaces(form, 1);
  EXPECT_EQ(RunChild(QStringLiteral("ReaderChild.*"),
                     {QStringLiteral("QT_SCALE_FACTOR=2"), QStringLiteral("ZABEL_READER_CHILD=1")}),
            0);
}

TEST(ReaderChild, PlacesAtZoomTwoAndThePressOfAButton) {
  if (!std::getenv("ZABEL_READER_CHILD")) GTEST_SKIP() << "started by WindowTest.AScreenReaderIsToldWhereEachControlIs";
  GameFolder folder;
  TForm1 form(folder.path());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_EQ(form.devicePixelRatioF(), 2.0);
  ExpectReaderPlaces(form, 2);
  // The reader's press of ＲｅＳＴＡＲＴ starts a game, as a click does.
  QAccessibleInterface* re = QAccessible::queryAccessibleInterface(form.Control(Ctl::re));
  ASSERT_NE(re->actionInterface(), nullptr);
  EXPECT_EQ(re->text(QAccessible::Name), QString::fromUtf8("ＲｅＳＴＡＲＴ !!!"));
  re->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.TimerOf(Timer::Timer2)->isActive(); }, 3000));
}

}  // namespace
}  // namespace zabel
