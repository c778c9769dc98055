// The menu bar's shortcuts: every shortcut against the state of its button. An action
// key clicks its button exactly when a click could reach it (shown, enabled, not
// covered), and its menu item is shown and enabled to match; the other keys reach
// their hooks. Built over buttons laid out as the form lays them out.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <fstream>
#include <map>

#include "support/Files.h"

#include "desktop/extras/GameMenu.h"
#include "session/FormControls.h"

namespace zabel::app {
namespace {

// Covered has meaning just for the shop button, because Put makes it by showing the training
// button on top. Always marks the rows whose key calls a hook, with no button to arrange.
enum class State { Shown, Hidden, Disabled, Covered, Always };
const char* StateName(State s) {
  switch (s) {
    case State::Shown: return "shown";
    case State::Hidden: return "hidden";
    case State::Disabled: return "disabled";
    case State::Covered: return "covered";
    case State::Always: return "-";
  }
  return "?";
}

// A window with a menu bar above a 454 x 349 game area holding the five buttons at the
// form's places: training and shop on one spot, training on top.
struct MenuWindow {
  // Declared first, so destroyed last: menu goes while the bar and the buttons, which are children
  // of window, still exist.
  QWidget window;
  QMenuBar* bar = new QMenuBar(&window);
  QWidget* area = new QWidget(&window);
  std::map<Ctl, QPushButton*> buttons;
  // An entry appears here, as in hooks, when something fires. Comparing a whole map with the
  // expected one therefore also catches a click on the wrong button.
  std::map<Ctl, int> clicks;
  std::map<std::string, int> hooks;
  std::unique_ptr<GameMenu> menu;

