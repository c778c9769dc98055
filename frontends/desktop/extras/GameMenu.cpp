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

#include "desktop/form/Application.h"

namespace zabel::app {

const std::vector<MenuRow>& MenuRows() {
  static const std::vector<MenuRow> rows = [] {
    std::vector<MenuRow> out;
    for (const MenuEntry& e : MenuEntries())
      out.push_back({e.item, e.text, QKeySequence::fromString(QString::fromLatin1(e.keys), QKeySequence::PortableText),
                     e.button});
    return out;
  }();
  return rows;
}

std::vector<ShortcutInfo> ShortcutList() {
  std::vector<ShortcutInfo> out;
  for (const MenuRow& r : MenuRows()) {
    QString what = QString::fromUtf8(r.text);
    what.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(QLatin1Char('&'));
    if (r.item == MenuItem::Zoom1 || r.item == MenuItem::Zoom2 || r.item == MenuItem::Zoom3)
      what = QStringLiteral("拡大 ") + what;
    out.push_back({r.keys.toString(QKeySequence::NativeText), what});
  }
  return out;
}

bool Reachable(const QPushButton* b) {
  if (!b || b->isHidden() || !b->isEnabled()) return false;
  const QWidget* parent = b->parentWidget();
  if (!parent) return true;
  if (!b->isVisibleTo(parent->window())) return false;
  const QWidget* top = parent->childAt(b->geometry().center());
  return top == b || (top && b->isAncestorOf(top));
}

GameMenu::GameMenu(QMenuBar* bar, const std::function<QPushButton*(Ctl)>& button, const SettingsValues& initial,
                   GameMenuHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
  QMenu* game = bar->addMenu(QStringLiteral("ゲーム(&G)"));
  QMenu* view = bar->addMenu(QStringLiteral("表示(&V)"));
  QMenu* help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
  QMenu* zoom = nullptr;
  auto* zoomGroup = new QActionGroup(this);
  zoomGroup->setExclusive(true);

  for (const MenuRow& r : MenuRows()) {
    QMenu* menu = nullptr;
    switch (r.item) {
      case MenuItem::Bouken: case MenuItem::Magic: case MenuItem::Tokkun: case MenuItem::Shop:
      case MenuItem::Restart: case MenuItem::Records: case MenuItem::OpenFolder: case MenuItem::Quit:
        menu = game;
        break;
      case MenuItem::Zoom1: case MenuItem::Zoom2: case MenuItem::Zoom3:
        if (!zoom) {
          // A zoom takes effect when the game starts again, and the menu says so.
          zoom = view->addMenu(QStringLiteral("拡大 — 次回起動から(&Z)"));
          connect(zoom, &QMenu::aboutToShow, this, &GameMenu::SyncZooms);
        }
        menu = zoom;
        break;
      case MenuItem::Log: case MenuItem::Sound: case MenuItem::CalmTitle:
        menu = view;
        break;
      case MenuItem::Help: case MenuItem::About:
        menu = help;
        break;
    }
    if (r.item == MenuItem::Records || r.item == MenuItem::Sound) menu->addSeparator();
    if (r.item == MenuItem::Quit || r.item == MenuItem::About) menu->addSeparator();
    QAction* a = menu->addAction(QString::fromUtf8(r.text));
    a->setShortcut(r.keys);
    a->setShortcutContext(Qt::WindowShortcut);
    // A key held down plays one turn, not one for each of the keyboard's repeats.
    a->setAutoRepeat(false);
    actions_[r.item] = a;
    if (r.button) {
      QPushButton* b = button(*r.button);
      buttons_[r.item] = b;
      if (b) b->installEventFilter(this);
      connect(a, &QAction::triggered, this, [b] {
        if (Reachable(b)) b->click();  // checked again: the state may have changed since the menu opened
      });
    }
  }
  if (zoom) {
    const std::pair<MenuItem, int> zooms[] = {{MenuItem::Zoom1, 1}, {MenuItem::Zoom2, 2}, {MenuItem::Zoom3, 3}};
    for (const auto& [item, n] : zooms) {
      QAction* a = actions_[item];
      a->setCheckable(true);
      a->setChecked(initial.zoom == n);
      a->setToolTip(QStringLiteral("次に起動したときから"));
      zoomGroup->addAction(a);
      connect(a, &QAction::triggered, this, [this, n = n] {
        if (hooks_.setZoom) hooks_.setZoom(n);
      });
    }
  }
  // The message speed, after the zoom: its choices as the settings rows have them.
  const SettingRow& speedRow = SettingRowOf(Setting::MessageSpeed);
  QMenu* speed = new QMenu(QString::fromUtf8(speedRow.text) + QStringLiteral("(&P)"), view);
  view->insertMenu(actions_[MenuItem::Sound], speed);
  auto* speedGroup = new QActionGroup(this);
  speedGroup->setExclusive(true);
  for (const SettingChoice& c : speedRow.choices) {
    QAction* a = speed->addAction(QString::fromUtf8(c.text));
    a->setCheckable(true);
    a->setChecked(initial.messageSpeed == c.value);
    speedGroup->addAction(a);
    speeds_[c.value] = a;
    connect(a, &QAction::triggered, this, [this, v = c.value] {
      if (hooks_.setMessageSpeed) hooks_.setMessageSpeed(v);
    });
  }
  QAction* sound = actions_[MenuItem::Sound];
  sound->setCheckable(true);
  sound->setChecked(initial.sound);
  connect(sound, &QAction::toggled, this, [this](bool on) {
    if (hooks_.setSound) hooks_.setSound(on);
  });
  QAction* calm = actions_[MenuItem::CalmTitle];
  calm->setCheckable(true);
  calm->setChecked(initial.reducedFlashing);
  connect(calm, &QAction::toggled, this, [this](bool on) {
    if (hooks_.setReducedFlashing) hooks_.setReducedFlashing(on);
  });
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

void GameMenu::NoteStartZoom(int saved, int used) {
  const std::pair<MenuItem, int> zooms[] = {{MenuItem::Zoom1, 1}, {MenuItem::Zoom2, 2}, {MenuItem::Zoom3, 3}};
  for (const auto& [item, n] : zooms) {
    QAction* a = actions_.at(item);
    for (const MenuRow& r : MenuRows())
      if (r.item == item) a->setText(QString::fromUtf8(r.text));
    if (n == saved && used != saved)
      a->setText(a->text() + QStringLiteral("（この画面に入らないため、今は ×%1）").arg(used));
  }
}

void GameMenu::SyncZooms() {
  // ×1 always fits; a larger zoom only where the whole window would fit the screen.
  for (const auto& [item, n] : {std::pair{MenuItem::Zoom2, 2}, std::pair{MenuItem::Zoom3, 3}})
    actions_.at(item)->setEnabled(!hooks_.zoomFits || hooks_.zoomFits(n));
}

void GameMenu::Sync() {
  for (const auto& [item, b] : buttons_) {
    QAction* a = actions_.at(item);
    a->setVisible(b && !b->isHidden());
    a->setEnabled(Reachable(b));
  }
}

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
