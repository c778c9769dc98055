// The rows of the menu around the game, with their keys: the five actions that click
// the game's buttons, the windows around the game and the settings. The desktop builds
// its menu bar and shortcuts from them, the browser its game keys and its list of keys;
// a test holds the README's table of keys against them.
#pragma once
#include <optional>
#include <vector>

#include "game/GameWindow.h"

namespace zabel {

enum class MenuItem {
  Bouken, Magic, Tokkun, Shop, Restart, Records, OpenFolder, Quit,  // ゲーム
  Log, Zoom1, Zoom2, Zoom3, Sound, CalmTitle,                        // 表示
  Help, About,                                                       // ヘルプ
};

struct MenuEntry {
  MenuItem item;
  const char* text;  // UTF-8, "&" before the mnemonic
  const char* keys;  // the shortcut in portable text: "B", "Ctrl+R", "Shift+F1"
  std::optional<Ctl> button;  // the button it clicks (the five actions)
};

const std::vector<MenuEntry>& MenuEntries();

}  // namespace zabel
