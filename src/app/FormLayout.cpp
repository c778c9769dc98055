/*
 * Builds the main form from one constexpr table whose rows give each control's kind, place, font,
 * colours, texts and starting state. BuildControls walks the rows in order, has Build make each
 * widget, and collects the pointers in an array indexed by Ctl. Stacking and tab order come last,
 * because both relate finished widgets to one another. The widgets belong to their Qt parents, so
 * the returned pointers are valid only as long as those live. Row order matters: it sets the array
 * index and the basis of the drawing order, and puts the entry box before its contents.
 */
#include "app/FormLayout.h"

#include <QBitmap>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "app/Application.h"
#include "app/Colour.h"
#include "app/EntryBox.h"
#include "app/Gauge.h"
#include "app/NameEdit.h"
#include "app/PictureImage.h"
#include "app/TextLabel.h"
#include "game/GameState.h"
#include "records/CodePage.h"

namespace zabel::app {

namespace {

using K = Kind;
// The null family is the mark that Build tests: such a row gets no setFont call, so the widget
// keeps the font it inherits. The size and style here are never read.
constexpr FontSpec kParentFont{nullptr, 0, false, false};
// Keeps a row out of the explicit tab chain built below. It does not change the widget's focus
// policy.
constexpr int kNoTab = -1;

// clang-format off
constexpr std::array<ControlRow, kControlCount> kControls = {{
//  control         kind              box    left  top  width height  font                               colour    back      looks           text (UTF-8)                   enabled shown  tab    tooltip / picture / gauge maximum
  {Ctl::moji_l,    K::Label,         false,   0, 204, 273, 101, {kPMincho, 16, false, false},       0xFFFFFF, 0x000000, kWrap,   nullptr /* intro text */,               true,  true,  kNoTab, nullptr, nullptr, 0},
  {Ctl::state_l,   K::Label,         false, 276,   0, 177, 201, {kGothic, 16, true, false},         0x00FF00, 0xA00000, kWrap,   nullptr /* teaser text */,              true,  true,  kNoTab, nullptr, nullptr, 0},
  {Ctl::cg,        K::Image,         false,   0,   0, 273, 200, kParentFont,                        kNoColour, kNoColour, 0,     "cg",                                   true,  true,  kNoTab, nullptr, nullptr, 0},
  {Ctl::stage_l,   K::Label,         false,   0, 184, 273,  17, {kPGothic, 13, true, false},        0xFF00FF, kClear,   kRight,  "",                                     true,  true,  kNoTab, nullptr, nullptr, 0},
  {Ctl::score_l,   K::Label,         false,   0, 308, 273,  16, {kPGothic, 16, true, false},        0xFF0000, 0xDAB4B4, 0,       kScoreStartCaption,                     true,  true,  kNoTab, nullptr, nullptr, 0},
  {Ctl::hi_l,      K::Label,         false,   0, 336, 453,  12, {kPGothic, 12, true, false},        0x800000, 0xC08080, 0,       "whrer is here ? Why am I here ? GO! GO! still destroy my body !!!!!!!!!!!!!!!",
                                                                                                                                                                             true,  true,  kNoTab, nullptr, nullptr, 0},
  {Ctl::score_ll,  K::Gauge,         false,   0, 324, 273,   9, kParentFont,                        0xFF0000, 0xF2A400, 0,       "SCORE",                                true,  true,  kNoTab, nullptr, nullptr, 9999},
  {Ctl::time_l,    K::Label,         false,   0, 172, 273,  17, {kPGothic, 13, true, false},        0xFF00FF, kClear,   kRight,  "",                                     true,  true,  kNoTab, nullptr, nullptr, 0},
  {Ctl::hp_l,      K::Gauge,         false, 368,  34,  85,  11, kParentFont,                        0x8000FF, 0xFF8080, 0,       "HP",                                   true,  true,  kNoTab, nullptr, nullptr, 100},
  {Ctl::mp_l,      K::Gauge,         false, 368,  50,  85,  11, kParentFont,                        0xFF0080, 0xFF8080, 0,       "MP",                                   true,  true,  kNoTab, nullptr, nullptr, 100},
  {Ctl::bak,       K::Image,         false, 464,  68,  25,  25, kParentFont,                        kNoColour, kNoColour, 0,     nullptr,                                true,  false, kNoTab, nullptr, nullptr, 0},
  {Ctl::bouken_b,  K::PictureButton, false, 276, 204, 177,  33, {kPGothic, 13, true, false},        kNoColour, kNoColour, 0,     "冒険！！！",                           false, true,  1,      "このボタン１つで世界の謎を全て解き明かせ!!", "bouken", 0},
  {Ctl::re,        K::Button,        false, 276, 308, 177,  25, {kPGothic, 13, true, true},         kNoColour, kNoColour, 0,     "ＲｅＳＴＡＲＴ !!!",                   true,  true,  2,      nullptr, nullptr, 0},
  {Ctl::magic_b,   K::PictureButton, false, 276, 240, 177,  33, {kPGothic, 13, true, false},        kNoColour, kNoColour, 0,     "魔法で回復！！！",                     false, true,  3,      "MPを２消費してHPを１回復する。", "magic", 0},
  {Ctl::entry_box, K::GroupBox,      false,   0,   0, 273, 201, {kPGothic, 13, true, true},         0x00FFFF, 0x000000, 0,       "NEW RECORD !!!!!",                     true,  false, 4,      nullptr, nullptr, 0},
  {Ctl::tokkun_b,  K::PictureButton, false, 276, 276, 177,  29, {kPGothic, 13, true, false},        kNoColour, kNoColour, 0,     "修行(-20G)",                           false, false, 5,      "修行は1回２０Ｇ必要。１回行えばこのボタンは消える。", "tokkun", 0},
  {Ctl::shop_b,    K::PictureButton, false, 276, 276, 177,  29, {kPGothic, 13, true, false},        kNoColour, kNoColour, 0,     "★ショッピング",                       false, true,  6,      "買い物をするとお金は0になる。高い所持金の状態で買うほど、いい品物が入手可能だ。", "shop", 0},
  {Ctl::BitBtn1,   K::Button,        false,  68, 364,  85,  29, kParentFont,                        kNoColour, kNoColour, 0,     "BitBtn1",                              true,  true,  7,      nullptr, nullptr, 0},
  {Ctl::Label10,   K::Label,         true,   20,  32, 161,  19, {kPGothic, 19, true, true},         0xFF00FF, kClear,   0,       "新記録達成！！！",                     true,  true,  kNoTab, nullptr, nullptr, 0},
  {Ctl::Label12,   K::Label,         true,   20,  52, 222,  19, {kPGothic, 19, true, true},         0xFF00FF, kClear,   0,       "ENTRY YOUR NAME！！",                  true,  true,  kNoTab, nullptr, nullptr, 0},
  {Ctl::entry_l,   K::Edit,          true,   48,  92, 177,  27, {kPMincho, 21, true, true},         0x000000, kNoColour, 0,      "？？？？",                             true,  true,  0,      nullptr, nullptr, 0},
  {Ctl::Label1,    K::Label,         true,    4, 128, 265,  29, {kPGothic, 11, true, true},         0xFF00FF, kClear,   kWrap,   "PRESENTED BY ザベル工房 ★ TEAM ZABEL",  true,  true,  kNoTab, nullptr, nullptr, 0},
  {Ctl::Button3,   K::Button,        true,  168, 144, 101,  25, kParentFont,                        kNoColour, kNoColour, 0,     "ＴＩＰＳ",                             true,  true,  2,      nullptr, nullptr, 0},
  {Ctl::Button2,   K::Button,        true,  168, 172, 101,  25, kParentFont,                        kNoColour, kNoColour, 0,     "OK !!!",                               true,  true,  1,      nullptr, nullptr, 0},
  {Ctl::Label13,   K::Label,         true,    4, 176, 129,  29, {kPGothic, 11, true, true},         0xFF00FF, kClear,   kWrap,   "インターネットランキングにチャレンジしよう!!", true, true, kNoTab, nullptr, nullptr, 0},
}};
// clang-format on

constexpr bool IndexedByCtl() {
  // Checks that row i describes the control whose enum value is i. Lookups index arrays by Ctl
  // directly, so a row moved or inserted out of order would hand back another control's data; here
  // it stops the build instead.
  for (size_t i = 0; i < kControls.size(); ++i)
    if (static_cast<size_t>(kControls[i].ctl) != i) return false;
  return true;
}
static_assert(IndexedByCtl(), "the rows of the layout follow the order of Ctl");

// A 24 x 24 button picture from the resources; its bottom-left colour is see-through,
// the way bitmap buttons have always treated their glyphs.
QIcon ButtonPicture(const char* name) {
  // The table holds just the base name: "bouken" becomes :/icons/bouken.bmp. A picture that is
  // absent or unreadable gives an empty icon, and the button then shows its text alone.
  const QString path = QStringLiteral(":/icons/%1.bmp").arg(QLatin1String(name));
  if (!QFile::exists(path)) return QIcon();
  QImage img(path);
  if (img.isNull()) return QIcon();
  QPixmap pm = QPixmap::fromImage(img);
  // The key colour is read from the first pixel of the last row and compared exactly. A pixel of
  // that same colour inside the drawing is therefore see-through too, while a slightly different
  // shade stays visible.
  pm.setMask(QBitmap::fromImage(img.createMaskFromColor(img.pixel(0, img.height() - 1), Qt::MaskInColor)));
  return QIcon(pm);
}

// kClear turns into an invalid QColor, which stands for no colour at all. kNoColour has no branch
// here: the rows that hold it are of kinds, or hold it in a column, that Build does not pass to
// this function. Code that starts using such a column must handle it first.
QColor ColourOf(int64_t c) { return c == kClear ? QColor() : ToQColor(static_cast<uint32_t>(c)); }

// Picks the kinds that BuildControls raises above labels, images and gauges. Raising works among
// siblings only, so a control in the entry box moves within the box, while the box itself rises
// over the picture at the same corner.
bool Windowed(Kind k) { return k == Kind::Button || k == Kind::PictureButton || k == Kind::GroupBox || k == Kind::Edit; }

// Makes the widget for one row: the switch does what is special to the kind, and the lines after
// it apply name, geometry, font and state to all kinds alike. A new kind needs a case here, or w
// stays null and those lines dereference it.
QWidget* Build(const ControlRow& r, QWidget* parent) {
  const QString text = r.text ? QString::fromUtf8(r.text) : QString();
  QWidget* w = nullptr;
  switch (r.kind) {
    case Kind::Label: {
      auto* l = new TextLabel(parent);
      l->SetFontColour(ColourOf(r.colour));
      l->SetBackground(ColourOf(r.back));
      l->SetWordWrap(r.looks & kWrap);
      l->SetRightAligned(r.looks & kRight);
      // These two rows have a null text in the table, so their captions must be chosen before the
      // general branch, which passes the row's text on for conversion.
      if (r.ctl == Ctl::moji_l) l->SetCaption(IntroText());
      else if (r.ctl == Ctl::state_l) l->SetCaption(TeaserText());
      else l->SetCaption(sj(r.text));
      w = l;
      break;
    }
    case Kind::Image: {
      auto* p = new PictureImage(parent);
      // The bak row has no text and so gets no accessible name; cg is announced by its text.
      if (r.text) p->setAccessibleName(text);
      w = p;
      break;
    }
    case Kind::Gauge: {
      auto* g = new Gauge(parent);
      g->setAccessibleName(text);
      g->SetColours(ColourOf(r.colour), ColourOf(r.back));
      // The maximum differs by row while the start does not: the HP gauge begins at 30 of 100, the
      // SCORE gauge at 30 of 9999.
      g->SetMax(r.max);
      g->SetProgress(30);  // every gauge starts at 30
      w = g;
      break;
    }
    case Kind::Button:
    case Kind::PictureButton: {
      auto* b = new QPushButton(text, parent);
      // In a QDialog a push button turns auto-default by itself and may then answer the Enter key.
      // Switching it off keeps that from happening whatever window holds the form.
      b->setAutoDefault(false);
      if (r.tip) b->setToolTip(QString::fromUtf8(r.tip));
      if (r.picture) {
        b->setIcon(ButtonPicture(r.picture));
        b->setIconSize(QSize(24, 24));
      }
      w = b;
      break;
    }
    case Kind::GroupBox: {
      auto* box = new EntryBox(parent);
      box->setTitle(text);
      box->SetCaptionColour(ColourOf(r.colour));  // its back is black: the box paints it
      w = box;
      break;
    }
    case Kind::Edit: {
      auto* e = new NameEdit(parent);
      // palette() gives read-only access, so a copy is changed and set back. Only the text colour
      // differs; the other roles keep their inherited values.
      QPalette pal = e->palette();
      pal.setColor(QPalette::Text, ColourOf(r.colour));
      e->setPalette(pal);
      e->SetEntryText(sj(r.text));
      w = e;
      break;
    }
  }
  w->setObjectName(QString::fromLatin1(CtlName(r.ctl)));
  // Positions are relative to the parent, so a boxed row counts from the box's corner. The box
  // sits at 0, 0, which makes both systems agree for now: entry_l at 48, 92 is there in the area
  // too. Moving the box moves its contents with it.
  w->setGeometry(r.left, r.top, r.width, r.height);
  if (r.font.family) w->setFont(UiFont(r.font.family, r.font.px, r.font.bold, r.font.italic));
  if (!r.enabled) w->setEnabled(false);
  // An explicit hide outlasts the showing of the parent, so the control stays away until code
  // shows it. Rows inside the hidden entry box can be marked as shown, since they appear together
  // with the box.
  if (!r.shown) w->hide();
  return w;
}

}  // namespace

const std::array<ControlRow, kControlCount>& FormControls() { return kControls; }

std::array<QWidget*, kControlCount> BuildControls(QWidget* area) {
  std::array<QWidget*, kControlCount> built{};
  // Returns a reference to the slot, so the same helper stores a widget and reads it back.
  auto at = [&](Ctl c) -> QWidget*& { return built[static_cast<size_t>(c)]; };
  // A boxed row takes its parent from the slot of entry_box, which must already be filled. If the
  // box came later in the table, the slot would still be null and the boxed widget would become a
  // window of its own.
  for (const ControlRow& r : kControls) at(r.ctl) = Build(r, r.inBox ? at(Ctl::entry_box) : area);

  // Labels, images and gauges are drawn in their order; the windowed controls lie
  // above them all, in theirs.
  for (const ControlRow& r : kControls)
    if (Windowed(r.kind)) at(r.ctl)->raise();
  // Both buttons fill the same 177 by 29 rectangle at 276, 276. The raise loop leaves shop_b on
  // top because its row comes later, so without this line a shown training button would be hidden
  // behind it.
  at(Ctl::shop_b)->stackUnder(at(Ctl::tokkun_b));  // the training button covers the shop button

  // The edit is read by the prompt above it.
  at(Ctl::entry_l)->setAccessibleName(QString::fromUtf8(RowOf(Ctl::Label12).text));

  // Tab order: the window's tab stops by their numbers, the box's own inside it.
  auto stops = [&](bool inBox) {
    std::vector<const ControlRow*> rows;
    for (const ControlRow& r : kControls)
      if (r.tab != kNoTab && r.inBox == inBox) rows.push_back(&r);
    // The sort is stable, so rows with equal tab numbers would keep their table order.
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->tab < b->tab; });
    return rows;
  };
  std::vector<QWidget*> order;
  for (const ControlRow* r : stops(false)) {
    // The box is a place in the chain, not a stop: its number 4 is replaced by its own stops,
    // which count from 0 again. The result is bouken_b, re, magic_b, then entry_l, Button2,
    // Button3, then tokkun_b, shop_b, BitBtn1.
    if (r->kind != Kind::GroupBox) {
      order.push_back(at(r->ctl));
      continue;
    }
    for (const ControlRow* inner : stops(true)) order.push_back(at(inner->ctl));
  }
  // Each call links one neighbouring pair, so nine stops need eight calls, made from front to
  // back. Writing the test as i + 1 avoids the wrap-around that size() - 1 would have on an empty
  // list.
  for (size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
  return built;
}

}  // namespace zabel::app
