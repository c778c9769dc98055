/*
 * Shows ever longer prefixes of a text through a callback, polling for hurry before each, and
 * returns with all of it shown.
 */
#include "game/Reveal.h"

namespace zabel {

void RevealText(const std::string& text, const std::function<void(const std::string&)>& show, Clock& clock,
                const std::function<bool()>& hurry, int stepMs) {
  const int64_t length = static_cast<int64_t>(text.size());
  int64_t moji_pos = 0;  // the step counter: each step shows 2 x moji_pos bytes
  // The + 1 gives an odd length its last step: 5 bytes show as 0, 2, 4, then 5.
  while (length + 1 >= 2 * moji_pos) {
    const int64_t cut = 2 * moji_pos;
    if (hurry && hurry()) {
      show(text);
      return;
    }
    if (cut > kRevealStepBound && cut < length) {
      show(text);
      break;
    }
    show(text.substr(0, static_cast<size_t>(cut < length ? cut : length)));
    moji_pos += 1;
    if (stepMs > 0) clock.Sleep(stepMs);
  }
  // The whole text is already up, so only the pause is skipped.
  if (hurry && hurry()) return;
  clock.Sleep(kRevealPauseMs);
}

}  // namespace zabel
