// What a name can hold. The player's name is one line of my.dat, of history.dat and of
// 結果.txt: a control character in it (a line break, NUL, the old end-of-file mark
// 0x1A, a tab) would split the line, or stop the next start's reading of the file. So
// the name fields of every front end take no such character, by typing or by paste,
// and the writers below refuse a name that holds one, whoever hands it to them.
#pragma once
#include <string>
#include <string_view>

#include "records/FileError.h"

namespace zabel {

// The bytes that a character (UTF-8; or a few, summed) takes in a name, in code page
// 932; -1 when a name cannot hold it (or one of them): a control character (C0, DEL,
// C1 such as U+0085), a line or paragraph separator (U+2028, U+2029), a character the
// code page has no form for, and one that the conversion drops without a trace
// (U+200B, U+200D, U+FEFF, variation selectors), which would leave a name that looks
// typed but stores nothing.
int NameCharacterBytes(std::string_view utf8);

// Whether the name (code page 932) holds a byte that cannot stand in a one-line record:
// a control byte (below 0x20, or 0x7F). Trail bytes of two-byte characters start at
// 0x40, so a byte scan finds exactly the control characters.
bool NameHoldsControl(std::string_view cp932);

// A name that a writer refused: nothing was written.
class NameError : public FileError {
 public:
  NameError();
};

// Throws NameError when the name holds a control byte.
void CheckNameLine(std::string_view cp932);

}  // namespace zabel
