// The rules of the main form: every handler and method of the form that decides
// something, written against GameWindow so that they run without a display. The
// main form forwards its events here; tests drive the same functions with a fake
// window, a scripted Random and no clock at all.
//
// File errors (IoError, PictureError) are not caught here except where a rule says
// so: they end the handler, and the caller (the form) shows the error box.
#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "game/GameWindow.h"
#include "game/Random.h"

namespace zabel {

// The text of n grouped by 万 and 億, lower groups with their leading zeros.
std::string GroupedNumberText(int32_t n);

class Game {
 public:
  // `gameDir` is the folder of the executable, which holds dat/ and the result file.
  Game(GameState& state, GameWindow& window, Random& random, std::filesystem::path gameDir);

  // --- Shell (start-up, restart, timers) ---
  // Start-up after the generator is seeded: LoadData, place the new-record box, load
  // the title picture into bak. A file error ends it at that step.
  void FormCreate();
  void reClick();
  void Timer2Timer();
  void Timer3Timer();

  // --- Adventure ---
  void bouken_bClick();
  // A non-empty entry among entries 1..255 of the table, drawn at random; the empty
  // text when the table has none.
  std::string DrawTableName(const NameTable& table);

  // --- Status refresh and score ---
  void RefreshStatus();
  void Button3Click();
  // lv, tripled while lv3_f >= 1.
  int32_t ShownLevel() const;

  // --- Town actions ---
  void magic_bClick();
  void tokkun_bClick();
  void shop_bClick();

  // --- Records ---
  void LoadData();
  void SaveData();
  void FormClose();
  void Button2Click();
  void BitBtn1Click();

  std::filesystem::path DatPath(const std::string& file) const { return gameDir_ / "dat" / file; }
  std::filesystem::path ResultPath() const;

  GameState& state() { return s_; }

 private:
  // Loads a picture during a refresh: on failure the refresh goes on, and the error
  // box for that file comes up once per run rather than on every tick.
  void RefreshPicture(const std::string& file);
  void ScoreStep();
  void FinishRefresh();  // the refresh's steps after death and revival

  GameState& s_;
  GameWindow& w_;
  Random& rnd_;
  std::filesystem::path gameDir_;
  std::set<std::string> reportedPictures_;
  std::vector<std::string> pendingPictureErrors_;  // shown when the refresh is over
};

}  // namespace zabel
