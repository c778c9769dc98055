// The menu bar above the game area, with its keyboard shortcuts. The five action
// items stand for the game's own buttons: each is shown and enabled exactly when its
// button can be clicked (shown, enabled, and not covered by another control, as the
// shop button is while the training button lies over it), and choosing it, by mouse
// or shortcut, clicks that button, so it does exactly what the click does at that
// moment. Everything else goes to the hooks the window hands in.
#pragma once
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/extras/Settings.h"
#include "game/GameWindow.h"
#include "session/MenuRows.h"

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QProcess;
class QPushButton;
class QWidget;

namespace zabel::app {

using zabel::MenuItem;

// One row of the menu table (session/MenuRows.h) with its shortcut as the toolkit's
// key sequence.
struct MenuRow {
  MenuItem item;
  const char* text;  // UTF-8, "&" before the mnemonic
  QKeySequence keys;
  std::optional<Ctl> button;
  BarMenu menu;
  bool lineBefore;
  const char* setting;  // the settings row's key of a setting's item, else null
  int value;
};
const std::vector<MenuRow>& MenuRows();

// The shortcuts as the help lists them.
struct ShortcutInfo {
  QString keys;
  QString what;
};
std::vector<ShortcutInfo> ShortcutList();

struct GameMenuHooks {
  std::function<void()> showRecords, openFolder, quit, showLog, showHelp, showAbout;
  // 種を決めて始める… and 今日の冒険: both start a run as ＲｅＳＴＡＲＴ does, so they are
  // enabled exactly when ＲｅＳＴＡＲＴ can be clicked.
  std::function<void()> seededStart, daily;
  // A settings row's switch was turned, or one of its choices chosen (a value the row
  // takes). The zoom applies at the next start, the others at once.
  std::function<void(const SettingRow&, bool)> setSwitch;
  std::function<void(const SettingRow&, int)> setChoice;
  std::function<bool(int)> zoomFits;             // whether the window at zoom n fits its screen
  std::function<bool(Ctl)> reachable;            // whether a click can reach the button now (the session's rule)
};

class GameMenu : public QObject {
  Q_OBJECT

 public:
  // `button` finds the form's button of an action (bouken_b, magic_b, tokkun_b,
  // shop_b, re). `initial` sets the check items and the zoom.
  GameMenu(QMenuBar* bar, const std::function<QPushButton*(Ctl)>& button, const SettingsValues& initial,
           GameMenuHooks hooks, QObject* parent = nullptr);

  // The item of a menu row; null for one the menu did not make (a test holds every row
  // against the bar).
  QAction* Action(MenuItem item) const {
    const auto it = actions_.find(item);
    return it == actions_.end() ? nullptr : it->second;
  }
  // The 表示 menu's item of a settings row: its switch, or its choice `value`; null for
  // a row the menu does not hold.
  QAction* SettingAction(const SettingRow& row, int value = 1) const;
  // The 表示 menu's choice of message speed `speed` (a value of the settings rows).
  QAction* SpeedAction(int speed) const;
  // Brings the five action items in line with their buttons (done by itself whenever a
  // button is shown, hidden, enabled, disabled, moved or restacked).
  void Sync();
  // This start runs at zoom `used` in place of the saved `saved`, which did not fit the
  // screen: the saved item stays checked and says so. Nothing when the two are equal.
  void NoteStartZoom(int saved, int used);
  // Enables the zooms at which the window fits its screen (done by itself whenever the
  // zoom menu opens).
  void SyncZooms();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* AddItem(QMenu* menu, const char* text, const MenuRow* row);
  void AddSwitch(QMenu* menu, const SettingRow& row, bool on);
  void AddChoice(QMenu* menu, const SettingRow& row, int value);

  std::map<MenuItem, QAction*> actions_;
  // Whether a click can reach the button of `c` now, as the session says.
  bool Reaches(Ctl c) const { return hooks_.reachable && hooks_.reachable(c); }

  std::map<std::pair<std::string, int>, QAction*> settingActions_;  // by row key and value (a switch: 1)
  std::map<MenuItem, QPushButton*> buttons_;
  std::map<MenuItem, Ctl> controls_;
  GameMenuHooks hooks_;
};

// The program that hands a folder to the desktop's file manager (xdg-open), or empty
// where the toolkit's own opener is used.
QString FolderOpener();
// Opens the game folder in the desktop's file manager through the opener; where it
// cannot start or ends with a failure, a box over `parent` says where the folder is.
// Returns the opener's process while it runs (it deletes itself once it ended), or
// nullptr where there is none.
QProcess* OpenGameFolder(const std::filesystem::path& gameDir, QWidget* parent);

}  // namespace zabel::app
