// Whether the bytes of a record file are a whole record, before they replace the
// player's own: my.dat with its name line and all 18 number lines, ex.dat with its 9
// number lines, history.dat with its header and whole run lines. The game's readers
// are lenient (a missing number line reads as 0, a byte 26 ends the file), so a
// truncated or foreign file would load as zeros; this check is strict instead and
// names the first thing that is wrong.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zabel {

enum class RecordFile { save, achievements, history };

// No record file comes near this size: history.dat with its 1000 runs and the longest
// names stays under 100 KB, my.dat and ex.dat under 300 bytes. A larger file is no
// record and is refused before its bytes are read (or inflated out of a zip).
inline constexpr uint64_t kMaxRecordFileBytes = uint64_t{1} << 20;

struct RecordFault {
  enum Kind {
    none,       // a whole record
    empty,      // no bytes, or only blanks and line ends
    notText,    // bytes no text file of the game holds (a picture, a program, noise)
    cut,        // ends before line `line`, or without the last line's line end
    notNumber,  // line `line` holds no number
    badName,    // the name line holds bytes that are no characters of the code page
    extra,      // lines from `line` on that are no part of the record
    badHistory, // line `line` is no header (1) or no run of the history
    tooLarge,   // more than kMaxRecordFileBytes
  };
  Kind kind = none;
  int line = 0;
  bool operator==(const RecordFault&) const = default;
};

// The file's name as the player knows it: my.dat, ex.dat or history.dat.
const char* RecordFileName(RecordFile file);
RecordFault CheckRecordFile(RecordFile file, std::string_view bytes);
// The check that needs only the file's size (a zip's directory says it before the
// entry is inflated): tooLarge or none.
RecordFault CheckRecordFileSize(uint64_t size);
// What is wrong, for the player (code page 932); empty for a whole record.
std::string RecordFaultText(RecordFile file, const RecordFault& fault);

}  // namespace zabel
