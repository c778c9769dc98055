#include "session/SettingsRows.h"

#include <algorithm>

namespace zabel {

const std::vector<SettingRow>& SettingRows() {
  static const std::vector<SettingRow> rows = {
      {Setting::Zoom, "display/zoom", "拡大", 1, {{1, "×1"}, {2, "×2"}, {3, "×3"}}},
      {Setting::Sound, "sound/enabled", "音を鳴らす", 1, {{0, "切"}, {1, "入"}}},
      {Setting::ReducedFlashing, "display/reducedFlashing", "タイトルの点滅を抑える", 0, {{0, "切"}, {1, "入"}}},
      {Setting::MessageSpeed, "display/messageSpeed", "メッセージの速さ", 1,
       {{1, "×1"}, {2, "×2"}, {4, "×4"}, {kInstantSpeed, "一瞬"}}},
  };
  return rows;
}

const SettingRow& SettingRowOf(Setting s) {
  const auto& rows = SettingRows();
  return *std::find_if(rows.begin(), rows.end(), [s](const SettingRow& r) { return r.setting == s; });
}

bool HasChoice(const SettingRow& row, int value) {
  return std::any_of(row.choices.begin(), row.choices.end(), [value](const SettingChoice& c) { return c.value == value; });
}

std::string ChoiceText(Setting s, int value) {
  for (const SettingChoice& c : SettingRowOf(s).choices)
    if (c.value == value) return c.text;
  return "";
}

}  // namespace zabel
