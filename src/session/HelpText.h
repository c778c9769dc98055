// The help text of the game, written once for both front ends: how the buttons, the
// days, the levels, death, the final battle and the score work, each number taken
// from the rules' own constants (game/Numbers.h). Each front end adds what is its own
// around it (the desktop its keys and files, the browser its storage and keys).
#pragma once
#include <string>
#include <vector>

namespace zabel {

struct HelpSection {
  std::string title;  // UTF-8
  std::string body;   // UTF-8, one paragraph; may hold <b>…</b> and nothing else of HTML
};

const std::vector<HelpSection>& HelpSections();

}  // namespace zabel
