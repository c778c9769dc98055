// The texts the main form shows before any rule has run: the message label's intro
// and the status panel's teaser. Every front end starts its labels with these.
#pragma once
#include <string>

namespace zabel {

// The start texts of moji_l and state_l, code page 932.
std::string IntroText();
std::string TeaserText();

}  // namespace zabel
