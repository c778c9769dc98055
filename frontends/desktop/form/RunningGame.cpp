// The running game's socket and the second start's request (RunningGame.h).
#include "desktop/form/RunningGame.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <memory>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#include <unistd.h>
#define ZABEL_RUNNING_POSIX 1
#endif

namespace zabel::app {

namespace {

// What the second start asks, and what the running game answers once its window is forward.
constexpr char kAsk[] = "zabel2 forward\n";
constexpr char kAnswer[] = "zabel2 forwarded\n";
// How long the second start waits for the answer before it gives up and shows its box.
constexpr int kAnswerWaitMs = 5000;

QString SocketFor(const std::filesystem::path& folder) {
#ifdef _WIN32
  const QString dir;
#else
  const QString dir = RunningGameUserFolder();
  if (dir.isEmpty()) return {};
#endif
  return RunningGameSocketName(RunningGameKey(folder), dir);
}

}  // namespace

QString RunningGameSocketName(const QString& folderKey, const QString& userFolder) {
  // A short name: a Unix socket's whole path must fit in about a hundred bytes.
  const QByteArray hash = QCryptographicHash::hash(folderKey.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
  const QString name = QStringLiteral("zabel2-") + QString::fromLatin1(hash);
  return userFolder.isEmpty() ? name : userFolder + QLatin1Char('/') + name;
}

QString RunningGameKey(const std::filesystem::path& folder) {
#ifdef ZABEL_RUNNING_POSIX
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0)
    return QStringLiteral("dev %1 ino %2").arg(static_cast<qulonglong>(st.st_dev)).arg(static_cast<qulonglong>(st.st_ino));
#endif
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  const std::u8string u8 = (ec ? folder : canonical).u8string();
  return QStringLiteral("path ") + QString::fromUtf8(reinterpret_cast<const char*>(u8.data()), static_cast<qsizetype>(u8.size()));
}

QString RunningGameUserFolder() {
#ifdef ZABEL_RUNNING_POSIX
  // The session's own runtime folder is this user's alone by its rules.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists()) return runtime;
  // Else a folder of our own in the shared temporary folder, which anybody may write:
  // one made by somebody else, or a link, is not used.
  const QString dir = QDir::tempPath() + QStringLiteral("/zabel2-%1").arg(::getuid());
  const QByteArray native = QFile::encodeName(dir);
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
      (st.st_mode & 077) != 0)
    return {};
  return dir;
#else
  return {};
#endif
}

RunningGameServer::RunningGameServer(const std::filesystem::path& folder, std::function<void()> bringForward,
                                     QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), bringForward_(std::move(bringForward)) {
  const QString name = SocketFor(folder);
  if (name.isEmpty()) return;
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // This game holds the folder's lock, so a socket of that name is left over from a
  // game that ended without closing it (a crash, a kill): nobody else listens there.
  QLocalServer::removeServer(name);
  if (!server_->listen(name)) return;
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      connect(s, &QLocalSocket::readyRead, this, [this, s] {
        if (!s->canReadLine()) {
          if (s->bytesAvailable() > 64) s->abort();  // no request of ours is that long
          return;
        }
        if (s->readLine(64) == kAsk) {
          bringForward_();
          s->write(kAnswer);
          s->flush();
        }
        s->disconnectFromServer();
      });
    }
  });
}

bool RunningGameServer::listening() const { return server_->isListening(); }

void AskRunningGameForward(const std::filesystem::path& folder, QObject* context, std::function<void(bool)> done) {
  auto* socket = new QLocalSocket(context);
  auto* timer = new QTimer(socket);
  auto finished = std::make_shared<bool>(false);
  QPointer<QLocalSocket> guard(socket);
  // Once, from the event loop: the socket may report inside its own calls (a missing
  // server inside connectToServer), where `done` must not run a box's loop.
  auto finish = [guard, finished, done, context](bool forwarded) {
    if (*finished) return;
    *finished = true;
    QMetaObject::invokeMethod(
        context,
        [guard, done, forwarded] {
          if (guard) guard->deleteLater();
          done(forwarded);
        },
        Qt::QueuedConnection);
  };
  const QString name = SocketFor(folder);
  if (name.isEmpty()) {
    finish(false);
    return;
  }
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, socket, [finish] { finish(false); });
  QObject::connect(socket, &QLocalSocket::connected, socket, [socket] { socket->write(kAsk); });
  QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, finish] {
    if (socket->canReadLine()) finish(socket->readLine(64) == kAnswer);
  });
  QObject::connect(socket, &QLocalSocket::errorOccurred, socket, [socket, finish](QLocalSocket::LocalSocketError e) {
    // The answer may come with the running game's hang-up: it is read first.
    if (e == QLocalSocket::PeerClosedError && socket->canReadLine()) {
      finish(socket->readLine(64) == kAnswer);
      return;
    }
    finish(false);
  });
  timer->start(kAnswerWaitMs);
  socket->connectToServer(name);
}

}  // namespace zabel::app
