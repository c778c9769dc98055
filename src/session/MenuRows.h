// The rows of the menu around the game, with their keys: the five actions that click
// the game's buttons, the windows around the game and the settings. The desktop builds
// its menu bar and shortcuts from them, the browser its game keys and its list of keys;
// a test holds the README's table of keys against them. Each row says its menu, so that
// no item can be left without a place.
#pragma once
#include <optional>
#include <vector>

#include "game/GameWindow.h"

namespace zabel {

enum class MenuItem {
  Bouken, Magic, Tokkun, Shop, Restart, SeededStart, Daily,         // ゲーム
  Records, OpenFolder, Quit,
  Log, Zoom1, Zoom2, Zoom3, Sound, CalmTitle,                        // 表示
  Help, About,                                                       // ヘルプ
};

// The menus of the bar, in their order.
enum class BarMenu { Game, View, Help };

struct MenuEntry {
  MenuItem item;
  BarMenu menu;      // where the item stands; a setting's item stands where its row puts it
  const char* text;  // UTF-8, "&" before the mnemonic
  const char* keys;  // the shortcut in portable text: "B", "Ctrl+R", "Shift+F1"
  std::optional<Ctl> button;  // the button it clicks (the five actions)
  bool lineBefore = false;    // a separator above it
  // The settings row (its key) whose switch this item is, or whose choice `value`; the
  // menu builds it with the row and takes the text and the key from here.
  const char* setting = nullptr;
  int value = 1;
};

const std::vector<MenuEntry>& MenuEntries();

}  // namespace zabel
