// The strict check of a record file's bytes (see RecordCheck.h). Lines follow the
// game's reader: a line ends at CR LF, at a CR alone or at a line feed alone (a file
// edited by hand may have any of them, mixed); a byte 26 at the very end is the old
// end-of-file mark.
#include "records/RecordCheck.h"

#include <vector>

#include "records/CodePage.h"
#include "records/RunHistory.h"
#include "records/TextFile.h"

namespace zabel {

namespace {

constexpr int kSaveNumbers = 18;
constexpr int kAchievementNumbers = 9;

struct Lines {
  std::vector<std::string_view> lines;
  bool lastEnded = true;  // the last line has its line end
};

Lines SplitLines(std::string_view b) {
  Lines out;
  size_t i = 0;
  while (i < b.size()) {
    const size_t end = b.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      out.lines.push_back(b.substr(i));
      out.lastEnded = false;
      break;
    }
    out.lines.push_back(b.substr(i, end - i));
    i = end + 1;
    if (b[end] == '\r' && i < b.size() && b[i] == '\n') ++i;
  }
  return out;
}

bool IsBlank(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}

// Bytes below 32 other than the line ends and tabs: no text file of the game has them.
bool HasControlBytes(std::string_view b) {
  for (unsigned char c : b)
    if (c < 32 && c != '\r' && c != '\n' && c != '\t') return true;
  return false;
}

bool IsCodePageText(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (IsLeadByte(b)) {
      if (i + 1 >= s.size() || !IsTrailByte(static_cast<unsigned char>(s[i + 1]))) return false;
      i += 2;
      continue;
    }
    if (b == 0x80 || b == 0xA0 || b >= 0xFD) return false;
    ++i;
  }
  return ToUtf8(s).find("\xEF\xBF\xBD") == std::string::npos;
}

// Lines `first`.. of `count` number lines, then nothing but blank lines.
RecordFault CheckNumbers(const Lines& l, size_t first, int count) {
  for (int k = 0; k < count; ++k) {
    const size_t at = first + static_cast<size_t>(k);
    const int lineNo = static_cast<int>(at) + 1;
    if (at >= l.lines.size()) return {RecordFault::cut, lineNo};
    if (!ParseNumberToken(Trimmed(l.lines[at]))) {
      // The last line without its line end may be a number cut short.
      if (at + 1 == l.lines.size() && !l.lastEnded && !IsBlank(l.lines[at])) return {RecordFault::cut, lineNo};
      return {RecordFault::notNumber, lineNo};
    }
  }
  const size_t end = first + static_cast<size_t>(count);
  for (size_t at = end; at < l.lines.size(); ++at)
    if (!IsBlank(l.lines[at])) return {RecordFault::extra, static_cast<int>(at) + 1};
  if (l.lines.size() == end && !l.lastEnded) return {RecordFault::cut, static_cast<int>(end)};
  return {};
}

}  // namespace

const char* RecordFileName(RecordFile file) {
  switch (file) {
    case RecordFile::save: return "my.dat";
    case RecordFile::achievements: return "ex.dat";
    case RecordFile::history: return "history.dat";
  }
  return "";
}

RecordFault CheckRecordFileSize(uint64_t size) {
  return size > kMaxRecordFileBytes ? RecordFault{RecordFault::tooLarge, 0} : RecordFault{};
}

RecordFault CheckRecordFile(RecordFile file, std::string_view bytes) {
  if (const RecordFault f = CheckRecordFileSize(bytes.size()); f.kind != RecordFault::none) return f;
  if (!bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
  if (IsBlank(bytes)) return {RecordFault::empty, 0};
  if (HasControlBytes(bytes)) return {RecordFault::notText, 0};
  const Lines l = SplitLines(bytes);
  switch (file) {
    case RecordFile::save:
      if (!IsCodePageText(l.lines[0])) return {RecordFault::badName, 1};
      if (l.lines.size() == 1 && !l.lastEnded) return {RecordFault::cut, 1};
      return CheckNumbers(l, 1, kSaveNumbers);
    case RecordFile::achievements:
      return CheckNumbers(l, 0, kAchievementNumbers);
    case RecordFile::history: {
      int badLine = 0;
      if (!ParseRunHistory(bytes, &badLine)) return {RecordFault::badHistory, badLine};
      if (!l.lastEnded) return {RecordFault::cut, static_cast<int>(l.lines.size())};
      return {};
    }
  }
  return {};
}

std::string RecordFaultText(RecordFile file, const RecordFault& f) {
  const std::string name = RecordFileName(file);
  const std::string line = NumberText(f.line);
  switch (f.kind) {
    case RecordFault::none: return {};
    case RecordFault::empty: return name + sj(" は空のファイルです。");
    case RecordFault::notText: return name + sj(" は記録のファイルではありません（文字でないバイトがあります）。");
    case RecordFault::cut: return name + sj(" は途中で切れています（") + line + sj("行目が終わっていません）。");
    case RecordFault::notNumber: return name + sj(" の") + line + sj("行目が数値ではありません。");
    case RecordFault::badName: return name + sj(" の1行目（名前）に文字として読めないバイトがあります。");
    case RecordFault::extra: return name + sj(" の") + line + sj("行目から先に、記録にない行があります。");
    case RecordFault::tooLarge: return name + sj(" は記録のファイルではありません（1 MB を超えています）。");
    case RecordFault::badHistory:
      if (f.line <= 1) return name + sj(" は履歴のファイルではありません（1行目が見出しではありません）。");
      return name + sj(" の") + line + sj("行目が履歴の行として読めません。");
  }
  return {};
}

}  // namespace zabel
