// The player's settings as rows, written once for both front ends: each setting's key
// in the settings text, its kind (a switch or a choice of values), the values it takes,
// its default, where the desktop's menu puts it and its caption. Both front ends build
// their controls by looping over the rows, with one hook per kind, and keep the values
// in the same INI text (session/SettingsIni.h): the desktop in dat/settings.ini, the
// browser under one key of its storage. A new option is a row here.
#pragma once
#include <string>
#include <vector>

namespace zabel {

// The settings that code reads by name. A row that only its controls and the settings
// text use needs no name of its own: Setting::None.
enum class Setting { None, Zoom, PageZoom, Sound, ReducedFlashing, MessageSpeed };

enum class SettingKind {
  Switch,  // off (0) or on (1); kept as "false" or "true"
  Choice,  // one of the row's values; kept as the value's number
};

// Where the desktop's 表示 menu puts a row: the settings that apply at the next start
// first, then, after a line, the ones that apply at once.
enum class SettingMenu { NextStart, AtOnce };

// The front ends that offer a row. The desktop's zoom (whole numbers, at the next start)
// and the page's (a fit to the browser's window, at once) are two rows of one key.
inline constexpr unsigned kDesktop = 1, kPage = 2, kBothFronts = kDesktop | kPage;

struct SettingChoice {
  int value;
  const char* text;  // UTF-8, as the menu and the page offer it
};

struct SettingRow {
  Setting setting;
  const char* key;   // "section/name" in the settings text
  SettingKind kind;
  const char* text;  // UTF-8, the setting's name as the player reads it
  int byDefault;
  std::vector<SettingChoice> choices;  // the values it takes (a switch: 0 and 1)
  SettingMenu menu = SettingMenu::AtOnce;
  unsigned fronts = kBothFronts;
  // The desktop menu's text with its mnemonic ("&" before it); none: the caption. A
  // switch or a choice the menu rows name (session/MenuRows.h) takes their text and key.
  const char* menuText = nullptr;
  // The page's id of its control; none: one made of the key.
  const char* pageId = nullptr;
  // A switch the page shows as a button that is pressed while the switch is off (the
  // page's mute button), with this word before the value's text; none: a check box.
  const char* pageButton = nullptr;
};

const std::vector<SettingRow>& SettingRows();
// The rows one front end offers (kDesktop or kPage), in the rows' order.
std::vector<const SettingRow*> SettingRowsOf(unsigned front);
// The named setting's row (one of the front's rows, for a name two rows share).
const SettingRow& SettingRowOf(Setting s, unsigned front = kDesktop);
// Whether `value` is one of the row's choices.
bool HasChoice(const SettingRow& row, int value);
// The choice's text, or "" for a value the setting does not take.
std::string ChoiceText(Setting s, int value);
// The page's id of the row's control.
std::string PageId(const SettingRow& row);

// The message speed: how many times faster the reveal's steps follow each other. The
// steps and the pause after the whole text stay; kInstantSpeed leaves out the waits
// between the steps, so the whole text shows at once, then the pause.
inline constexpr int kInstantSpeed = 0;
// The page's zoom that fits the window to the browser's (自動).
inline constexpr int kFitZoom = 0;

}  // namespace zabel
