#include "records/FileError.h"

#include "records/CodePage.h"

namespace zabel {

std::string IoErrorMessage(int code) {
  switch (code) {
    case 2: return sj("ﾌｧｲﾙが見つかりません");
    case 3: return sj("不正なﾌｧｲﾙ名です");
    case 4: return sj("ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます");
    case 5: return sj("ﾌｧｲﾙへのｱｸｾｽが拒否されました");
    case 100: return sj("ﾌｧｲﾙの末尾以降を読み込みました");
    case 101: return sj("ﾃﾞｨｽｸがいっぱいです");
    case 106: return sj("入力値が数値ではありません");
    default: return sj("I/O ｴﾗｰ (") + std::to_string(code) + ")";
  }
}

IoError::IoError(int code) : FileError(IoErrorMessage(code)), code_(code) {}

PictureError::PictureError(const std::string& fullPathCp932)
    : FileError(sj("ﾌｧｲﾙ ") + fullPathCp932 + sj(" は開けません")) {}

PictureError::PictureError(const IoError& refused) : FileError(refused.message()) {}

std::string ErrorBoxText(const std::string& message) {
  if (message.empty()) return message;
  // Find the start of the last character: a trailing byte preceded by a lead byte
  // belongs to a two-byte character, whose code is its lead byte's and so above ".".
  size_t i = 0, last = 0;
  while (i < message.size()) {
    last = i;
    i += (IsLeadByte(static_cast<unsigned char>(message[i])) && i + 1 < message.size()) ? 2 : 1;
  }
  if (static_cast<unsigned char>(message[last]) > static_cast<unsigned char>('.')) return message + ".";
  return message;
}

}  // namespace zabel
