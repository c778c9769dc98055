// The error box of a file error: stop icon, the application title as caption, OK, and
// the message ended by the full stop rule of ErrorBoxText.
#pragma once
#include <QWidget>
#include <string>

namespace zabel::app {

void ShowErrorBox(QWidget* parent, const std::string& messageCp932);

}  // namespace zabel::app
