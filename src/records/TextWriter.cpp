// The writer: files written through a temporary file that replaces the old one at
// close (or, where no temporary file can be made, written in place), and the copies
// kept of files before they are replaced.
#include "records/TextWriter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "records/FileError.h"
#include "records/OsFile.h"

#include "records/TextReader.h"

namespace zabel {

namespace fs = std::filesystem;
using namespace os;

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

}  // namespace zabel
