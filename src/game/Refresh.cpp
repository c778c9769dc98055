// placeholder until the status refresh lands
#include "game/Game.h"
namespace zabel {
void Game::RefreshStatus() {}
void Game::RefreshPicture(const std::string&) {}
int32_t Game::ShownLevel() const { return s_.tmy.lv; }
}  // namespace zabel
