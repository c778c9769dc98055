// Code page 932 through ICU's converter ("windows-31j"), with the same contract as
// CodePage.h: the reference that the table converter the game uses is held against, by
// the tests and by the tool that writes the table. Only builds with ICU have it.
#pragma once
#include <string>
#include <string_view>

namespace zabel::cp932_icu {

std::string sj(std::string_view utf8);
bool TryToCp932(std::string_view utf8, std::string& out);
std::string ToUtf8(std::string_view cp932);

}  // namespace zabel::cp932_icu
