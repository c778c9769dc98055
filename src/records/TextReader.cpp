// The reader: lines and number lines over a byte source, and files opened for
// reading.
#include "records/TextReader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "records/FileError.h"
#include "records/OsFile.h"

namespace zabel {

namespace fs = std::filesystem;
using namespace os;

namespace {

constexpr int kNotANumber = 106;
constexpr unsigned char kCR = 13, kLF = 10, kEndOfFile = 26;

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
  const int c = Peek();
  if (c == kCR) {
    ++pos_;
    if (Peek() == kLF) ++pos_;
  } else if (c == kLF) {
    ++pos_;
  }
}

namespace {

// The first CR or LF of [start, start + n), or nullptr.
const char* FindLineEnd(const char* start, size_t n) {
  const void* cr = std::memchr(start, kCR, n);
  const size_t beforeCr = cr ? static_cast<size_t>(static_cast<const char*>(cr) - start) : n;
  const void* lf = std::memchr(start, kLF, beforeCr);
  return static_cast<const char*>(lf ? lf : cr);
}

}  // namespace

std::string TextReader::ReadLine() {
  std::string line;
  if (Peek() < 0) endedEarly_ = true;
  while (Peek() >= 0) {
    const char* start = buf_.get() + pos_;
    const size_t avail = len_ - pos_;
    const char* end = FindLineEnd(start, avail);
    if (end != nullptr) {
      const size_t k = static_cast<size_t>(end - start);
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
  if (c < 0) {
    endedEarly_ = true;
    return 0;
  }

  char token[32];
  size_t length = 0;
  while (length < sizeof token && (c = Peek()) > ' ') {
    token[length++] = static_cast<char>(c);
    ++pos_;
  }
  const std::optional<int32_t> value = ParseNumberToken(std::string_view(token, length));
  if (!value) throw IoError(kNotANumber);

  // The rest of the line, characters beyond the 32nd included, up to its line end.
  while ((c = Peek()) >= 0 && c != kCR && c != kLF) {
    const char* end = FindLineEnd(buf_.get() + pos_, len_ - pos_);
    pos_ = end ? static_cast<size_t>(end - buf_.get()) : len_;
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

std::string InputTextFile::ReadAllBytes() {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(std::min<uint64_t>(src_.left, SIZE_MAX / 2)));
  char chunk[64 * 1024];
  while (const size_t n = src_.Read(chunk, sizeof chunk)) bytes.append(chunk, n);
  return bytes;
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

std::string ReadFileBytes(const fs::path& path) {
  std::string bytes;
  ReadTextFile(path, [&bytes](InputTextFile& f) { bytes = f.ReadAllBytes(); });
  return bytes;
}

}  // namespace zabel
