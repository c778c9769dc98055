// The form's control table: every control of the game area in one row each, with its
// kind, place, font, colours, caption, tooltip, start state and tab order, in the
// order and the words of the form's own description. It names no toolkit type: the
// desktop builds its widgets from the rows, and the browser's form markup, its styles
// for the game area and its control list are generated from them when it is built.
// The table is indexed by Ctl, the rules' names of the controls.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "game/FormTexts.h"
#include "game/GameWindow.h"

namespace zabel {

// The form's fonts, by the names the form gives them.
inline constexpr const char* kPGothic = "ＭＳ Ｐゴシック";
inline constexpr const char* kPMincho = "ＭＳ Ｐ明朝";
inline constexpr const char* kGothic = "ＭＳ ゴシック";

enum class Kind { Label, Image, Gauge, Button, PictureButton, GroupBox, Edit };

// A font as the form names it. No family: the font of the control's parent (the
// window's "ＭＳ Ｐゴシック" 12 px, or the new-record box's).
struct FontSpec {
  const char* family;
  int px;
  bool bold;
  bool italic;
};

// Colour values of the toolkit (red in the low byte), or one of these.
inline constexpr int64_t kNoColour = -1;  // the control's own default
inline constexpr int64_t kClear = -2;     // a transparent label

// Looks of a label.
enum : unsigned { kWrap = 1, kRight = 2 };

inline constexpr int kNoTab = -1;

struct ControlRow {
  Ctl ctl;          // also the object name (CtlName)
  Kind kind;
  bool inBox;       // lies in entry_box; its place is then relative to the box
  int left, top, width, height;
  FontSpec font;
  int64_t colour;   // font colour; a gauge's bar; the box's caption
  int64_t back;     // background; a gauge's back
  unsigned looks;   // kWrap, kRight
  const char* text; // start caption (UTF-8); nullptr: the intro or teaser text; a gauge: its spoken name
  bool enabled;
  bool shown;
  int tab;          // place in the tab order of its parent; kNoTab: no tab stop
  const char* tip;  // tooltip (UTF-8), or nullptr
  const char* picture;  // the 24 x 24 button picture, or nullptr
  int32_t max;      // a gauge's maximum
};

inline constexpr size_t kControlCount = static_cast<size_t>(Ctl::Label13) + 1;

// The table, indexed by Ctl.
const std::array<ControlRow, kControlCount>& FormControls();
inline const ControlRow& RowOf(Ctl c) { return FormControls()[static_cast<size_t>(c)]; }

// Every gauge starts at this progress.
inline constexpr int32_t kGaugeStartProgress = 30;

// The game area's size: the client area of the form as the description has it.
inline constexpr int kGameAreaWidth = 454;
inline constexpr int kGameAreaHeight = 349;

// While the refresh runs the score label changes on every tick (its random term): a
// front end paints it at most once in this many milliseconds, the last score at once
// when the refresh stops. The page has it from the generated form script.
inline constexpr int kScorePaintIntervalMs = 100;

// What is drawn over what: labels, images and gauges in their listed order, each over
// the ones before; buttons, the box and the edit above all of them.
inline bool Windowed(Kind k) {
  return k == Kind::Button || k == Kind::PictureButton || k == Kind::GroupBox || k == Kind::Edit;
}

// The windowed controls drawn out of the table's order: the training button lies over
// the shop button, which stands right under it. The one statement of it: Uncovered
// judges by it, the desktop stacks its widgets by it and the page's styles (written
// by the generator) give the two their order.
struct StackedUnder {
  Ctl under;
  Ctl over;
};
inline constexpr StackedUnder kStackedUnder[] = {{Ctl::shop_b, Ctl::tokkun_b}};

// Whether a click can reach control `c` where it lies, given which controls are shown
// (`shown`, each with the box it lies in): its centre lies in the game area (the reset
// button lies past the bottom edge) and no control shown is drawn over it there (the
// training button lies over the shop button). Whether `c` takes a click at all is the
// session's to say: Session::Reachable asks both.
bool Uncovered(Ctl c, const std::function<bool(Ctl)>& shown);

}  // namespace zabel
