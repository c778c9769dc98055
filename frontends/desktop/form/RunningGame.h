// A second start on the same records brings the running game forward. The game that
// holds the folder's lock (FolderLock, which stays the guarantee of one game per
// folder) listens on a local socket named from the folder; a second start finds the
// lock taken, asks through the socket for the window, and ends without a box once the
// running game has answered. Where nobody answers, the second start says so in its box
// as before.
//
// The socket lies in a place of this user's alone: $XDG_RUNTIME_DIR where it is set,
// else a folder zabel2-<uid> in the temporary folder, made for this user only (mode
// 0700, owned by the user, no link); where neither is to be had, the game does not
// listen. On Windows the socket is a named pipe of the user's session.
#pragma once
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>

class QLocalServer;

namespace zabel::app {

// The socket's name for the records folder known by `folderKey` (RunningGameKey) in
// the per-user folder `userFolder` (empty: a bare name, as Windows's pipes have).
QString RunningGameSocketName(const QString& folderKey, const QString& userFolder);

// What names a folder, whatever path leads to it: the device and file numbers where
// the system has them (a link or a bind mount meets the same lock and the same
// socket), else the folder's canonical path.
QString RunningGameKey(const std::filesystem::path& folder);

// The per-user folder for the socket, made where needed; empty when none is safe.
QString RunningGameUserFolder();

// The running game's side: answers each second start on `folder` by calling
// `bringForward` and saying so.
class RunningGameServer : public QObject {
  Q_OBJECT

 public:
  RunningGameServer(const std::filesystem::path& folder, std::function<void()> bringForward, QObject* parent);
  bool listening() const;

 private:
  QLocalServer* server_;
  std::function<void()> bringForward_;
};

// The second start's side: asks the game running on `folder` to come forward. Calls
// `done(true)` once it said it did, `done(false)` when it cannot be reached or gives
// no answer within a few seconds; exactly once, from the event loop, while `context` lives.
void AskRunningGameForward(const std::filesystem::path& folder, QObject* context, std::function<void(bool)> done);

}  // namespace zabel::app
