// placeholder until the adventure lands
#include "game/Game.h"
namespace zabel {
void Game::bouken_bClick() {}
std::string Game::DrawTableName(const NameTable&) { return {}; }
}  // namespace zabel
