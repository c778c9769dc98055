// The game's conversions in a build without ICU (the browser build): the table
// converter of CodePageTable.h. Builds with ICU use CodePage.cpp instead.
#include "records/CodePage.h"
#include "records/CodePageTable.h"

namespace zabel {

std::string sj(std::string_view utf8) { return cp932_table::sj(utf8); }

bool TryToCp932(std::string_view utf8, std::string& out) { return cp932_table::TryToCp932(utf8, out); }

std::string ToUtf8(std::string_view cp932) { return cp932_table::ToUtf8(cp932); }

}  // namespace zabel
