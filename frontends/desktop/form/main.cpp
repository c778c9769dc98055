// The program entry: the command line, the folders, the application object, the main
// form, the message loop.
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/base/Application.h"
#include "desktop/form/CommandLine.h"
#include "desktop/extras/Settings.h"
#include "desktop/form/Unit1.h"
#include "records/GameFolders.h"

namespace {

// While the application object is made, Qt's messages are held back: when the window
// system cannot be reached, Qt ends the program with a fatal message (and an abort);
// the player gets one clear line and exit status 1 instead, with the toolkit's reasons
// (which display failed, which plugin was missing, which plugins there are). Once the
// application stands, the held messages are shown as Qt would have.
std::vector<std::pair<QtMsgType, QString>> heldMessages;

QString StartFailure(const QString& fatal) {
  const auto shown = [](const char* name) {
    const QByteArray v = qgetenv(name);
    return QStringLiteral("%1=%2").arg(QLatin1String(name), v.isEmpty() ? QStringLiteral("unset") : QString::fromLocal8Bit(v));
  };
  QString where = shown("DISPLAY") + QStringLiteral(", ") + shown("WAYLAND_DISPLAY");
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) where += QStringLiteral(", ") + shown("QT_QPA_PLATFORM");
  QStringList reasons;
  for (const auto& [type, message] : heldMessages) {
    QString m = message.simplified();
    if (m.endsWith(QLatin1Char('.'))) m.chop(1);
    reasons << m;
  }
  // Of the fatal text only the plugins there are: "reinstalling may fix it" fixes nothing here.
  const qsizetype at = fatal.indexOf(QLatin1String("Available platform plugins are:"));
  if (at >= 0) reasons << fatal.mid(at).simplified();
  QString line = QStringLiteral("zabel2: needs a graphical session (X11 or Wayland), and none could be reached (%1)").arg(where);
  if (!reasons.isEmpty()) line += QStringLiteral(": ") + reasons.join(QStringLiteral("; "));
  return line;
}

void HoldStartMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", StartFailure(message).toLocal8Bit().constData());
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
  if (const std::optional<QByteArray> noGlib = zabel::app::PreferredNoGlib(qEnvironmentVariableIsSet("QT_NO_GLIB")))
    qputenv("QT_NO_GLIB", *noGlib);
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
