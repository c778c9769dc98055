// What a screen reader sees of the game's own controls: a label reads as static text
// with its caption as name, a gauge as a progress bar with its value and range. The
// widgets announce changes themselves; this installs the interfaces (once).
#pragma once

namespace zabel::app {

void InstallAccessibility();

}  // namespace zabel::app
