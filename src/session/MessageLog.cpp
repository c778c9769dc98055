/*
 * Each change to the deque stands between two Tell calls, so a watcher is called while the old
 * rows are still there and again once the new state holds.
 */
#include "session/MessageLog.h"

#include "game/Numbers.h"
#include "records/CodePage.h"

namespace zabel {

std::string LogDayText(int32_t day) { return std::to_string(day) + "日目"; }

std::string LogText(const LogEntry& e) {
  std::string t = ToUtf8(e.text);
  for (char& c : t)
    if (c == '\r') c = '\n';
  return t;
}

void MessageLog::Add(int32_t daysLeft, const std::string& text, uint32_t colour, const std::string& picture) {
  if (entries_.size() >= kLimit) {
    // A full log of 1000 gives drop = 1, room for the entry pushed below.
    const size_t drop = entries_.size() - kLimit + 1;
    Tell(Change::Drop, 0, drop, false);
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
    Tell(Change::Drop, 0, drop, true);
  }
  // Taken after the drop, so it is the index the new entry gets: 999 in a full log.
  const size_t row = entries_.size();
  Tell(Change::Add, row, 1, false);
  entries_.push_back({numbers::kStartDays - daysLeft, text, colour, picture});
  ++added_;
  Tell(Change::Add, row, 1, true);
}

void MessageLog::Clear() {
  Tell(Change::Clear, 0, entries_.size(), false);
  entries_.clear();
  Tell(Change::Clear, 0, 0, true);
}

}  // namespace zabel
