// Start-up, the restart and the two timers of the main form.
#include "game/Game.h"

#include "game/Numbers.h"
#include "game/Say.h"

namespace zabel {

using namespace numbers;

Game::Game(GameState& state, GameWindow& window, Random& run, Random& clock, std::filesystem::path gameDir)
    : Game(state, window, run, clock, GameFolders::Beside(gameDir)) {}

Game::Game(GameState& state, GameWindow& window, Random& run, Random& clock, GameFolders folders)
    : s_(state), w_(window), rnd_(run), clock_(clock), folders_(std::move(folders)) {}

std::filesystem::path Game::ResultPath() const { return folders_.ResultFile(); }

void Game::FormCreate() {
  LoadData();
  w_.PlaceEntryBox();
  w_.LoadTitlePicture("title.bmp");
}

void Game::reClick() {
  w_.PlayWave("1.wav");
  if (s_.played) {
    // A game has been played in this run: ask first. Only an explicit No keeps it.
    if (w_.AskYesNo(Text("もう一度スタートしなおしますか？\r（今までのデータは消えます）")) == Answer::No) return;
  }
  if (onRunStart) onRunStart();
  w_.SetPictureStretch(true);
  w_.SetTimerEnabled(Timer::Timer3, false);
  s_.played = true;
  w_.SetCaption(Ctl::moji_l, Text("どうしますか？"));

  PlayerRecord& t = s_.tmy;
  t.lv = kStartLevel;
  w_.SetMessageColour(colour::white);
  t.expv = 0;
  t.st_str = t.st_int = t.st_vit = t.st_adx = t.item = 0;
  t.hp = t.maxhp = t.maxmp = t.mp = kStartHpMp;
  t.mapno = 0;
  t.gold = 0;
  t.reaitem = 0;
  s_.score = 0;
  t.nakama = 0;
  t.days = kStartDays;
  s_.lv3_f = 0;

  w_.SetEnabled(Ctl::bouken_b, true);
  w_.SetEnabled(Ctl::magic_b, true);
  w_.SetEnabled(Ctl::tokkun_b, true);
  w_.SetEnabled(Ctl::shop_b, true);
  w_.SetTimerEnabled(Timer::Timer2, true);
  w_.PlayWave("start.wav");
  w_.LoadPicture("start.bmp");
  RefreshStatus();
}

void Game::Timer2Timer() { RefreshStatus(); }

void Game::Timer3Timer() {
  if (s_.flick == 1) {
    const int r = clock_.Next(3);  // the title's frames are counted by the clock, not by the run
    w_.PaintTitleFrame(r);
    s_.flick = 0;
  } else {
    w_.PaintBlackFrame();
    s_.flick = 1;
  }
}

}  // namespace zabel
