// The game folder's lock, one form per platform.
#include "records/FolderLock.h"

#ifdef _WIN32
#include <windows.h>
#elif !defined(__EMSCRIPTEN__)
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace zabel {

#ifdef _WIN32
// Not built on Windows yet. The handle is the lock: no other process can open the
// file while it is open, and the kernel closes it (and so deletes the file) when the
// process ends.
FolderLock::FolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / L"game.lock";
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    handle_ = h;
    state_ = State::Held;
  } else if (const DWORD e = GetLastError(); e == ERROR_SHARING_VIOLATION) {
    state_ = State::HeldElsewhere;
  } else {
    error_ = e != 0 ? static_cast<int>(e) : -1;
  }
}

FolderLock::~FolderLock() {
  if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
}
#elif defined(__EMSCRIPTEN__)
// The browser's folder lives in the page's own memory: there is nobody to share it with.
FolderLock::FolderLock(const std::filesystem::path&) {}
FolderLock::~FolderLock() {}
#else
// A flock() lock belongs to the open folder, not to a file name: two paths to one
// folder (a link, a bind mount) meet at the same lock. The descriptor is not passed
// on to programs the game starts (O_CLOEXEC), which would otherwise keep it.
FolderLock::FolderLock(const std::filesystem::path& folder) {
  int fd;
  do fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error_ = errno != 0 ? errno : -1;
    return;
  }
  int r;
  do r = ::flock(fd, LOCK_EX | LOCK_NB);
  while (r < 0 && errno == EINTR);
  if (r == 0) {
    fd_ = fd;
    state_ = State::Held;
    return;
  }
  if (errno == EWOULDBLOCK)
    state_ = State::HeldElsewhere;
  else
    error_ = errno != 0 ? errno : -1;  // no locks on this file system, among others
  (void)::close(fd);
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) (void)::close(fd_);  // closing the last descriptor drops the lock
}
#endif

}  // namespace zabel
