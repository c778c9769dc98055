// The text-file layer: the line and number reader, and files opened for reading or
// written through a temporary file that replaces the old one at close (or, where no
// temporary file can be made, written in place).
#include "records/TextFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "records/FileError.h"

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

namespace zabel {

namespace fs = std::filesystem;

namespace {

constexpr int kCannotOpen = 103;
constexpr int kDiskFull = 101;
constexpr int kNotANumber = 106;
constexpr unsigned char kCR = 13, kLF = 10, kEndOfFile = 26;

// The OS error code of the step that just failed, never 0 (an error with code 0
// would read as success).
int LastOsError() { return errno != 0 ? errno : kDiskFull; }

// --- the few OS calls the files need, one form per platform ---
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
int OsOpenNoWait(const fs::path& p, int flags) {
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

bool IsHexDigit(unsigned char c, uint32_t& value) {
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  else return false;
  return true;
}

}  // namespace

// --- the reader ---

size_t MemorySource::Read(char* buf, size_t n) {
  const size_t k = std::min(n, bytes_.size() - pos_);
  if (k > 0) std::memcpy(buf, bytes_.data() + pos_, k);
  pos_ += k;
  return k;
}

bool TextReader::Fill() {
  if (end_) return false;
  if (pos_ < len_) return true;
  if (!buf_) buf_ = std::make_unique<char[]>(kBufferSize);
  len_ = src_.Read(buf_.get(), kBufferSize);
  pos_ = 0;
  if (len_ == 0) {
    end_ = true;
    return false;
  }
  // A byte 26 is the end of the file: keep only what comes before it.
  const void* eof = std::memchr(buf_.get(), kEndOfFile, len_);
  if (eof != nullptr) {
    len_ = static_cast<size_t>(static_cast<const char*>(eof) - buf_.get());
    // Once the bytes before it are used up there is nothing more to read.
    eofPending_ = true;
    if (len_ == 0) {
      end_ = true;
      return false;
    }
  }
  return true;
}

int TextReader::Peek() {
  if (pos_ >= len_) {
    if (eofPending_) end_ = true;
    if (!Fill()) return -1;
  }
  return static_cast<unsigned char>(buf_[pos_]);
}

bool TextReader::AtEnd() { return Peek() < 0; }

void TextReader::SkipLineEnd() {
  if (Peek() == kCR) {
    ++pos_;
    if (Peek() == kLF) ++pos_;
  }
}

std::string TextReader::ReadLine() {
  std::string line;
  while (Peek() >= 0) {
    const char* start = buf_.get() + pos_;
    const size_t avail = len_ - pos_;
    const void* cr = std::memchr(start, kCR, avail);
    if (cr != nullptr) {
      const size_t k = static_cast<size_t>(static_cast<const char*>(cr) - start);
      line.append(start, k);
      pos_ += k;
      break;
    }
    // A line longer than the buffer: at most the rest of the file, so its memory
    // stays within the file's size instead of doubling past it.
    if (line.empty()) line.reserve(avail + static_cast<size_t>(std::min<uint64_t>(src_.Remaining(), SIZE_MAX / 2)));
    line.append(start, avail);
    pos_ += avail;
  }
  SkipLineEnd();
  return line;
}

int32_t TextReader::ReadNumber() {
  int c;
  while ((c = Peek()) >= 0 && c <= ' ') ++pos_;
  if (c < 0) return 0;

  char token[32];
  size_t length = 0;
  while (length < sizeof token && (c = Peek()) > ' ') {
    token[length++] = static_cast<char>(c);
    ++pos_;
  }
  const std::optional<int32_t> value = ParseNumberToken(std::string_view(token, length));
  if (!value) throw IoError(kNotANumber);

  // The rest of the line, characters beyond the 32nd included, up to its line end.
  while ((c = Peek()) >= 0 && c != kCR) {
    const void* cr = std::memchr(buf_.get() + pos_, kCR, len_ - pos_);
    pos_ = cr ? static_cast<size_t>(static_cast<const char*>(cr) - buf_.get()) : len_;
  }
  SkipLineEnd();
  return *value;
}

std::optional<int32_t> ParseNumberToken(std::string_view token) {
  if (token.empty()) return std::nullopt;
  if (token[0] == '$') {
    if (token.size() == 1) return std::nullopt;
    uint32_t pattern = 0;
    int significant = 0;
    for (size_t i = 1; i < token.size(); ++i) {
      uint32_t digit;
      if (!IsHexDigit(static_cast<unsigned char>(token[i]), digit)) return std::nullopt;
      if (significant > 0 || digit != 0) ++significant;
      if (significant > 8) return std::nullopt;
      pattern = (pattern << 4) | digit;
    }
    return static_cast<int32_t>(pattern);
  }
  size_t i = 0;
  bool negative = false;
  if (token[0] == '+' || token[0] == '-') {
    negative = token[0] == '-';
    i = 1;
  }
  if (i == token.size()) return std::nullopt;
  // The magnitude, stopped once it is beyond any 32-bit value.
  int64_t magnitude = 0;
  for (; i < token.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(token[i]);
    if (c < '0' || c > '9') return std::nullopt;
    if (magnitude <= 2147483648LL) magnitude = magnitude * 10 + (c - '0');
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string NumberText(int32_t value) { return std::to_string(value); }

// --- files for reading ---

size_t InputTextFile::FdSource::Read(char* buf, size_t n) {
  const long long r = OsRead(fd, buf, n);
  if (r < 0) throw IoError(LastOsError());
  left -= std::min<uint64_t>(left, static_cast<uint64_t>(r));
  return static_cast<size_t>(r);
}

InputTextFile::InputTextFile(const fs::path& path) {
  errno = 0;
  const int fd = OsOpenRead(path);
  if (fd < 0) throw IoError(kCannotOpen);
  // A folder or a device in place of the file cannot be opened as a text file (a
  // device could also feed the reader without end).
  uint64_t size = 0;
  if (!OsRegularFileSize(fd, size)) {
    (void)OsClose(fd);
    throw IoError(kCannotOpen);
  }
  src_.fd = fd;
  src_.left = size;
}

InputTextFile::~InputTextFile() {
  if (src_.fd >= 0) (void)OsClose(src_.fd);
}

void InputTextFile::Close() {
  const int fd = src_.fd;
  src_.fd = -1;
  if (fd < 0) throw IoError(kCannotOpen);  // closing a file that is not open
  errno = 0;
  if (OsClose(fd) != 0) throw IoError(LastOsError());
}

void ReadTextFile(const fs::path& path, const std::function<void(InputTextFile&)>& body) {
  InputTextFile file(path);
  try {
    body(file);
  } catch (...) {
    file.Close();  // a failing close replaces the error that brought us here
    throw;
  }
  file.Close();
}

// --- files for writing ---

fs::path WriteTarget(const fs::path& path) {
  std::error_code ec;
  // Through a link the file it points to is replaced, not the link.
  if (fs::is_symlink(path, ec)) {
    fs::path real = fs::canonical(path, ec);
    if (!ec) return real;
  }
  return path;
}

OutputTextFile::OutputTextFile(const fs::path& path) : target_(WriteTarget(path)) {
  std::error_code ec;
  const fs::file_status st = fs::status(target_, ec);
  const bool exists = !ec && fs::exists(st);
  // What could not be opened for writing cannot be replaced either: a folder, a pipe
  // or a device in its place, or a read-only file.
  if (exists && (!fs::is_regular_file(st) || !OsWritable(target_))) throw IoError(kCannotOpen);

  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    fs::path temp = target_;
    temp += "." + std::to_string(OsProcessId()) + "-" + std::to_string(counter++) + ".tmp";
    errno = 0;
    fd_ = OsCreateNew(temp);
    if (fd_ >= 0) temp_ = temp;
    else if (errno != EEXIST) break;
  }
  if (fd_ >= 0) {
    if (exists) OsCopyMode(fd_, target_);
    return;
  }
  // No temporary file beside it (the folder is read-only, say): a file that can itself
  // be opened for writing is written in place at Close.
  if (exists) {
    errno = 0;
    fd_ = OsOpenWriteExisting(target_);
    if (fd_ >= 0) {
      inPlace_ = true;
      return;
    }
  }
  throw IoError(kCannotOpen);
}

OutputTextFile::~OutputTextFile() {
  if (fd_ >= 0) {
    (void)OsClose(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    std::error_code ec;
    fs::remove(temp_, ec);
  }
}

void OutputTextFile::Flush() {
  size_t done = 0;
  while (done < pending_.size()) {
    errno = 0;
    const long long r = OsWrite(fd_, pending_.data() + done, pending_.size() - done);
    if (r < 0) throw IoError(LastOsError());
    // The OS took only part of it: the disk (or the file size allowed) is full.
    if (static_cast<size_t>(r) < pending_.size() - done) throw IoError(kDiskFull);
    done += static_cast<size_t>(r);
  }
  pending_.clear();
}

void OutputTextFile::WriteBytes(std::string_view bytes) {
  if (fd_ < 0) throw IoError(kCannotOpen);
  pending_.append(bytes);
  // In place, nothing is written before Close: the old file stays whole as long as
  // it can.
  if (!inPlace_ && pending_.size() >= 16 * 1024) {
    try {
      Flush();
    } catch (...) {
      Abandon();
      throw;
    }
  }
}

void OutputTextFile::WriteLine(std::string_view bytes) {
  if (fd_ < 0) throw IoError(kCannotOpen);
  pending_.append(bytes);
  WriteBytes("\r\n");
}

void OutputTextFile::WriteNumber(int32_t value) { WriteLine(NumberText(value)); }

void OutputTextFile::Abandon() {
  const int fd = fd_;
  fd_ = -1;
  pending_.clear();
  int closeError = 0;
  if (fd >= 0) {
    errno = 0;
    if (OsClose(fd) != 0) closeError = LastOsError();
  }
  if (!temp_.empty()) {
    std::error_code ec;
    fs::remove(temp_, ec);
    temp_.clear();
  }
  if (closeError != 0) throw IoError(closeError);
}

void OutputTextFile::CloseInPlace() {
  // The new bytes go over the old ones from the start, then the old file's rest is
  // cut off: a crash in between leaves the new lines first, the old ones after them.
  try {
    const uint64_t size = pending_.size();
    errno = 0;
    if (OsRewind(fd_) != 0) throw IoError(LastOsError());
    Flush();
    errno = 0;
    if (OsTruncate(fd_, size) != 0) throw IoError(LastOsError());
    errno = 0;
    if (OsSync(fd_) != 0) throw IoError(LastOsError());
  } catch (...) {
    Abandon();
    throw;
  }
  const int fd = fd_;
  fd_ = -1;
  errno = 0;
  if (OsClose(fd) != 0) throw IoError(LastOsError());
}

void OutputTextFile::Close() {
  if (fd_ < 0) throw IoError(kCannotOpen);
  if (inPlace_) {
    CloseInPlace();
    return;
  }
  try {
    Flush();
    errno = 0;
    if (OsSync(fd_) != 0) throw IoError(LastOsError());
  } catch (...) {
    Abandon();
    throw;
  }
  const int fd = fd_;
  fd_ = -1;
  errno = 0;
  if (OsClose(fd) != 0) {
    const int code = LastOsError();
    Abandon();
    throw IoError(code);
  }
  if (!OsReplace(temp_, target_)) {
    Abandon();
    throw IoError(kCannotOpen);
  }
  temp_.clear();
  OsSyncFolder(target_.parent_path());
}

void WriteTextFile(const fs::path& path, const std::function<void(OutputTextFile&)>& body,
                   const fs::path& keepOldAs) {
  OutputTextFile file(path);
  try {
    if (!keepOldAs.empty()) KeepCopy(path, keepOldAs);
    body(file);
  } catch (...) {
    file.Abandon();  // a failing close replaces the error that brought us here
    throw;
  }
  file.Close();
}

void KeepCopy(const fs::path& file, const fs::path& copy) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(copy, ec))) {
    if (fs::is_regular_file(fs::status(copy, ec))) return;  // the older copy is kept
    throw IoError(kCannotOpen);
  }
  if (!fs::exists(fs::status(file, ec))) return;  // nothing to keep

