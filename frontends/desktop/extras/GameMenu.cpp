// The menu bar, its table and its shortcuts.
#include "desktop/extras/GameMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <string_view>

#include "desktop/base/Application.h"

namespace zabel::app {

const std::vector<MenuRow>& MenuRows() {
  static const std::vector<MenuRow> rows = [] {
    std::vector<MenuRow> out;
    for (const MenuEntry& e : MenuEntries())
      out.push_back({e.item, e.text, QKeySequence::fromString(QString::fromLatin1(e.keys), QKeySequence::PortableText),
                     e.button, e.menu, e.lineBefore, e.setting, e.value});
    return out;
  }();
  return rows;
}

std::vector<ShortcutInfo> ShortcutList() {
  std::vector<ShortcutInfo> out;
  for (const MenuRow& r : MenuRows()) {
    QString what = QString::fromUtf8(r.text);
    // Takes out a whole "(&X)" first and then a lone "&". "ヘルプ(&H)" becomes "ヘルプ"; with the "&"
    // removed first, the pattern would no longer match and "(H)" would stay.
    what.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(QLatin1Char('&'));
    // The zoom rows get the word for zoom in front, since the help lists them without the submenu
    // that explains them.
    if (r.item == MenuItem::Zoom1 || r.item == MenuItem::Zoom2 || r.item == MenuItem::Zoom3)
      what = QStringLiteral("拡大 ") + what;
    out.push_back({r.keys.toString(QKeySequence::NativeText), what});
  }
  return out;
}

namespace {

// The menu row that is `row`'s switch, or its choice `value`; none for a row whose
// items have neither a key nor a text of their own.
const MenuRow* RowOfSetting(const SettingRow& row, std::optional<int> value) {
  for (const MenuRow& r : MenuRows())
    if (r.setting && std::string_view(r.setting) == row.key && (!value || r.value == *value)) return &r;
  return nullptr;
}

}  // namespace

GameMenu::GameMenu(QMenuBar* bar, const std::function<QPushButton*(Ctl)>& button, const SettingsValues& initial,
                   GameMenuHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
  QMenu* const menus[] = {bar->addMenu(QStringLiteral("ゲーム(&G)")), bar->addMenu(QStringLiteral("表示(&V)")),
                          bar->addMenu(QStringLiteral("ヘルプ(&H)"))};
  QMenu* game = menus[static_cast<int>(BarMenu::Game)];
  QMenu* view = menus[static_cast<int>(BarMenu::View)];

  for (const MenuRow& r : MenuRows()) {
    if (r.setting) continue;  // built with its settings row, below
    QMenu* menu = menus[static_cast<int>(r.menu)];
    if (r.lineBefore) menu->addSeparator();
    QAction* a = AddItem(menu, r.text, &r);
    if (r.button) {
      QPushButton* b = button(*r.button);
      buttons_[r.item] = b;
      if (b) b->installEventFilter(this);
      const Ctl c = *r.button;
      controls_[r.item] = c;
      connect(a, &QAction::triggered, this, [this, b, c] {
        if (b && Reaches(c)) b->click();  // checked again: the state may have changed since the menu opened
      });
    }
  }
  // The settings rows close the 表示 menu: those that apply at the next start, a line,
  // those that apply at once, each in the rows' order.
  for (const SettingMenu section : {SettingMenu::NextStart, SettingMenu::AtOnce}) {
    bool first = true;
    for (const SettingRow* row : SettingRowsOf(kDesktop)) {
      if (row->menu != section) continue;
      if (first && section == SettingMenu::AtOnce) view->addSeparator();
      first = false;
      if (row->kind == SettingKind::Switch)
        AddSwitch(view, *row, initial.rows.Get(*row) != 0);
      else
        AddChoice(view, *row, initial.rows.Get(*row));
    }
  }
  auto hook = [this](MenuItem item, std::function<void()> GameMenuHooks::*f) {
    connect(actions_[item], &QAction::triggered, this, [this, f] {
      if (hooks_.*f) (hooks_.*f)();
    });
  };
  hook(MenuItem::Records, &GameMenuHooks::showRecords);
  hook(MenuItem::OpenFolder, &GameMenuHooks::openFolder);
  hook(MenuItem::Quit, &GameMenuHooks::quit);
  hook(MenuItem::Log, &GameMenuHooks::showLog);
  hook(MenuItem::Help, &GameMenuHooks::showHelp);
  hook(MenuItem::About, &GameMenuHooks::showAbout);
  connect(game, &QMenu::aboutToShow, this, &GameMenu::Sync);
  Sync();
  SyncZooms();
}

QAction* GameMenu::AddItem(QMenu* menu, const char* text, const MenuRow* row) {
  QAction* a = menu->addAction(QString::fromUtf8(text));
  if (!row) return a;
  a->setShortcut(row->keys);
  a->setShortcutContext(Qt::WindowShortcut);
  // A key held down plays one turn, not one for each of the keyboard's repeats.
  a->setAutoRepeat(false);
  actions_[row->item] = a;
  return a;
}

// The hook of a switch: a check item, its menu row's text and key where it has one.
void GameMenu::AddSwitch(QMenu* menu, const SettingRow& row, bool on) {
  const MenuRow* item = RowOfSetting(row, std::nullopt);
  QAction* a = AddItem(menu, item ? item->text : row.menuText ? row.menuText : row.text, item);
  a->setCheckable(true);
  a->setChecked(on);
  settingActions_[{row.key, 1}] = a;
  connect(a, &QAction::toggled, this, [this, &row](bool checked) {
    if (hooks_.setSwitch) hooks_.setSwitch(row, checked);
  });
}

// The hook of a choice: a submenu of exclusive check items, one per value.
void GameMenu::AddChoice(QMenu* menu, const SettingRow& row, int value) {
  QMenu* sub = menu->addMenu(QString::fromUtf8(row.menuText ? row.menuText : row.text));
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  for (const SettingChoice& c : row.choices) {
    const MenuRow* item = RowOfSetting(row, c.value);
    QAction* a = AddItem(sub, item ? item->text : c.text, item);
    a->setCheckable(true);
    a->setChecked(value == c.value);
    // What applies at the next start says so, in the submenu's name and on each choice.
    if (row.menu == SettingMenu::NextStart) a->setToolTip(QStringLiteral("次に起動したときから"));
    group->addAction(a);
    settingActions_[{row.key, c.value}] = a;
    connect(a, &QAction::triggered, this, [this, &row, v = c.value] {
      if (hooks_.setChoice) hooks_.setChoice(row, v);
    });
  }
  // A larger zoom is offered only where the window fits the screen.
  if (row.setting == Setting::Zoom) connect(sub, &QMenu::aboutToShow, this, &GameMenu::SyncZooms);
}

QAction* GameMenu::SettingAction(const SettingRow& row, int value) const {
  const auto it = settingActions_.find({row.key, row.kind == SettingKind::Switch ? 1 : value});
  return it == settingActions_.end() ? nullptr : it->second;
}

QAction* GameMenu::SpeedAction(int speed) const { return SettingAction(SettingRowOf(Setting::MessageSpeed), speed); }

void GameMenu::NoteStartZoom(int saved, int used) {
  const SettingRow& zoom = SettingRowOf(Setting::Zoom);
  for (const SettingChoice& c : zoom.choices) {
    QAction* a = SettingAction(zoom, c.value);
    const MenuRow* item = RowOfSetting(zoom, c.value);
    a->setText(QString::fromUtf8(item ? item->text : c.text));
    if (c.value == saved && used != saved)
      a->setText(a->text() + QStringLiteral("（この画面に入らないため、今は ×%1）").arg(used));
  }
}

void GameMenu::SyncZooms() {
  // ×1 always fits; a larger zoom only where the whole window would fit the screen.
  const SettingRow& zoom = SettingRowOf(Setting::Zoom);
  for (const SettingChoice& c : zoom.choices)
    if (c.value > 1) SettingAction(zoom, c.value)->setEnabled(!hooks_.zoomFits || hooks_.zoomFits(c.value));
}

void GameMenu::Sync() {
  for (const auto& [item, b] : buttons_) {
    QAction* a = actions_.at(item);
    a->setVisible(b && !b->isHidden());
    a->setEnabled(b && Reaches(controls_.at(item)));
  }
}

// Watches the buttons for changes that can alter the result of Reachable. It only observes: the
// base class result lets the button receive the event as usual.
bool GameMenu::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::EnabledChange: case QEvent::ShowToParent: case QEvent::HideToParent: case QEvent::Move:
    case QEvent::Resize: case QEvent::ZOrderChange:
      Sync();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

namespace {

// Where the player learns where the folder is, and can copy its path from the box. The
// box holds nothing up: the game goes on while it is open.
void ShowFolderBox(const QString& folder, QWidget* parent) {
  auto* box = new QMessageBox(QMessageBox::Information, AppTitle(),
                              QStringLiteral("ゲームのフォルダを開けるアプリが見つかりませんでした。\n"
                                             "フォルダはここにあります:\n\n") +
                                  folder,
                              QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("GameFolderBox"));
  box->setTextInteractionFlags(Qt::TextSelectableByMouse);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

}  // namespace

QString FolderOpener() {
#if defined(Q_OS_DARWIN)
  return QStringLiteral("open");
#elif defined(Q_OS_WIN)
  return {};
#else
  return QStringLiteral("xdg-open");
#endif
}

QProcess* OpenGameFolder(const std::filesystem::path& gameDir, QWidget* parent) {
  const QString folder = QFile::decodeName(QByteArray(std::filesystem::absolute(gameDir).c_str()));
  const QString opener = FolderOpener();
  if (opener.isEmpty()) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) ShowFolderBox(folder, parent);
    return nullptr;
  }
  // The opener's own answer counts: xdg-open with no file manager to hand the folder to
  // says "no method available" and exits non-zero, where the toolkit's openUrl would only
  // have told that it was started. It runs on its own, the game goes on meanwhile; a
  // file manager it leaves running stays when the game ends (the process object is
  // no child of the window and is dropped only once the opener ended).
  auto* process = new QProcess;
  process->setProgram(opener);
  process->setArguments({folder});
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  QPointer<QWidget> owner(parent);
  QObject::connect(process, &QProcess::finished, process, [process, folder, owner](int code, QProcess::ExitStatus how) {
    if (how != QProcess::NormalExit || code != 0) ShowFolderBox(folder, owner);
    process->deleteLater();
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, folder, owner](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart) return;  // the others end in finished
    ShowFolderBox(folder, owner);
    process->deleteLater();
  });
  process->start();
  return process;
}

}  // namespace zabel::app
