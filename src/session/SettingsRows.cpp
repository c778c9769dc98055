/*
 * Holds the one table of settings and the searches over it. SettingRowsOf and SettingRowOf pick
 * rows by the bits of the front and hand out pointers and references into the table, while
 * HasChoice and ChoiceText look through a row's choices. Values are stored under a row's key, so a
 * changed key no longer finds those already kept.
 */
#include "session/SettingsRows.h"

#include <algorithm>

namespace zabel {

const std::vector<SettingRow>& SettingRows() {
  using enum SettingKind;
  // Built on the first call and constant from then on, so pointers to its rows stay valid.
  static const std::vector<SettingRow> rows = {
      {Setting::Zoom, "display/zoom", Choice, "拡大", 1, {{1, "×1"}, {2, "×2"}, {3, "×3"}}, SettingMenu::NextStart,
       kDesktop, "拡大 — 次回起動から(&Z)"},
      {Setting::PageZoom, "display/zoom", Choice, "拡大", kFitZoom,
       {{kFitZoom, "自動"}, {1, "×1"}, {2, "×2"}, {3, "×3"}, {4, "×4"}}, SettingMenu::AtOnce, kPage, nullptr, "zoom"},
      {Setting::MessageSpeed, "display/messageSpeed", Choice, "メッセージの速さ", 1,
       {{1, "×1"}, {2, "×2"}, {4, "×4"}, {kInstantSpeed, "一瞬"}}, SettingMenu::AtOnce, kBothFronts,
       "メッセージの速さ(&P)", "speed"},
      {Setting::Sound, "sound/enabled", Switch, "音を鳴らす", 1, {{0, "切"}, {1, "入"}}, SettingMenu::AtOnce,
       kBothFronts, nullptr, "mute", "音"},
      {Setting::ReducedFlashing, "display/reducedFlashing", Switch, "タイトルの点滅を抑える", 0, {{0, "切"}, {1, "入"}},
       SettingMenu::AtOnce, kBothFronts, nullptr, "calm"},
  };
  return rows;
}

std::vector<const SettingRow*> SettingRowsOf(unsigned front) {
  std::vector<const SettingRow*> out;
  for (const SettingRow& r : SettingRows())
    if (r.fronts & front) out.push_back(&r);
  return out;
}

const SettingRow& SettingRowOf(Setting s, unsigned front) {
  const auto& rows = SettingRows();
  auto it = std::find_if(rows.begin(), rows.end(), [s, front](const SettingRow& r) { return r.setting == s && (r.fronts & front); });
  // Another front's row will do when the asked front has none: PageZoom with the default kDesktop
  // finds the page's row. Some row must carry the name, as the result is dereferenced.
  if (it == rows.end()) it = std::find_if(rows.begin(), rows.end(), [s](const SettingRow& r) { return r.setting == s; });
  return *it;
}

bool HasChoice(const SettingRow& row, int value) {
  return std::any_of(row.choices.begin(), row.choices.end(), [value](const SettingChoice& c) { return c.value == value; });
}

std::string ChoiceText(Setting s, int value) {
  for (const SettingChoice& c : SettingRowOf(s).choices)
    if (c.value == value) return c.text;
  return "";
}

std::string PageId(const SettingRow& row) {
  if (row.pageId) return row.pageId;
  std::string id = "setting-";
  // The desktop's zoom, which has no id, gives "setting-display-zoom".
  for (const char* p = row.key; *p; ++p) id += *p == '/' ? '-' : *p;
  return id;
}

}  // namespace zabel
