// The reader of the game's text files: lines and number lines over a byte source
// (a file or a test's bytes in memory go through the same parser), and files opened
// for reading. A failed step throws IoError (see TextFile.h for the codes).
//
// Text line format: a line is every byte up to the next carriage return or line feed;
// CR LF, a CR alone and a line feed alone are each one line end (a file from a Unix
// editor reads as the game's own, which end their lines with CR LF). A byte 26 ends
// the file. Lines have no length limit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zabel {

// Where the reader takes its bytes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Copies up to n bytes into buf and returns how many; 0 only at the end.
  // A failure throws IoError with the OS error code.
  virtual size_t Read(char* buf, size_t n) = 0;
  // How many bytes Read may still hand out, as far as the source knows; 0 when it
  // cannot tell. Lets a long line take its memory in one piece.
  virtual uint64_t Remaining() const { return 0; }
};

// Bytes held in memory (the caller keeps them alive).
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  size_t Read(char* buf, size_t n) override;
  uint64_t Remaining() const override { return bytes_.size() - pos_; }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// Lines and number lines over a byte source, buffered.
class TextReader {
 public:
  explicit TextReader(ByteSource& source) : src_(source) {}
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // The next line without its line end, then past the line end. At the end of the
  // file the empty text, which is no error (but see endedEarly).
  std::string ReadLine();
  // A number line: characters of code 32 or below are skipped across line ends; at
  // the end of the file the value is 0 (no error, but see endedEarly); then at most
  // 32 characters above code 32 are converted (ParseNumberToken), and the rest of the
  // line with its line end is skipped. Throws IoError(106) when the characters are no
  // number.
  int32_t ReadNumber();
  // True when no byte is left (the end of the bytes or a byte 26).
  bool AtEnd();
  // True once a ReadLine or ReadNumber found the end of the file instead of its value:
  // the file was short or cut, and what it gave for the missing values is no value the
  // file holds.
  bool endedEarly() const { return endedEarly_; }

 private:
  // The next byte, or -1 at the end of the file; does not consume it.
  int Peek();
  bool Fill();
  void SkipLineEnd();

  ByteSource& src_;
  static constexpr size_t kBufferSize = 64 * 1024;
  std::unique_ptr<char[]> buf_;  // kBufferSize bytes, allocated at the first read
  size_t len_ = 0;                // bytes of buf_ that hold data
  size_t pos_ = 0;
  bool end_ = false;         // the source ran out, or the bytes before a byte 26 are used up
  bool eofPending_ = false;  // the buffer ends where a byte 26 stood
  bool endedEarly_ = false;
};

// The number of a number line's characters: an optional "+" or "-" and one or more
// decimal digits in the 32-bit range, or "$" and up to 8 significant hexadecimal
// digits (either case) taken as a 32-bit pattern. Nothing otherwise.
std::optional<int32_t> ParseNumberToken(std::string_view token);

// A number as the game writes it: decimal, "-" before a negative value.
std::string NumberText(int32_t value);

// A file open for reading. Opening fails with 103 for a missing file or folder, a
// file that cannot be read, and anything that is not a regular file (a named pipe is
// refused at once, without waiting for a writer).
class InputTextFile {
 public:
  explicit InputTextFile(const std::filesystem::path& path);
  ~InputTextFile();  // closes unchecked if Close was never reached
  InputTextFile(const InputTextFile&) = delete;
  InputTextFile& operator=(const InputTextFile&) = delete;

  std::string ReadLine() { return reader_.ReadLine(); }
  int32_t ReadNumber() { return reader_.ReadNumber(); }
  bool endedEarly() const { return reader_.endedEarly(); }
  // Every byte of the file as it is (no line or byte-26 rule applies), for a file
  // parsed as a whole; only before any line or number was read.
  std::string ReadAllBytes();
  // Closes the file; a failing close throws IoError with the OS error code.
  void Close();

 private:
  class FdSource : public ByteSource {
   public:
    int fd = -1;
    uint64_t left = 0;  // the file's size at opening, less what was read
    size_t Read(char* buf, size_t n) override;
    uint64_t Remaining() const override { return left; }
  };
  FdSource src_;
  TextReader reader_{src_};
};

// Every byte of the file at `path`, opened as InputTextFile opens it: a missing file,
// a folder, a named pipe or a device fails at once with IoError(103), never waits on a
// writer and never reads without end. For the game's pictures and sounds, which are
// decoded from memory afterwards.
std::string ReadFileBytes(const std::filesystem::path& path);

// Opens `path`, runs `body` on it and closes it, the close checked on every way out:
// when `body` throws, the file is closed and a failing close replaces the error.
void ReadTextFile(const std::filesystem::path& path, const std::function<void(InputTextFile&)>& body);

}  // namespace zabel
