// The program entry: the command line, the folders, the application object, the main
// form, the message loop.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/form/Application.h"
#include "desktop/extras/Settings.h"
#include "desktop/form/Unit1.h"
#include "records/GameFolders.h"

#ifndef ZABEL_VERSION
#define ZABEL_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: zabel2 [--help | --version]\n"
    "A role-playing game in one window, in Japanese: the hero has 365 days, and every\n"
    "press of the adventure button plays one random event.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Files: a game folder the player can write (a build folder, an unpacked archive)\n"
    "keeps the records, the result file and the settings beside the game. Otherwise\n"
    "the records, the history and the result file are kept in $XDG_DATA_HOME/zabel2\n"
    "(~/.local/share/zabel2) and the settings in $XDG_CONFIG_HOME/zabel2\n"
    "(~/.config/zabel2). The game's menu opens the folder in use.\n";

// What the command line asks for before anything else happens: a number to exit
// with, or nothing to start the game.
std::optional<int> CommandLine(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;
  const std::string arg = argv[1];
  if (argc == 2 && (arg == "--help" || arg == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && arg == "--version") {
    std::printf("zabel2 %s\n", ZABEL_VERSION);
    return 0;
  }
  const bool firstKnown = arg == "--help" || arg == "-h" || arg == "--version";
  std::fprintf(stderr, "zabel2: unknown option or extra argument: %s\n%s", firstKnown ? argv[2] : argv[1], kUsage);
  return 2;
}

// While the application object is made, Qt's messages are held back: when the window
// system cannot be reached, Qt ends the program with a fatal message (and an abort);
// the player gets one clear line and exit status 1 instead. Once the application
// stands, the held messages are shown as Qt would have.
std::vector<std::pair<QtMsgType, QString>> heldMessages;

void HoldStartMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    std::fprintf(stderr,
                 "zabel2: needs a graphical session (X11 or Wayland), and none could be reached "
                 "(DISPLAY=%s, WAYLAND_DISPLAY=%s)\n",
                 display.isEmpty() ? "unset" : display.constData(), wayland.isEmpty() ? "unset" : wayland.constData());
    std::fflush(stderr);
    std::_Exit(1);
  }
  heldMessages.emplace_back(type, message);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> status = CommandLine(argc, argv)) return *status;

  // The data beside the executable or in the installed data folder; the player's
  // files beside the game or in the player's own folders.
  const zabel::GameFolders folders =
      zabel::ChooseGameFolders(zabel::ExecutableFolder(argv[0]), zabel::FolderEnvironment::FromProcess());
  const QByteArray platform =
      zabel::app::PreferredPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
  if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
  const QtMessageHandler previous = qInstallMessageHandler(HoldStartMessages);
  // Qt's scale factor, before the application exists: the saved zoom, or the largest
  // that fits the screen, which only an application object of its own can measure.
  const zabel::app::StartZoom zoom = zabel::app::ApplyZoomBeforeStart(
      folders.SettingsFile(),
      [argc, argv](const std::optional<QPoint>& place) { return zabel::app::ScreenRoomBeforeStart(argc, argv, place); });
  QApplication app(argc, argv);
  qInstallMessageHandler(previous);
  for (const auto& [type, message] : heldMessages) qt_message_output(type, QMessageLogContext(), message);
  heldMessages.clear();

  // Only a game that opens its window makes the player's folders.
  zabel::PrepareGameFolders(folders);  // a folder that cannot be made: the game's save says so
  zabel::app::SetUpApplication();
  zabel::app::TForm1 form(folders);
  form.NoteStartZoom(zoom);
  form.show();
  // Without a Japanese font every text is a row of boxes: say why, once, and go on.
  QTimer::singleShot(0, &form, [&form] { zabel::app::WarnWhenNoJapaneseFont(&form, zabel::app::JapaneseFontFamilies()); });
  return app.exec();
}
