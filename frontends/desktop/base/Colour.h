// The toolkit's colour values (red in the low byte, blue in the high byte) as Qt colours.
#pragma once
#include <QColor>
#include <cstdint>

namespace zabel::app {

inline QColor ToQColor(uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace zabel::app
