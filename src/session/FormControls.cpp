/*
 * Holds the layout of the form as a compile-time table and works out from it whether a control can
 * be hit at its centre. Lookups index the table by Ctl, so a compile-time check ties the order of
 * the rows to the enum. Uncovered turns rows into rectangles in game-area coordinates and compares
 * stacking numbers, which follow the same row order except where kStackedUnder or the new-record
 * box says otherwise. Nothing here changes at run time: which controls are visible comes in
 * through the caller's predicate.
 */
#include "session/FormControls.h"

#include "game/GameState.h"

namespace zabel {

namespace {

using K = Kind;
// The null family is what marks the parent's font, so the 0 px and the two false flags are
// placeholders and not a size or a style to apply.
constexpr FontSpec kParentFont{nullptr, 0, false, false};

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
  // A row that is moved or repeated fails here. So does one left out: the array then ends in a
  // value-initialised row, whose ctl is 0 where 24 is due.
  for (size_t i = 0; i < kControls.size(); ++i)
    if (static_cast<size_t>(kControls[i].ctl) != i) return false;
  return true;
}
// Without this a misplaced row would still compile, and RowOf would return another control's
// geometry and texts. StackPlace depends on it too, since it takes the enum value as the position
// in the table.
static_assert(IndexedByCtl(), "the rows of the layout follow the order of Ctl");

// A control's place in the game area: a control of the new-record box lies at the
// box's place plus its own.
struct Place {
  // Pixels, with the origin at the top left corner of the game area.
  int left, top, width, height;
  // The right and bottom edges are exclusive: a control at left 276 with width 177 holds x from
  // 276 to 452. Controls that merely touch therefore never share a pixel.
  bool Holds(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};
Place PlaceOf(Ctl c) {
  const ControlRow& r = kControls[static_cast<size_t>(c)];
  Place p{r.left, r.top, r.width, r.height};
  // Only one level of nesting is resolved, so entry_box itself must not be marked inBox. The box
  // stands at 0, 0, which makes both sums neutral, but they keep its controls in place if the box
  // is moved.
  if (r.inBox) {
    p.left += RowOf(Ctl::entry_box).left;
    p.top += RowOf(Ctl::entry_box).top;
  }
  return p;
}

// Where a control that is a window of its own stands in the stack of the game area's
// windows, the lowest first: in the order of the table, but a control stacked under
// another right under it (kStackedUnder), and the controls of the new-record box over
// the box.
double StackPlace(Ctl c) {
  const ControlRow& r = kControls[static_cast<size_t>(c)];
  // The fraction stays below 1, so these controls rise above the box and yet stay under the next
  // whole place. With the box at 14 and 25 controls, Label10 (18) gets 14 + 19/26, about 14.73,
  // and Label13 (24) gets 14 + 25/26, about 14.96. The call for the box ends the recursion only
  // because the box is not inBox.
  if (r.inBox) return StackPlace(Ctl::entry_box) + (static_cast<double>(c) + 1) / (kControlCount + 1);
  // Half a step puts the lower control right under its partner without meeting another whole
  // place: shop_b is 16 in the table but gets 15 - 0.5 = 14.5, below tokkun_b at 15. The pairs
  // must not form a circle, or this recursion would not end.
  for (const StackedUnder& s : kStackedUnder)
    if (c == s.under) return StackPlace(s.over) - 0.5;
  return static_cast<double>(c);
}

}  // namespace

// The table is a constant with static storage, so references and pointers to its rows stay valid
// for the whole run.
const std::array<ControlRow, kControlCount>& FormControls() { return kControls; }

bool Uncovered(Ctl c, const std::function<bool(Ctl)>& shown) {
  // The centre as the toolkit takes it: the middle pixel, the upper left one of four.
  const Place p = PlaceOf(c);
  // Subtracting 1 before halving picks the left or upper pixel of a middle pair: a width of 222
  // gives offset 110, an odd width of 177 gives the exact middle, 88.
  const int x = p.left + (p.width - 1) / 2, y = p.top + (p.height - 1) / 2;
  // BitBtn1 fails here: its centre is x = 68 + 42 = 110, y = 364 + 14 = 378, below the height of
  // 349. Only the centre counts, so a control that is partly cut off by the edge can still pass.
  if (!Place{0, 0, kGameAreaWidth, kGameAreaHeight}.Holds(x, y)) return false;
  // Labels, images and gauges are drawn under every window: only a window covers one.
  for (const ControlRow& r : kControls) {
    // The control itself is skipped, so its own visibility is not looked at and a hidden control
    // can still come out as uncovered. The predicate must answer false for a control whose box is
    // hidden, or that control would go on covering what lies beneath.
    if (r.ctl == c || !Windowed(r.kind) || !shown(r.ctl)) continue;
    // Both conditions are needed, since a higher control elsewhere hides nothing. The centre of
    // shop_b is (364, 290), which tokkun_b holds too; with 15 above 14.5 the shop button is
    // covered while the training button is shown. Asked the other way round, the training button
    // stays uncovered.
    if (StackPlace(r.ctl) > StackPlace(c) && PlaceOf(r.ctl).Holds(x, y)) return false;
  }
  return true;
}

}  // namespace zabel
