// The score: recomputed from the hero's numbers on every status refresh, shown
// with the high score grouped by 万 and 億, and drawn as a bar; and the TIPS box.
#include <string>

#include "game/Game.h"
#include "game/Numbers.h"
#include "game/Say.h"

namespace zabel {

using namespace numbers;

namespace {

// The score gauge: a blue bar on sky blue over 0..9999, and once the score passes
// 9999 a red bar on salmon over 0..30000.
constexpr int32_t kGaugeMax = 9999;
constexpr uint32_t kGaugeBar = colour::blue;
constexpr uint32_t kGaugeBack = 0xF2A400;  // sky blue
constexpr int32_t kHighGaugeMax = 30000;
constexpr uint32_t kHighGaugeBar = colour::red;
constexpr uint32_t kHighGaugeBack = 0x8080FF;  // salmon

// The last four characters of a text, or the whole text when it is shorter.
std::string LastFour(const std::string& text) { return text.size() > 4 ? text.substr(text.size() - 4) : text; }

}  // namespace

std::string GroupedNumberText(int32_t n) {
  // Each group is cut from the text of the whole quotient, so the lower groups keep
  // their leading zeros and the leading group has none.
  const std::string& oku = Kept("億");
  const std::string& man = Kept("万");
  const std::string a = LastFour(std::to_string(n));
  const std::string b = LastFour(std::to_string(n / 10000));
  const std::string c = LastFour(std::to_string(n / 100000000));
  if (c == "0" && b == "0") return a;
  if (c == "0") return b + man + a;
  return c + oku + b + man + a;
}

int32_t StoredScore(int32_t base, int32_t draw) {
  const Int32 sum = Int32(base) + Int32(draw);
  const int32_t score = sum < 0 ? 0 : static_cast<int32_t>(sum);
  return score > kScoreCap ? kScoreCap : score;
}

void Game::ScoreStep(std::optional<int32_t> fixedTerm) {
  const PlayerRecord& t = s_.tmy;
  // Each term is a count above a fresh game's value times its weight; a fresh game
  // scores only the random term.
  struct Term {
    Int32 value;
    int32_t weight;
  };
  const int32_t draw = fixedTerm ? *fixedTerm : clock_.Next(10);
  const Term terms[] = {
      {kStartDays - t.days, 10},
      {t.nakama, 400},
      {t.hp - kStartHpMp, 10},
      {t.mp - kStartHpMp, 10},
      {ShownLevel() - kStartLevel, 1000},
      {t.maxhp - kStartHpMp, 10},
      {t.maxmp - kStartHpMp, 9},
      {t.st_str, 100},
      {t.st_vit, 90},
      {t.st_int, 120},
      {t.st_adx, 150},
      {t.item, 15},
      {t.reaitem, 500},
      {t.gold, 5},
      {t.mapno, 300},
  };
  Int32 base = 0;
  for (const Term& t : terms) base += t.value * t.weight;
  s_.score_base = static_cast<int32_t>(base);
  const Int32 sum = base + Int32(draw);
  s_.score = sum < 0 ? 0 : static_cast<int32_t>(sum);

  s_.score_text = Text("POINT:", GroupedNumberText(s_.score), "点");
  w_.SetCaption(Ctl::score_l, s_.score_text);
  w_.SetCaption(Ctl::hi_l, Text("(HI:", GroupedNumberText(t.hiscore), "点,▽", t.name, "さん)"));

  // The label shows the full sum; the stored score is capped.
  if (s_.score > kScoreCap) s_.score = kScoreCap;

  // Progress before the range: the gauge clamps it to the old range, so the bar lags
  // one refresh when the score first passes 9999.
  w_.SetGaugeProgress(Ctl::score_ll, s_.score);
  if (s_.score > kGaugeMax) {
    w_.SetGaugeMax(Ctl::score_ll, kHighGaugeMax);
    w_.SetGaugeColours(Ctl::score_ll, kHighGaugeBar, kHighGaugeBack);
  } else {
    w_.SetGaugeMax(Ctl::score_ll, kGaugeMax);
    w_.SetGaugeColours(Ctl::score_ll, kGaugeBar, kGaugeBack);
  }
}

void Game::Button3Click() {
  w_.PlayWave("1.wav");
  w_.ShowMessage(Text("●得点計算\r\rLV:1000\rﾚｱItem:500\r仲間:400\rMAP:300\rSTR,INT,VIT,ADX:100\rItem:15\r"
                      "経過時間,HP,MP,最大HP,最大MP:10\rGOLD:5"));
}

}  // namespace zabel
