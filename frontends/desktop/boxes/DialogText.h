// Message texts of the game as Qt strings for the boxes: code page 932 to Unicode,
// carriage returns as line breaks.
#pragma once
#include <QString>
#include <string>

namespace zabel::app {

QString BoxText(const std::string& cp932);

}  // namespace zabel::app