  MenuWindow() {
    const int barHeight = bar->sizeHint().height();
    bar->setGeometry(0, 0, 454, barHeight);
    area->setGeometry(0, barHeight, 454, 349);
    window.resize(454, barHeight + 349);
    const std::pair<Ctl, QRect> places[] = {
        {Ctl::bouken_b, {276, 204, 177, 33}}, {Ctl::re, {276, 308, 177, 25}}, {Ctl::magic_b, {276, 240, 177, 33}},
        {Ctl::tokkun_b, {276, 276, 177, 29}}, {Ctl::shop_b, {276, 276, 177, 29}},
    };
    for (const auto& [c, g] : places) {
      auto* b = new QPushButton(QString::fromLatin1(CtlName(c)), area);
      b->setGeometry(g);
      QObject::connect(b, &QPushButton::clicked, [this, c = c] { ++clicks[c]; });
      buttons[c] = b;
    }
    buttons[Ctl::tokkun_b]->hide();
    buttons[Ctl::shop_b]->stackUnder(buttons[Ctl::tokkun_b]);
    auto count = [this](const char* name) { return [this, name] { ++hooks[name]; }; };
    GameMenuHooks h;
    h.showRecords = count("records");
    h.openFolder = count("folder");
    h.quit = count("quit");
    h.showLog = count("log");
    h.showHelp = count("help");
    h.showAbout = count("about");
    h.setChoice = [this](const SettingRow& row, int n) {
      if (row.setting == Setting::Zoom) ++hooks["zoom" + std::to_string(n)];
    };
    h.setSwitch = [this](const SettingRow& row, bool on) {
      if (row.setting == Setting::Sound) ++hooks[on ? "sound on" : "sound off"];
      if (row.setting == Setting::ReducedFlashing) ++hooks[on ? "calm on" : "calm off"];
    };
    // The session's rule over these buttons' states, as the form's session keeps them.
    h.reachable = [this](Ctl c) {
      const QPushButton* b = buttons.at(c);
      return !b->isHidden() && b->isEnabled() &&
             Uncovered(c, [this](Ctl d) { return buttons.count(d) && !buttons.at(d)->isHidden(); });
    };
    menu = std::make_unique<GameMenu>(bar, [this](Ctl c) { return buttons.at(c); }, SettingsValues{}, h);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // Brings one button into a state, starting from a fresh window. Hidden and Covered leave the
  // enabled flag alone, so a button disabled earlier would stay disabled.
  void Put(Ctl c, State s) {
    QPushButton* b = buttons.at(c);
    switch (s) {
      // Showing the shop also means uncovering it, so the training button has to go.
      case State::Shown: b->setEnabled(true); b->show(); if (c == Ctl::shop_b) buttons[Ctl::tokkun_b]->hide(); break;
      case State::Hidden: b->hide(); break;
      // Shown as well, so that being disabled is the one thing that stops the click. The training
      // button would otherwise still be hidden.
      case State::Disabled: b->setEnabled(false); b->show(); break;
      // show() keeps the stacking order, so the training button comes up above the shop.
      case State::Covered: b->show(); buttons[Ctl::tokkun_b]->show(); break;
      case State::Always: break;
    }
  }
};

TEST(GameMenu, EveryShortcutAgainstTheStateOfItsButton) {
  const struct {
    MenuItem item;
    QKeySequence keys;
    std::optional<Ctl> button;
    State state;
    const char* reaches;  // the button clicked or the hook called; "" for nothing
  } rows[] = {
      {MenuItem::Bouken, Qt::Key_B, Ctl::bouken_b, State::Shown, "bouken_b"},
      {MenuItem::Bouken, Qt::Key_B, Ctl::bouken_b, State::Disabled, ""},
      {MenuItem::Bouken, Qt::Key_B, Ctl::bouken_b, State::Hidden, ""},
      {MenuItem::Magic, Qt::Key_M, Ctl::magic_b, State::Shown, "magic_b"},
      {MenuItem::Magic, Qt::Key_M, Ctl::magic_b, State::Disabled, ""},
      {MenuItem::Magic, Qt::Key_M, Ctl::magic_b, State::Hidden, ""},
      {MenuItem::Tokkun, Qt::Key_T, Ctl::tokkun_b, State::Shown, "tokkun_b"},
      {MenuItem::Tokkun, Qt::Key_T, Ctl::tokkun_b, State::Disabled, ""},
      {MenuItem::Tokkun, Qt::Key_T, Ctl::tokkun_b, State::Hidden, ""},
      {MenuItem::Shop, Qt::Key_S, Ctl::shop_b, State::Shown, "shop_b"},
      {MenuItem::Shop, Qt::Key_S, Ctl::shop_b, State::Disabled, ""},
      {MenuItem::Shop, Qt::Key_S, Ctl::shop_b, State::Hidden, ""},
      {MenuItem::Shop, Qt::Key_S, Ctl::shop_b, State::Covered, ""},
      {MenuItem::Restart, Qt::Key_R, Ctl::re, State::Shown, "re"},
      {MenuItem::Restart, Qt::Key_R, Ctl::re, State::Disabled, ""},
      {MenuItem::Restart, Qt::Key_R, Ctl::re, State::Hidden, ""},
      // Not wired to an action yet: the key reaches nothing.
      {MenuItem::SeededStart, Qt::CTRL | Qt::Key_E, std::nullopt, State::Always, ""},
      {MenuItem::Daily, Qt::CTRL | Qt::Key_D, std::nullopt, State::Always, ""},
      {MenuItem::Records, Qt::CTRL | Qt::Key_R, std::nullopt, State::Always, "records"},
      {MenuItem::OpenFolder, Qt::CTRL | Qt::Key_O, std::nullopt, State::Always, "folder"},
      {MenuItem::Quit, Qt::CTRL | Qt::Key_Q, std::nullopt, State::Always, "quit"},
      {MenuItem::Log, Qt::CTRL | Qt::Key_L, std::nullopt, State::Always, "log"},
      {MenuItem::Zoom1, Qt::CTRL | Qt::Key_1, std::nullopt, State::Always, "zoom1"},
      {MenuItem::Zoom2, Qt::CTRL | Qt::Key_2, std::nullopt, State::Always, "zoom2"},
      {MenuItem::Zoom3, Qt::CTRL | Qt::Key_3, std::nullopt, State::Always, "zoom3"},
      {MenuItem::Sound, Qt::CTRL | Qt::Key_M, std::nullopt, State::Always, "sound off"},
      {MenuItem::CalmTitle, Qt::CTRL | Qt::Key_F, std::nullopt, State::Always, "calm on"},
      {MenuItem::Help, Qt::Key_F1, std::nullopt, State::Always, "help"},
      {MenuItem::About, Qt::SHIFT | Qt::Key_F1, std::nullopt, State::Always, "about"},
  };
  std::set<MenuItem> covered;
  for (const auto& row : rows) {
    covered.insert(row.item);
    MenuWindow w;
    const std::string what = std::string(CtlName(row.button.value_or(Ctl::bouken_b))) + " " + StateName(row.state) +
                             " " + row.keys.toString().toStdString();
    if (row.button) w.Put(*row.button, row.state);
    QAction* a = w.menu->Action(row.item);
    EXPECT_EQ(a->shortcut(), row.keys) << what << ": the menu shows this shortcut";
    EXPECT_TRUE(a->text().contains(QLatin1Char('&'))) << what << ": a mnemonic";
    if (row.button) {
      EXPECT_EQ(a->isVisible(), row.state != State::Hidden) << what;
      EXPECT_EQ(a->isEnabled(), row.state == State::Shown) << what;
    }
    const int key = row.keys[0].key();
    QTest::keyClick(&w.window, static_cast<Qt::Key>(key), row.keys[0].keyboardModifiers());
    std::map<Ctl, int> wantClicks;
    std::map<std::string, int> wantHooks;
    if (*row.reaches) {
      if (row.button)
        wantClicks[*row.button] = 1;
      else
        wantHooks[row.reaches] = 1;
    }
    EXPECT_EQ(w.clicks, wantClicks) << what;
    EXPECT_EQ(w.hooks, wantHooks) << what;
  }
  EXPECT_EQ(covered.size(), MenuRows().size()) << "every menu item has its row";
}

// Where an action sits in the bar: the titles of the menus down to it ("表示(&V)",
// "拡大 — 次回起動から(&Z)"), or none for an action in no menu of the bar.
std::vector<QString> PathTo(const QList<QAction*>& actions, const QAction* a) {
  for (QAction* m : actions) {
    if (m == a) return {QString()};
    if (QMenu* sub = m->menu()) {
      std::vector<QString> inner = PathTo(sub->actions(), a);
      if (!inner.empty()) {
        inner.insert(inner.begin(), sub->title());
        return inner;
      }
    }
  }
  return {};
}

// Every menu row has its item somewhere in the bar, with its text and its key: a row no
// code placed fails here.
TEST(GameMenu, EveryMenuRowHasItsItemInTheBar) {
  MenuWindow w;
  for (const MenuRow& r : MenuRows()) {
    SCOPED_TRACE(r.text);
    QAction* a = w.menu->Action(r.item);
    ASSERT_NE(a, nullptr) << "no item made";
    EXPECT_EQ(a->text(), QString::fromUtf8(r.text));
    EXPECT_EQ(a->shortcut(), r.keys);
    const std::vector<QString> path = PathTo(w.bar->actions(), a);
    ASSERT_FALSE(path.empty()) << "in no menu of the bar";
    const char* menus[] = {"ゲーム(&G)", "表示(&V)", "ヘルプ(&H)"};
    EXPECT_EQ(path.front(), QString::fromUtf8(menus[static_cast<int>(r.menu)]));
  }
}

// The 表示 menu against the settings rows: each row of the desktop is there, a switch as
// a check item, a choice as a submenu of exclusive check items, the default checked;
// choosing one reaches the hook of its kind with the row and the value. A new row shows
// here with no other edit.
TEST(GameMenu, TheViewMenuHoldsEverySettingsRow) {
  MenuWindow w;
  std::vector<std::pair<std::string, int>> switched, chosen;
  GameMenuHooks h;
  h.setSwitch = [&](const SettingRow& row, bool on) { switched.emplace_back(row.key, on); };
  h.setChoice = [&](const SettingRow& row, int v) { chosen.emplace_back(row.key, v); };
  QMenuBar bar;
  GameMenu menu(&bar, [&w](Ctl c) { return w.buttons.at(c); }, SettingsValues{}, h);
  const QString view = QStringLiteral("表示(&V)");
  for (const SettingRow* row : SettingRowsOf(kDesktop)) {
    SCOPED_TRACE(row->key);
    if (row->kind == SettingKind::Switch) {
      QAction* a = menu.SettingAction(*row);
      ASSERT_NE(a, nullptr);
      const std::vector<QString> path = PathTo(bar.actions(), a);
      ASSERT_EQ(path.size(), 2u);
      EXPECT_EQ(path[0], view);
      EXPECT_TRUE(a->isCheckable());
      EXPECT_EQ(a->isChecked(), row->byDefault != 0);
      EXPECT_EQ(a->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)"))), QString::fromUtf8(row->text));
      a->trigger();
      ASSERT_FALSE(switched.empty());
      EXPECT_EQ(switched.back(), std::make_pair(std::string(row->key), row->byDefault == 0 ? 1 : 0));
      continue;
    }
    for (const SettingChoice& c : row->choices) {
      QAction* a = menu.SettingAction(*row, c.value);
      ASSERT_NE(a, nullptr) << c.text;
      const std::vector<QString> path = PathTo(bar.actions(), a);
      ASSERT_EQ(path.size(), 3u) << c.text;
      EXPECT_EQ(path[0], view);
      EXPECT_EQ(path[1], QString::fromUtf8(row->menuText ? row->menuText : row->text));
      EXPECT_EQ(a->text().remove(QLatin1Char('&')), QString::fromUtf8(c.text));
      EXPECT_TRUE(a->isCheckable());
      ASSERT_NE(a->actionGroup(), nullptr);
      EXPECT_TRUE(a->actionGroup()->isExclusive());
      EXPECT_EQ(a->isChecked(), c.value == row->byDefault) << c.text;
    }
    const SettingChoice& other = row->choices.back().value != row->byDefault ? row->choices.back() : row->choices.front();
    QAction* a = menu.SettingAction(*row, other.value);
    a->setEnabled(true);  // the zoom's larger choices wait for a screen that fits
    a->trigger();
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(chosen.back(), std::make_pair(std::string(row->key), other.value));
    EXPECT_TRUE(a->isChecked());
    EXPECT_FALSE(menu.SettingAction(*row, row->byDefault)->isChecked()) << "one choice at a time";
  }
}

// No events are processed between a change and its check, so the items have to follow within the
// call that changes the button.
TEST(GameMenu, ItemsFollowTheirButtonsAsTheyChange) {
  MenuWindow w;
  QAction* shop = w.menu->Action(MenuItem::Shop);
  QAction* tokkun = w.menu->Action(MenuItem::Tokkun);
  EXPECT_TRUE(shop->isEnabled());
  EXPECT_FALSE(tokkun->isVisible());
  w.buttons[Ctl::tokkun_b]->show();  // the training button turns up over the shop
  EXPECT_TRUE(tokkun->isVisible() && tokkun->isEnabled());
  EXPECT_TRUE(shop->isVisible());
  EXPECT_FALSE(shop->isEnabled()) << "covered";
  w.buttons[Ctl::tokkun_b]->hide();
  EXPECT_TRUE(shop->isEnabled());
  w.buttons[Ctl::shop_b]->setEnabled(false);  // game over
  EXPECT_FALSE(shop->isEnabled());
  // Chosen from the menu while its button went away: nothing happens.
  w.buttons[Ctl::bouken_b]->setEnabled(false);
  w.menu->Action(MenuItem::Bouken)->trigger();
  EXPECT_TRUE(w.clicks.empty());
}

TEST(GameMenu, LetterKeysTypedIntoAnEditStayInTheEdit) {
  MenuWindow w;
  auto* edit = new QLineEdit(w.area);
  // Left of the buttons, which start at x = 276, so the edit covers none of them.
  edit->setGeometry(48, 92, 177, 27);
  edit->show();
  edit->setFocus();
  // The letters are the five action shortcuts. The buttons for b, m, s and r could be clicked
  // here, so a shortcut that won over the edit would show in clicks.
  QTest::keyClicks(edit, QStringLiteral("bmtsr"));
  EXPECT_EQ(edit->text(), QStringLiteral("bmtsr"));
  EXPECT_TRUE(w.clicks.empty());
}

TEST(GameMenu, TheHelpListsEveryShortcut) {
  const auto list = ShortcutList();
  ASSERT_EQ(list.size(), MenuRows().size());
  for (const ShortcutInfo& k : list) {
    EXPECT_FALSE(k.keys.isEmpty()) << k.what.toStdString();
    EXPECT_FALSE(k.what.contains(QLatin1Char('&'))) << k.what.toStdString();
  }
  EXPECT_EQ(list[0].what, QStringLiteral("冒険"));
  EXPECT_EQ(list[12].what, QStringLiteral("拡大 ×2"));
}

// ゲームのフォルダを開く goes by the opener's exit status: an opener that cannot
// start, or that says it could not open the folder, brings the box that tells where
// the folder is; one that opened it brings nothing. A fake xdg-open stands first on
// the PATH and notes the folder it was handed.
TEST(GameMenu, TheFolderBoxShowsWhenTheOpenerFailsOrIsMissing) {
  ASSERT_EQ(FolderOpener(), QStringLiteral("xdg-open"));
  test::TempDir dir;
  const std::filesystem::path bin = dir / "bin", folder = dir / "game folder";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(folder);
  const QByteArray oldPath = qgetenv("PATH");
  const struct {
    const char* what;
    std::optional<int> exitCode;  // none: no xdg-open on the PATH
    bool box;
  } rows[] = {{"no file manager (exits 3)", 3, true}, {"opened", 0, false}, {"no opener at all", std::nullopt, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::filesystem::remove(bin / "xdg-open");
    std::filesystem::remove(dir / "handed");
    if (r.exitCode) {
      std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" >\"" << (dir / "handed").string() << "\"\nexit "
                                      << *r.exitCode << "\n";
      std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    }
    qputenv("PATH", QByteArray(bin.c_str()));
    QWidget parent;
    QPointer<QProcess> opener = OpenGameFolder(folder, &parent);
    ASSERT_FALSE(opener.isNull());
    // Until the opener's end was handled: its process object goes then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opener.isNull(); }, 60'000));
    QApplication::processEvents();
    QMessageBox* box = parent.findChild<QMessageBox*>(QStringLiteral("GameFolderBox"));
    EXPECT_EQ(box != nullptr && box->isVisible(), r.box);
    if (box) {
      EXPECT_TRUE(box->text().contains(QString::fromStdString(folder.string()))) << box->text().toStdString();
    }
    if (r.exitCode) {
      EXPECT_EQ(test::ReadBytes(dir / "handed"), folder.string()) << "the opener was not handed the folder";
    }
  }
  qputenv("PATH", oldPath);
}

}  // namespace
}  // namespace zabel::app
