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
#include "desktop/form/CommandLine.h"
#include "desktop/extras/Settings.h"
#include "desktop/form/Unit1.h"
#include "records/GameFolders.h"

namespace {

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
  if (std::optional<int> status = zabel::app::HandleCommandLine(argc, argv)) return *status;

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

  // Only a game that opens its window makes the player's folders; where they cannot be
  // made, the files stay beside the game if it can take them (the form says what failed).
  const zabel::GameFolders settled = zabel::SettleGameFolders(folders);
  zabel::app::SetUpApplication();
  zabel::app::TForm1 form(settled);
  form.NoteStartZoom(zoom);
  form.show();
  // Without a Japanese font every text is a row of boxes: say why, once, and go on.
  QTimer::singleShot(0, &form, [&form] { zabel::app::WarnWhenNoJapaneseFont(&form, zabel::app::JapaneseFontFamilies()); });
  return app.exec();
}
