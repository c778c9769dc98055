// The plain modal message box: the text, an OK button, the application title as
// caption, no icon.
#pragma once
#include <QWidget>
#include <string>

namespace zabel::app {

void ShowMessageBox(QWidget* parent, const std::string& textCp932);

}  // namespace zabel::app
