// The plain modal message box: the text, an OK button, the application title as
// caption, no icon.
#pragma once
#include <QFont>
#include <QString>
#include <QWidget>
#include <string>

class QMessageBox;

namespace zabel::app {

void ShowMessageBox(QWidget* parent, const std::string& textCp932);

// What a title bar needs beside its caption: the window manager's icon, its close,
// minimise and maximise buttons and their margins, as the common desktops draw them.
inline constexpr int kTitleBarButtonsRoom = 140;
// The width a box needs for `caption` in its title bar, `font` being the box's own.
int CaptionRoom(const QString& caption, const QFont& font);
// Makes `box` at least as wide as its caption needs.
void GiveRoomForCaption(QMessageBox& box);

}  // namespace zabel::app
