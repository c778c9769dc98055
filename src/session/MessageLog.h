// The message log: every message revealed in the current run, oldest first, with the
// day it came on, its colour and the picture cg showed. The session fills it from the
// orders that pass through it (the reveal, the message colour, the picture loaded) and
// empties it when a run begins; the front ends only draw it. It keeps the last kLimit
// messages, so that a long session holds no more than a window can show.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace zabel {

struct LogEntry {
  int32_t day = 0;       // days gone in the run when the message came (365 - days left)
  std::string text;      // code page 932, "\r" for line breaks
  uint32_t colour = 0;   // the message colour, as the rules give it (0x00BBGGRR)
  std::string picture;   // the picture file cg showed (cg/<picture>), or empty
};

// The day as the log shows it (UTF-8): "12日目".
std::string LogDayText(int32_t day);
// An entry's text as a log window shows it: UTF-8, each line break "\n".
std::string LogText(const LogEntry& e);

class MessageLog {
 public:
  static constexpr size_t kLimit = 1000;

  // What changes, told once before (done false) and once after (done true), so that a
  // view's model can announce it around the change: Drop, the oldest `count` entries
  // (rows 0 to count - 1) to make room; Add, one entry at row `first`; Clear, all.
  enum class Change { Drop, Add, Clear };
  using Watch = std::function<void(Change, size_t first, size_t count, bool done)>;
  void SetWatch(Watch watch) { watch_ = std::move(watch); }

  // A message was revealed: `daysLeft` as the game state holds them now.
  void Add(int32_t daysLeft, const std::string& text, uint32_t colour, const std::string& picture);
  // A new run begins: the log starts empty.
  void Clear();

  const std::deque<LogEntry>& entries() const { return entries_; }
  // Entries added since the session began: the last entry's number (the first entry's
  // is Added() - entries().size() + 1). A view drawing the log bit by bit draws the
  // entries numbered after the last it drew.
  uint64_t Added() const { return added_; }

 private:
  void Tell(Change c, size_t first, size_t count, bool done) const {
    if (watch_) watch_(c, first, count, done);
  }

  std::deque<LogEntry> entries_;
  uint64_t added_ = 0;
  Watch watch_;
};

}  // namespace zabel
