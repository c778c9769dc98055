/*
 * Holds the menu as one constant list, built on the first call and shared by later ones. A row
 * with a button stands for a click on that control; a row with std::nullopt needs an action of the
 * front end's own.
 */
#include "session/MenuRows.h"

namespace zabel {

const std::vector<MenuEntry>& MenuEntries() {
  // A mnemonic has to be unique only within its menu: S serves both Shop and Sound.
  static const std::vector<MenuEntry> rows = {
      {MenuItem::Bouken, "冒険(&B)", "B", Ctl::bouken_b},
      {MenuItem::Magic, "魔法で回復(&M)", "M", Ctl::magic_b},
      {MenuItem::Tokkun, "修行(&T)", "T", Ctl::tokkun_b},
      {MenuItem::Shop, "ショッピング(&S)", "S", Ctl::shop_b},
      {MenuItem::Restart, "ＲｅＳＴＡＲＴ(&R)", "R", Ctl::re},
      {MenuItem::Records, "記録(&K)…", "Ctrl+R", std::nullopt},
      {MenuItem::OpenFolder, "ゲームのフォルダを開く(&O)", "Ctrl+O", std::nullopt},
      {MenuItem::Quit, "終了(&X)", "Ctrl+Q", std::nullopt},
      {MenuItem::Log, "メッセージ履歴(&L)…", "Ctrl+L", std::nullopt},
      {MenuItem::Zoom1, "×&1", "Ctrl+1", std::nullopt},
      {MenuItem::Zoom2, "×&2", "Ctrl+2", std::nullopt},
      {MenuItem::Zoom3, "×&3", "Ctrl+3", std::nullopt},
      {MenuItem::Sound, "音を鳴らす(&S)", "Ctrl+M", std::nullopt},
      {MenuItem::CalmTitle, "タイトルの点滅を抑える(&F)", "Ctrl+F", std::nullopt},
      {MenuItem::Help, "遊び方(&H)…", "F1", std::nullopt},
      {MenuItem::About, "このゲームについて(&A)…", "Shift+F1", std::nullopt},
  };
  return rows;
}

}  // namespace zabel
