// The writer of the game's files: every file the game writes is replaced whole,
// through a temporary file beside it, and a file it must not lose is first kept as a
// copy. A failed step throws IoError (see TextFile.h for the codes).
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

}  // namespace zabel
