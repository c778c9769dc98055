// 遊び方 (how to play) and このゲームについて (the about box). The help quotes the
// game's own numbers from game/Numbers.h, so it says what the rules do; it draws in
// the window's own fonts. Neither window holds the game: both are modeless.
#pragma once
#include <QString>
#include <QWidget>
#include <filesystem>

#include "records/GameFolders.h"

class QTextBrowser;

namespace zabel::app {

// The help as rich text: short paragraphs on the buttons, the days, experience and
// levels, death and revival, the final battle, the score, the hidden reset, the keys
// and the player's files (beside the game in `gameDir`, or where `folders` keeps them).
QString HelpHtml(const std::filesystem::path& gameDir);
QString HelpHtml(const GameFolders& folders);
// The about box's text.
QString AboutHtml();

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  HelpWindow(const std::filesystem::path& gameDir, QWidget* parent = nullptr);
  HelpWindow(const GameFolders& folders, QWidget* parent = nullptr);
  QTextBrowser* browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

// Opens the about box beside `parent` without holding the game.
void ShowAbout(QWidget* parent);

}  // namespace zabel::app
