// The score: recomputed from the hero's numbers on every status refresh, shown
// with the high score grouped by 万 and 億, and drawn as a bar; and the TIPS box.
#include <string>

#include "game/Game.h"
#include "records/CodePage.h"
#include "records/Int32.h"

namespace zabel {

namespace {

// The last four characters of a text, or the whole text when it is shorter.
std::string LastFour(const std::string& text) { return text.size() > 4 ? text.substr(text.size() - 4) : text; }

}  // namespace

std::string GroupedNumberText(int32_t n) {
  // Each group is cut from the text of the whole quotient, so the lower groups keep
  // their leading zeros and the leading group has none.
  static const std::string oku = sj("億");
  static const std::string man = sj("万");
  const std::string a = LastFour(std::to_string(n));
  const std::string b = LastFour(std::to_string(n / 10000));
  const std::string c = LastFour(std::to_string(n / 100000000));
  if (c == "0" && b == "0") return a;
  if (c == "0") return b + man + a;
  return c + oku + b + man + a;
}

void Game::ScoreStep() {
  const PlayerRecord& t = s_.tmy;
  // Each term is a count above a fresh game's value times its weight; a fresh game
  // scores only the random term.
  struct Term {
    int32_t value;
    int32_t weight;
  };
  const Term terms[] = {
      {rnd_.Next(10), 1},
      {wrap_sub(365, t.days), 10},
      {t.nakama, 400},
      {wrap_sub(t.hp, 10), 10},
      {wrap_sub(t.mp, 10), 10},
      {wrap_sub(ShownLevel(), 1), 1000},
      {wrap_sub(t.maxhp, 10), 10},
      {wrap_sub(t.maxmp, 10), 9},
      {t.st_str, 100},
      {t.st_vit, 90},
      {t.st_int, 120},
      {t.st_adx, 150},
      {t.item, 15},
      {t.reaitem, 500},
      {t.gold, 5},
      {t.mapno, 300},
  };
  int32_t sum = 0;
  for (const Term& term : terms) sum = wrap_add(sum, wrap_mul(term.value, term.weight));
  s_.score = sum < 0 ? 0 : sum;

  static const std::string point = sj("POINT:");
  static const std::string ten = sj("点");
  static const std::string hiOpen = sj("(HI:");
  static const std::string hiMid = sj("点,▽");
  static const std::string hiClose = sj("さん)");
  s_.score_text = point + GroupedNumberText(s_.score) + ten;
  w_.SetCaption(Ctl::score_l, s_.score_text);
  w_.SetCaption(Ctl::hi_l, hiOpen + GroupedNumberText(t.hiscore) + hiMid + t.name + hiClose);

  // The label shows the full sum; the stored score is capped.
  if (s_.score > 999999) s_.score = 999999;

  // Progress before the range: the gauge clamps it to the old range, so the bar lags
  // one refresh when the score first passes 9999.
  w_.SetGaugeProgress(Ctl::score_ll, s_.score);
  if (s_.score > 9999) {
    w_.SetGaugeMax(Ctl::score_ll, 30000);
    w_.SetGaugeColours(Ctl::score_ll, 0x0000FF, 0x8080FF);
  } else {
    w_.SetGaugeMax(Ctl::score_ll, 9999);
    w_.SetGaugeColours(Ctl::score_ll, 0xFF0000, 0xF2A400);
  }
}

void Game::Button3Click() {
  static const std::string help = sj(
      "●得点計算\r\rLV:1000\rﾚｱItem:500\r仲間:400\rMAP:300\rSTR,INT,VIT,ADX:100\rItem:15\r"
      "経過時間,HP,MP,最大HP,最大MP:10\rGOLD:5");
  w_.PlayWave("1.wav");
  w_.ShowMessage(help);
}

}  // namespace zabel
