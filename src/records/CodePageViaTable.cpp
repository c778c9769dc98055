// The game's conversions, in every build: the table converter of CodePageTable.h, which
// the tests hold byte for byte against ICU's (CodePageIcu.h) where the build has ICU.
// The table costs the game no converter data: ICU's maps about a megabyte for it.
#include "records/CodePage.h"
#include "records/CodePageTable.h"

namespace zabel {

std::string sj(std::string_view utf8) { return cp932_table::sj(utf8); }

bool TryToCp932(std::string_view utf8, std::string& out) { return cp932_table::TryToCp932(utf8, out); }

std::string ToUtf8(std::string_view cp932) { return cp932_table::ToUtf8(cp932); }

}  // namespace zabel
