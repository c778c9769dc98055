// placeholder until the town actions land
#include "game/Game.h"
namespace zabel {
void Game::magic_bClick() {}
void Game::tokkun_bClick() {}
void Game::shop_bClick() {}
}  // namespace zabel
