// The help text of the game, written once for both front ends: how the buttons, the
// days, the levels, death, the final battle and the score work, hints to survive (the
// traps, the shop's goods, the training button, the final battle) and the message
// speed, each number taken from the rules' own constants and tables (game/Numbers.h,
// game/ShopGoods.h) and the settings rows. Each front end adds what is its own around
// it (the desktop its keys and files, the browser its storage and keys).
#pragma once
#include <string>
#include <vector>

namespace zabel {

struct HelpSection {
  std::string title;  // UTF-8
  std::string body;   // UTF-8, one paragraph; may hold <b>…</b> and nothing else of HTML
  std::vector<std::string> items = {};  // UTF-8 lines of a list after the paragraph, as the body
};

const std::vector<HelpSection>& HelpSections();

}  // namespace zabel
