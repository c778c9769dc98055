// The desktop's game area, built from the form's control table (session/FormControls.h):
// every widget is derived from its row.
#pragma once
#include <array>

#include "game/FormTexts.h"
#include "game/GameWindow.h"
#include "session/FormControls.h"

class QWidget;

namespace zabel::app {

using zabel::ControlRow;
using zabel::FontSpec;
using zabel::FormControls;
using zabel::kClear;
using zabel::kControlCount;
using zabel::kGameAreaHeight;
using zabel::kGameAreaWidth;
using zabel::kNoColour;
using zabel::kNoTab;
using zabel::kRight;
using zabel::kWrap;
using zabel::Kind;
using zabel::RowOf;

// Builds every control of the table in `area`: labels, images and gauges in their
// listed order, each over the ones before; buttons, the box and the edit above all
// of them, the training button over the shop button; the tab order of the rows. The
// controls are returned indexed by Ctl.
std::array<QWidget*, kControlCount> BuildControls(QWidget* area);

using zabel::IntroText;   // the start texts of moji_l and state_l
using zabel::TeaserText;

}  // namespace zabel::app
