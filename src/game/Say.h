// The game's own texts are written in UTF-8 in the rules and shown in code page 932.
// Each is converted once, on first use, and kept for the run; a text is put together
// from parts:
//   - a UTF-8 literal (const char*): one of the game's own texts, converted and kept;
//   - a std::string: code page 932 bytes as they stand (a name from a table);
//   - a number: its decimal text.
// Say sets the message colour and reveals a text; Show reveals one in the colour the
// message label already has.
#pragma once
#include <cstdint>
#include <string>

#include "game/GameWindow.h"
#include "records/Int32.h"

namespace zabel {

// The code page 932 form of a UTF-8 text of the game, converted on first use.
const std::string& Kept(const char* utf8);

namespace text_part {
void Append(std::string& out, const char* utf8);
inline void Append(std::string& out, const std::string& cp932) { out += cp932; }
inline void Append(std::string& out, Int32 number) { out += std::to_string(static_cast<int32_t>(number)); }
}  // namespace text_part

// The code page 932 text made of `parts`, in order.
template <class... Parts>
std::string Text(const Parts&... parts) {
  std::string out;
  (text_part::Append(out, parts), ...);
  return out;
}

// The message colour, then the reveal of the text made of `parts`.
template <class... Parts>
void Say(GameWindow& w, uint32_t textColour, const Parts&... parts) {
  w.SetMessageColour(textColour);
  w.ShowText(Text(parts...));
}

// The reveal of the text made of `parts`, in the colour the message label has.
template <class... Parts>
void Show(GameWindow& w, const Parts&... parts) {
  w.ShowText(Text(parts...));
}

}  // namespace zabel
