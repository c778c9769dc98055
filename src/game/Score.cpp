// placeholder until the score lands
#include "game/Game.h"
namespace zabel {
void Game::ScoreStep() {}
void Game::Button3Click() {}
std::string GroupedNumberText(int32_t n) { return std::to_string(n); }
}  // namespace zabel
