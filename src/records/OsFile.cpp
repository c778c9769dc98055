// The operating system's file calls of the records layer, one form per platform.
#include "records/OsFile.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace zabel::os {

namespace fs = std::filesystem;

int LastOsError() { return errno != 0 ? errno : kDiskFull; }

#ifdef _WIN32
// Not built on Windows yet: the calls are the CRT's, and the replace is
// MoveFileExW(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH),
// which replaces the old file in one step and returns only once it is on the disk.
int OsOpenRead(const fs::path& p) {
  int fd = -1;
  if (_wsopen_s(&fd, p.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO, 0) != 0) return -1;
  return fd;
}
int OsCreateNew(const fs::path& p) {
  int fd = -1;
  if (_wsopen_s(&fd, p.c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL, _SH_DENYWR, _S_IREAD | _S_IWRITE) != 0)
    return -1;
  return fd;
}
int OsOpenWriteExisting(const fs::path& p) {
  int fd = -1;
  if (_wsopen_s(&fd, p.c_str(), _O_WRONLY | _O_BINARY, _SH_DENYWR, 0) != 0) return -1;
  return fd;
}
int OsRewind(int fd) { return _lseeki64(fd, 0, SEEK_SET) == 0 ? 0 : -1; }
int OsTruncate(int fd, uint64_t size) { return _chsize_s(fd, static_cast<long long>(size)) == 0 ? 0 : -1; }
long long OsRead(int fd, char* buf, size_t n) { return _read(fd, buf, static_cast<unsigned>(n)); }
long long OsWrite(int fd, const char* buf, size_t n) { return _write(fd, buf, static_cast<unsigned>(n)); }
int OsSync(int fd) { return _commit(fd); }
int OsClose(int fd) { return _close(fd); }
bool OsRegularFileSize(int fd, uint64_t& size) {
  struct _stat64 st;
  if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFREG) == 0) return false;
  size = static_cast<uint64_t>(st.st_size);
  return true;
}
bool OsReplace(const fs::path& from, const fs::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
bool OsWritable(const fs::path& p) { return _waccess(p.c_str(), 2) == 0; }
void OsCopyMode(int, const fs::path&) {}
void OsSyncFolder(const fs::path&) {}
int OsProcessId() { return _getpid(); }
bool OsProcessRuns(int pid) {
  HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (h == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;  // it runs, under another user
  DWORD code = 0;
  const bool runs = GetExitCodeProcess(h, &code) == 0 || code == STILL_ACTIVE;
  CloseHandle(h);
  return runs;
}
#else
// Opens without waiting: a named pipe would otherwise hold the open until a writer
// (or a reader) comes. Anything but a regular file is refused right after, so the
// flag is cleared again for the file's reads and writes.
static int OsOpenNoWait(const fs::path& p, int flags) {
  int fd;
  do fd = ::open(p.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return fd;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    (void)::close(fd);
    errno = 0;
    return -1;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl != -1) (void)::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}
int OsOpenRead(const fs::path& p) { return OsOpenNoWait(p, O_RDONLY); }
int OsOpenWriteExisting(const fs::path& p) { return OsOpenNoWait(p, O_WRONLY); }
int OsCreateNew(const fs::path& p) {
  int fd;
  do fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}
int OsRewind(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0 ? 0 : -1; }
int OsTruncate(int fd, uint64_t size) {
  int r;
  do r = ::ftruncate(fd, static_cast<off_t>(size));
  while (r < 0 && errno == EINTR);
  return r;
}
long long OsRead(int fd, char* buf, size_t n) {
  ssize_t r;
  do r = ::read(fd, buf, n);
  while (r < 0 && errno == EINTR);
  return r;
}
// A write beyond the file-size limit (ulimit -f) raises SIGXFSZ, which would end the
// game on the spot and leave the temporary file behind. The signal is held back for
// the write and taken off again if the write raised it, so that the write's own
// failure (EFBIG) is reported like any other.
long long OsWrite(int fd, const char* buf, size_t n) {
  sigset_t xfsz, before;
  sigemptyset(&xfsz);
  sigaddset(&xfsz, SIGXFSZ);
  const bool held = ::pthread_sigmask(SIG_BLOCK, &xfsz, &before) == 0;
  ssize_t r;
  do r = ::write(fd, buf, n);
  while (r < 0 && errno == EINTR);
  const int error = errno;
  if (held) {
    if (r < 0 && error == EFBIG) {
      const struct timespec now = {0, 0};
      while (::sigtimedwait(&xfsz, nullptr, &now) == SIGXFSZ) {
      }
    }
    (void)::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  errno = error;
  return r;
}
int OsSync(int fd) {
  int r;
  do r = ::fsync(fd);
  while (r < 0 && errno == EINTR);
  return r;
}
// A close interrupted by a signal has released the descriptor all the same on
// Linux, so it is not repeated.
int OsClose(int fd) { return ::close(fd) == 0 || errno == EINTR ? 0 : -1; }
bool OsRegularFileSize(int fd, uint64_t& size) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<uint64_t>(st.st_size);
  return true;
}
// rename() replaces the target in one step: a reader sees the old file or the new
// one, never a mixture, and a crash leaves one of the two.
bool OsReplace(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }
bool OsWritable(const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; }
// The new file keeps the permissions the player gave the old one.
void OsCopyMode(int fd, const fs::path& old) {
  struct stat st;
  if (::stat(old.c_str(), &st) == 0) (void)::fchmod(fd, st.st_mode & 07777);
}
// Makes the rename itself durable. The file is already replaced when this runs, so
// a failure here is not the save's failure and is not reported.
void OsSyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  (void)::close(fd);
}
int OsProcessId() { return static_cast<int>(::getpid()); }
// A process that exists runs, also one of another user (EPERM); only "no such
// process" says it is gone.
bool OsProcessRuns(int pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }
#endif

}  // namespace zabel::os
