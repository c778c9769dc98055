// placeholder until the records land
#include "game/Game.h"
namespace zabel {
void Game::LoadData() {}
void Game::SaveData() {}
void Game::FormClose() {}
void Game::Button2Click() {}
void Game::BitBtn1Click() {}
}  // namespace zabel
