/*
 * Supplies the rows of the menu bar as one constant list, grouped by menu, that ties each item to
 * its caption and shortcut and, where it has them, to a form control or a setting.
 */
#include "session/MenuRows.h"

namespace zabel {

// The list is built on the first call and shared by later ones, so the returned reference stays
// valid between calls.
const std::vector<MenuEntry>& MenuEntries() {
  // Keep the shortcuts distinct over the whole list, and the letters after the ampersand distinct
  // within a menu. The three zoom rows share one setting and differ in the value they carry, 1 to
  // 3.
  static const std::vector<MenuEntry> rows = {
      {MenuItem::Bouken, BarMenu::Game, "冒険(&B)", "B", Ctl::bouken_b},
      {MenuItem::Magic, BarMenu::Game, "魔法で回復(&M)", "M", Ctl::magic_b},
      {MenuItem::Tokkun, BarMenu::Game, "修行(&T)", "T", Ctl::tokkun_b},
      {MenuItem::Shop, BarMenu::Game, "ショッピング(&S)", "S", Ctl::shop_b},
      {MenuItem::Restart, BarMenu::Game, "ＲｅＳＴＡＲＴ(&R)", "R", Ctl::re},
      {MenuItem::SeededStart, BarMenu::Game, "種を決めて始める(&E)…", "Ctrl+E", std::nullopt},
      {MenuItem::Daily, BarMenu::Game, "今日の冒険(&D)", "Ctrl+D", std::nullopt},
      {MenuItem::Records, BarMenu::Game, "記録(&K)…", "Ctrl+R", std::nullopt, true},
      {MenuItem::OpenFolder, BarMenu::Game, "ゲームのフォルダを開く(&O)", "Ctrl+O", std::nullopt},
      {MenuItem::Quit, BarMenu::Game, "終了(&X)", "Ctrl+Q", std::nullopt, true},
      {MenuItem::Log, BarMenu::View, "メッセージ履歴(&L)…", "Ctrl+L", std::nullopt},
      {MenuItem::Zoom1, BarMenu::View, "×&1", "Ctrl+1", std::nullopt, false, "display/zoom", 1},
      {MenuItem::Zoom2, BarMenu::View, "×&2", "Ctrl+2", std::nullopt, false, "display/zoom", 2},
      {MenuItem::Zoom3, BarMenu::View, "×&3", "Ctrl+3", std::nullopt, false, "display/zoom", 3},
      {MenuItem::Sound, BarMenu::View, "音を鳴らす(&S)", "Ctrl+M", std::nullopt, false, "sound/enabled"},
      {MenuItem::CalmTitle, BarMenu::View, "タイトルの点滅を抑える(&F)", "Ctrl+F", std::nullopt, false,
       "display/reducedFlashing"},
      {MenuItem::Help, BarMenu::Help, "遊び方(&H)…", "F1", std::nullopt},
      {MenuItem::About, BarMenu::Help, "このゲームについて(&A)…", "Shift+F1", std::nullopt, true},
  };
  return rows;
}

}  // namespace zabel
