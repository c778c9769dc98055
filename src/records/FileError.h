// The file errors of the game. A failed file step raises one of these; it ends the
// routine and the running handler, and the window catches it at the handler's
// boundary and shows the error box. Messages are code page 932 byte texts.
#pragma once
#include <stdexcept>
#include <string>

namespace zabel {

// Base of every error that the window reports in its error box.
class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& message) : std::runtime_error(message) {}
  // The message as code page 932 bytes (what()).
  const std::string& message() const { return message_; }

 protected:
  void set_message(std::string m) { message_ = std::move(m); }

 private:
  std::string message_ = what();
};

// The run-time library's I/O error: a code and the message that belongs to it.
class IoError : public FileError {
 public:
  explicit IoError(int code);
  int code() const { return code_; }

 private:
  int code_;
};

// The message text of an I/O error code: the seven codes with their own texts
// (2, 3, 4, 5, 100, 101, 106), "I/O ｴﾗｰ (%d)" for every other code.
std::string IoErrorMessage(int code);

// A picture that cannot be loaded: "ﾌｧｲﾙ %s は開けません" with the full path.
class PictureError : public FileError {
 public:
  explicit PictureError(const std::string& fullPathCp932);
  // A picture the file layer refused before reading it (a folder, a named pipe or a
  // device in its place): the I/O error's own text, as a table in its place shows.
  explicit PictureError(const IoError& refused);
};

// The text of the error box for an error message: the message followed by "." when
// its last character has a higher code than "." (a two-byte character always does).
std::string ErrorBoxText(const std::string& message);

}  // namespace zabel
