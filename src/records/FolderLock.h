// One running game per game folder. A start takes the folder's lock before it reads
// or writes any file there; a second start on the same folder finds it taken and does
// not play on the same files. The lock belongs to the process: the kernel drops it when
// the process ends however it ends, so a crash or a kill leaves no stale lock behind.
//
//   - Linux and macOS: flock() on the folder itself (no file is created);
//   - Windows: <folder>\game.lock opened with no sharing and deleted on close, so that
//     a second open fails with a sharing violation until the first process is gone.
#pragma once
#include <filesystem>

namespace zabel {

class FolderLock {
 public:
  // Tries to take the lock of `folder` once, without waiting.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();  // releases it
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Another process holds the lock: a game runs on this folder.
  bool heldElsewhere() const { return state_ == State::HeldElsewhere; }
  // This process holds it. Neither this nor heldElsewhere when the folder cannot be
  // locked at all (it is missing, or its file system has no locks): the game then
  // plays unguarded, as it would without the lock.
  bool held() const { return state_ == State::Held; }
  // Why the lock could not be taken at all (the OS's error code), 0 otherwise.
  int error() const { return error_; }

 private:
  enum class State { Held, HeldElsewhere, Unavailable };
  State state_ = State::Unavailable;
  int error_ = 0;
#if defined(_WIN32)
  void* handle_ = nullptr;
#elif !defined(__EMSCRIPTEN__)
  int fd_ = -1;
#endif
};

}  // namespace zabel
