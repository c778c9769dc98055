// The text reveal of the message label: the caption grows two bytes a step, 20 ms a
// step, then a 400 ms pause. The cut is by bytes, so a step may end inside a
// two-byte character; the next step completes it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/Clock.h"

namespace zabel {

constexpr int kRevealStepMs = 20;
constexpr int kRevealPauseMs = 400;

// Runs the reveal of `text`. `show` sets the caption to the given prefix and repaints
// at once. `moji_pos` is expected at 0 and is 0 again when this returns.
void RevealText(int32_t& moji_pos, const std::string& text,
                const std::function<void(const std::string&)>& show, Clock& clock);

}  // namespace zabel
