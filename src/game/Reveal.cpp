#include "game/Reveal.h"

namespace zabel {

void RevealText(int32_t& moji_pos, const std::string& text,
                const std::function<void(const std::string&)>& show, Clock& clock) {
  const int64_t length = static_cast<int64_t>(text.size());
  while (length + 1 >= 2 * static_cast<int64_t>(moji_pos)) {
    const size_t cut = static_cast<size_t>(2 * static_cast<int64_t>(moji_pos));
    show(text.substr(0, cut < text.size() ? cut : text.size()));
    moji_pos += 1;
    clock.Sleep(kRevealStepMs);
  }
  moji_pos = 0;
  clock.Sleep(kRevealPauseMs);
}

}  // namespace zabel