  errno = 0;
  const int in = OsOpenRead(file);
  if (in < 0) throw IoError(kCannotOpen);
  struct CloseIn {
    int fd;
    ~CloseIn() { (void)OsClose(fd); }
  } closeIn{in};
  WriteTextFile(copy, [&](OutputTextFile& out) {
    std::string chunk(64 * 1024, '\0');
    for (;;) {
      errno = 0;
      const long long r = OsRead(in, chunk.data(), chunk.size());
      if (r < 0) throw IoError(LastOsError());
      if (r == 0) break;
      out.WriteBytes(std::string_view(chunk.data(), static_cast<size_t>(r)));
    }
  });
  // The copy is as private as the file it keeps.
  const fs::file_status st = fs::status(file, ec);
  if (!ec) fs::permissions(copy, st.permissions(), ec);
}

namespace {

// The process id of a temporary file's name: `name` is exactly `prefix`, a process
// id, "-", a counter and ".tmp", both numbers in decimal without leading zeros.
template <class String>
std::optional<int> TemporaryFileProcess(const String& name, const String& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  size_t i = prefix.size();
  auto number = [&](long long& value) {
    const size_t from = i;
    value = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - from < 10) value = value * 10 + (name[i++] - '0');
    const size_t digits = i - from;
    return digits > 0 && (digits == 1 || name[from] != '0');
  };
  long long pid = 0, n = 0;
  if (!number(pid) || i >= name.size() || name[i++] != '-' || !number(n)) return std::nullopt;
  static const char tail[] = ".tmp";
  if (name.size() - i != 4) return std::nullopt;
  for (size_t k = 0; k < 4; ++k)
    if (name[i + k] != tail[k]) return std::nullopt;
  if (pid <= 0 || pid > INT_MAX) return std::nullopt;
  return static_cast<int>(pid);
}

}  // namespace

void RemoveStaleTemporaryFiles(const fs::path& path) {
  const fs::path target = WriteTarget(path);
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  fs::path::string_type prefix = target.filename().native();
  prefix += '.';
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::optional<int> pid = TemporaryFileProcess(it->path().filename().native(), prefix);
    if (!pid || OsProcessRuns(*pid)) continue;
    std::error_code e;
    if (!fs::is_regular_file(it->symlink_status(e)) || e) continue;
    fs::remove(it->path(), e);
  }
}

}  // namespace zabel
