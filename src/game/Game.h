// The rules of the main form: every handler and method of the form that decides
// something, written against GameWindow so that they run without a display. The
// main form forwards its events here; tests drive the same functions with a fake
// window, a scripted Random and no clock at all.
//
// File errors (IoError, PictureError) are not caught here except where a rule says
// so: they end the handler, and the caller (the form) shows the error box.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "game/GameWindow.h"
#include "game/Random.h"
#include "records/GameFolders.h"

namespace zabel {

// The text of n grouped by 万 and 億, lower groups with their leading zeros.
std::string GroupedNumberText(int32_t n);

// The score as the rules store it from the sum `base` of its counted terms and the
// random term `draw`: wrapped, floored at 0, capped.
int32_t StoredScore(int32_t base, int32_t draw);

class Game {
 public:
  // `gameDir` is the folder of the executable, which holds dat/ and the result file.
  // `run` draws what decides the run; `clock` what the clock paces: the title's frames
  // and the random term of the score label's flicker. One generator may be both.
  Game(GameState& state, GameWindow& window, Random& run, Random& clock, std::filesystem::path gameDir);
  Game(GameState& state, GameWindow& window, Random& random, std::filesystem::path gameDir)
      : Game(state, window, random, random, std::move(gameDir)) {}
  // The data read from `folders.data`, the player's files kept in its other folders.
  Game(GameState& state, GameWindow& window, Random& run, Random& clock, GameFolders folders);
  Game(GameState& state, GameWindow& window, Random& random, GameFolders folders)
      : Game(state, window, random, random, std::move(folders)) {}

  // Called by the restart once it goes through (its question answered), before the new
  // run draws anything: the session seeds the run's generator here.
  std::function<void()> onRunStart;

  // --- Shell (start-up, restart, timers) ---
  // The form's create event, after the generator is seeded: LoadData, place the
  // new-record box, load the title picture into bak. A file error ends it at that step.
  void FormCreate();
  // Click of re (ＲｅＳＴＡＲＴ): asks once a game has been played, then starts a new game.
  void reClick();
  // Tick of Timer2 (10 ms, on while a game runs): the status refresh.
  void Timer2Timer();
  // Tick of Timer3 (5 ms, on in the title phase): one step of the title animation.
  void Timer3Timer();

  // --- Adventure ---
  // Click of bouken_b (冒険, adventure): one adventure turn with one random event.
  void bouken_bClick();
  // A non-empty entry among entries 1..255 of the table, drawn at random; the empty
  // text when the table has none.
  std::string DrawTableName(const NameTable& table);

  // --- Status refresh and score ---
  // Redraws the status panel, then clamps, levels up, finds death, scores, fights the
  // final battle and keeps the achievements.
  void RefreshStatus();
  // Click of Button3 (ＴＩＰＳ in the new-record box): how the score is counted.
  void Button3Click();
  // lv, tripled while lv3_f >= 1.
  int32_t ShownLevel() const;

  // --- Town actions ---
  // Click of magic_b (魔法, magic): heals INT + 2 HP for 2 MP and 2 days.
  void magic_bClick();
  // Click of tokkun_b (特訓, training): 20 G and 7 days for a random gain.
  void tokkun_bClick();
  // Click of shop_b (ショッピング): spends all the gold on one purchase; 5 days.
  void shop_bClick();

  // --- Records ---
  // Reads the save file, the achievement file and the four name tables.
  void LoadData();
  // Writes the save file and the result file (結果.txt) from the record.
  void SaveData();
  // The form's close event: writes the achievement file.
  void FormClose();
  // Click of Button2 (OK in the new-record box): stores the new record under the typed name.
  void Button2Click();
  // Click of BitBtn1 (the hidden button): resets the record and the achievements.
  void BitBtn1Click();

  // The file `file` of the game's data folder dat/ (tables, sounds, starting records).
  std::filesystem::path DatPath(const std::string& file) const { return folders_.DataFile(file); }
  // The player's file `file` (my.dat, ex.dat): in dat/ beside the game, or the player's own folder.
  std::filesystem::path RecordPath(const std::string& file) const { return folders_.RecordFile(file); }
  // Where the player's files go from now on (a playback's own folder, and back).
  void UseFolders(GameFolders folders) { folders_ = std::move(folders); }
  // The result file 結果.txt.
  std::filesystem::path ResultPath() const;

  GameState& state() { return s_; }

 private:
  // Loads a picture during a refresh: on failure the refresh goes on, and the error
  // box for that file comes up once per run rather than on every tick.
  void RefreshPicture(const std::string& file);
  // The score from the hero's numbers; its random term `fixedTerm` at the run's end,
  // else drawn from the clock's generator.
  void ScoreStep(std::optional<int32_t> fixedTerm);
  // The refresh's steps after death and revival; the score's term as ScoreStep takes it.
  void FinishRefresh(std::optional<int32_t> scoreTerm);

  GameState& s_;
  GameWindow& w_;
  Random& rnd_;    // the run's draws
  Random& clock_;  // the draws the clock paces
  GameFolders folders_;
  std::set<std::string> reportedPictures_;
  std::vector<std::string> pendingPictureErrors_;  // shown when the refresh is over

  // The refresh's captions as last built, with what they were built from: a caption
  // whose inputs are the same is sent again as it was, not built anew.
  template <typename Inputs>
  struct KeptCaption {
    bool built = false;
    Inputs inputs{};
    std::string text;
  };
  KeptCaption<std::array<int32_t, 14>> statusCaption_;
  KeptCaption<std::string> mapCaption_;
  KeptCaption<int32_t> daysCaption_;
};

}  // namespace zabel
