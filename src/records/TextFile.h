// The game's text files, in the manner of the old run-time library's text files:
// open for reading, create for writing, read a line, read a number, write a line,
// write a number, close. Every step is checked as it returns and a failed step
// throws IoError with its code:
//   - a file that cannot be opened (or, when writing, cannot be replaced) is 103, and
//     so is anything in a file's place that is not a regular file (a folder, a named
//     pipe, a device), refused without waiting on it;
//   - a failure while reading, writing or closing an open file is the OS error code;
//     a write that the OS takes only in part is 101 (disk full), and a write beyond
//     the file-size limit is the OS code EFBIG (the limit's signal does not end the
//     game);
//   - a number line that holds no number is 106.
// The reader works on a byte source, so the game's files and a test's bytes in
// memory go through the same parser.
//
// Text line format: a line is every byte up to the next carriage return; the CR and
// one line feed right after it are the line end. A line feed on its own is an
// ordinary byte. A byte 26 ends the file. Lines have no length limit.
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
  // file the empty text, which is no error.
  std::string ReadLine();
  // A number line: characters of code 32 or below are skipped across line ends; at
  // the end of the file the value is 0 (no error); then at most 32 characters above
  // code 32 are converted (ParseNumberToken), and the rest of the line with its line
  // end is skipped. Throws IoError(106) when the characters are no number.
  int32_t ReadNumber();
  // True when no byte is left (the end of the bytes or a byte 26).
  bool AtEnd();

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

// A file created for writing that replaces its target only when it is closed: the
// lines go to a temporary file in the same folder, named <file>.<pid>-<n>.tmp, which
// Close flushes, syncs and renames over the target. Until then, and whenever a step
// fails, the target stays as it was and the temporary file is removed.
//
// Where no temporary file can be created beside it (a read-only folder whose files
// are writable), an existing target that can itself be opened for writing is written
// in place instead: the lines are held until Close, which writes them over the old
// bytes, cuts the rest and syncs. Only then is the replace not atomic: a crash or a
// failure during Close can leave a mixture of the new and the old file.
class OutputTextFile {
 public:
  // Fails with 103 when the target cannot be written (a folder, a pipe or a device in
  // its place, a read-only file, a missing folder), or when neither a temporary file
  // nor the target itself can be opened.
  explicit OutputTextFile(const std::filesystem::path& path);
  ~OutputTextFile();  // abandons the file if Close was never reached
  OutputTextFile(const OutputTextFile&) = delete;
  OutputTextFile& operator=(const OutputTextFile&) = delete;

  // The bytes followed by CR LF.
  void WriteLine(std::string_view bytes);
  // NumberText(value) followed by CR LF.
  void WriteNumber(int32_t value);
  // The bytes as they are, without a line end.
  void WriteBytes(std::string_view bytes);
  // Writes out what is buffered, syncs, closes and replaces the target. Any failure
  // removes the temporary file and throws: the OS code for writing, syncing and
  // closing (101 for a write taken only in part), 103 when the replace fails.
  void Close();
  // Closes and removes the temporary file; the target is untouched. A failing close
  // throws its OS error code (the temporary file is removed all the same).
  void Abandon();
  // True when the target is written in place (no temporary file could be created).
  bool inPlace() const { return inPlace_; }

 private:
  void Flush();
  void CloseInPlace();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool inPlace_ = false;
  std::string pending_;
};

// Opens `path`, runs `body` on it and closes it, the close checked on every way out:
// when `body` throws, the file is closed and a failing close replaces the error.
void ReadTextFile(const std::filesystem::path& path, const std::function<void(InputTextFile&)>& body);
// Creates `path` (as OutputTextFile), runs `body` and closes it; when `body` throws,
// the new file is abandoned and the old one stays. With `keepOldAs`, the old file is
// first copied there (KeepCopy) once the new one is open, before anything is written.
void WriteTextFile(const std::filesystem::path& path, const std::function<void(OutputTextFile&)>& body,
                   const std::filesystem::path& keepOldAs = {});

// Copies `file` byte for byte to `copy` (written as OutputTextFile writes), unless a
// regular file `copy` is already there: that older copy is kept. Nothing happens when
// `file` does not exist. Throws 103 when `file` cannot be read or `copy` cannot be
// created (or something other than a regular file stands in its place), and the OS
// code when the copy fails part-way; `file` is never changed.
void KeepCopy(const std::filesystem::path& file, const std::filesystem::path& copy);

// The file that a write to `path` replaces: through a symbolic link, the file it
// points to. Its temporary files lie beside that file.
std::filesystem::path WriteTarget(const std::filesystem::path& path);

// Removes the temporary files that writes of `path` left behind when their process
// was killed part-way: files named exactly <file>.<pid>-<n>.tmp beside the target
// (decimal numbers, as the writer makes them) whose process no longer runs. Files of
// any other name, of a process that runs (this one included) and anything that is
// not a regular file are left alone. Best effort: what cannot be removed stays, and
// nothing is reported.
void RemoveStaleTemporaryFiles(const std::filesystem::path& path);

}  // namespace zabel
