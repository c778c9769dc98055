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

// The most bytes a reveal shows step by step. The longest message the game makes is
// under 200 bytes with the shipped tables (85 of its own and two table names), and
// moji_l (273 x 101 px, 16 px type: six lines of at most some 70 narrow characters)
// can never show more than about 420. A hand-edited table line can be of any length:
// once the revealed part is past this bound, which no label shows anyway, the rest
// is shown at once, so no text holds play longer than 513 steps (about 10 s).
constexpr int64_t kRevealStepBound = 1024;

// The wait after each step at a message speed: kRevealStepMs divided by `speed` (1, 2
// or 4), none at speed 0 (the whole text at once). The pause stays kRevealPauseMs.
constexpr int RevealStepMs(int speed) { return speed <= 0 ? 0 : kRevealStepMs / speed; }

// Runs the reveal of `text`. `show` sets the caption to the given prefix and repaints
// at once. When `hurry` (if given) says so before a step or before the pause, the
// whole text is shown and the reveal ends at once, without its pause. `stepMs` is the
// wait after each step (RevealStepMs): the steps and the pause are the same at every
// speed, and a step without a wait is shown all the same.
void RevealText(const std::string& text, const std::function<void(const std::string&)>& show, Clock& clock,
                const std::function<bool()>& hurry = {}, int stepMs = kRevealStepMs);

}  // namespace zabel
