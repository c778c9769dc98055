// The player's settings as rows, written once for both front ends: each setting's key
// in the settings file, its default and the values it takes. The desktop keeps them in
// dat/settings.ini under these keys; the browser keeps the ones it offers in its own
// storage and builds its choices from the same rows.
#pragma once
#include <string>
#include <vector>

namespace zabel {

enum class Setting { Zoom, Sound, ReducedFlashing, MessageSpeed };

struct SettingChoice {
  int value;
  const char* text;  // UTF-8, as the menu and the page offer it
};

struct SettingRow {
  Setting setting;
  const char* key;   // "section/name" in the settings file
  const char* text;  // UTF-8, the setting's name as the player reads it
  int byDefault;
  std::vector<SettingChoice> choices;  // the values it takes (a switch: 0 and 1)
};

const std::vector<SettingRow>& SettingRows();
const SettingRow& SettingRowOf(Setting s);
// Whether `value` is one of the setting's choices.
bool HasChoice(const SettingRow& row, int value);
// The choice's text, or "" for a value the setting does not take.
std::string ChoiceText(Setting s, int value);

// The message speed: how many times faster the reveal's steps follow each other. The
// steps and the pause after the whole text stay; kInstantSpeed leaves out the waits
// between the steps, so the whole text shows at once, then the pause.
inline constexpr int kInstantSpeed = 0;

}  // namespace zabel
