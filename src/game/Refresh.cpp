// The status refresh: after every action and on every 10 ms tick it redraws the
// status panel from the current state, then applies the rules that depend on the
// hero's numbers (clamps, level-up, death and revival, the score, the final battle,
// the achievement caps and the title flags). Every rule is level-triggered: it fires
// on each refresh on which its condition holds.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/Numbers.h"
#include "game/Say.h"
#include "records/FileError.h"

namespace zabel {

using namespace numbers;

namespace {

// The level-up messages, by the Random(5) draw.
const char* LevelUpText(int32_t draw) {
  static const char* const texts[5] = {
      "なんとレベルアップした!!\r最大Hpと最大Mpが1ずつあがった!",
      "なんとレベルアップした!!\r最大Hpと最大Mpが1ずつあがった!\r攻撃力が1上がった!!",
      "なんとレベルアップした!!\r最大Hpと最大Mpが1ずつあがった!\r防御力が1上がった!!",
      "なんとレベルアップした!!\r最大Hpと最大Mpが1ずつあがった!\r素早さが1上がった!!",
      "なんとレベルアップした!!\r最大Hpと最大Mpが1ずつあがった!\r魔力が1上がった!!",
  };
  return texts[draw >= 0 && draw < 5 ? draw : 0];
}

}  // namespace

int32_t Game::ShownLevel() const { return s_.lv3_f >= 1 ? s_.tmy.lv * kTripledFactor : s_.tmy.lv; }

void Game::RefreshPicture(const std::string& file) {
  try {
    w_.LoadPicture(file);
  } catch (const PictureError& e) {
    // The refresh runs every 10 ms: one box per file and run is enough. The box waits
    // for the end of the refresh: it is modal and the timer ticks while it is open, so
    // a refresh started inside it must find this one finished, not half done.
    if (reportedPictures_.insert(file).second) pendingPictureErrors_.push_back(e.message());
  }
}

void Game::RefreshStatus() {
  PlayerRecord& t = s_.tmy;

  // 1. The shown level.
  const int32_t shown = ShownLevel();

  // 2. The status label: the values as they stand, before this refresh's clamps.
  const std::array<int32_t, 14> status{shown, t.expv, t.hp, t.maxhp, t.mp, t.maxmp, t.st_str,
                                       t.st_int, t.st_vit, t.st_adx, t.gold, t.item, t.reaitem, t.nakama};
  if (!statusCaption_.built || statusCaption_.inputs != status) {
    statusCaption_.text = Text("ﾕｱ･ｽﾃｰﾀｽ\rLV:", shown, " exp:", t.expv, "/", kLevelUpExp,
                               "\rHP:", t.hp, "/", t.maxhp,
                               "\rMP:", t.mp, "/", t.maxmp,
                               "\rSTR:", t.st_str,
                               "\rINT:", t.st_int,
                               "\rVIT:", t.st_vit,
                               "\rADX:", t.st_adx,
                               "\r\rGOLD:", t.gold, "G",
                               "\rITEM:", t.item, " レアITEM:", t.reaitem,
                               "\r仲間:", t.nakama, "人");
    statusCaption_.inputs = status;
    statusCaption_.built = true;
  }
  w_.SetCaption(Ctl::state_l, statusCaption_.text);

  // 3. The map label. Map numbers past the table show the empty name.
  const std::string& mapName = s_.stage_names[static_cast<int64_t>(t.mapno) + 1];
  if (!mapCaption_.built || mapCaption_.inputs != mapName) {
    mapCaption_.text = Text("MAP【", mapName, "のほこら】");
    mapCaption_.inputs = mapName;
    mapCaption_.built = true;
  }
  w_.SetCaption(Ctl::stage_l, mapCaption_.text);

  // 4. The gauges: their ranges first, so the progress is clamped to the new range.
  w_.SetGaugeMax(Ctl::hp_l, t.maxhp);
  w_.SetGaugeMax(Ctl::mp_l, t.maxmp);
  w_.SetGaugeProgress(Ctl::hp_l, t.hp);
  w_.SetGaugeProgress(Ctl::mp_l, t.mp);

  // 5. The days label.
  if (!daysCaption_.built || daysCaption_.inputs != t.days) {
    daysCaption_.text = Text("死ぬまで後:", t.days, "日");
    daysCaption_.inputs = t.days;
    daysCaption_.built = true;
  }
  w_.SetCaption(Ctl::time_l, daysCaption_.text);

  // 6. The clamps. HP below 0, gold and the rest stay as they are.
  if (t.item < 0) t.item = 0;
  if (t.hp > t.maxhp) t.hp = t.maxhp;
  if (t.mp > t.maxmp) t.mp = t.maxmp;
  if (t.mp < 0) t.mp = 0;

  // 7. Level-up at 30 experience, one level a refresh; the rest of the experience is lost.
  if (t.expv >= kLevelUpExp) {
    w_.SetMessageColour(colour::white);
    w_.PlayWave("lv.wav");
    RefreshPicture("lvup.bmp");
    const int32_t draw = rnd_.Next(5);
    Show(w_, LevelUpText(draw));
    switch (draw) {
      case 1: t.st_str += 1; break;
      case 2: t.st_vit += 1; break;
      case 3: t.st_adx += 1; break;
      case 4: t.st_int += 1; break;
      default: break;
    }
    t.lv += 1;
    t.expv = 0;
    t.maxhp += 1;
    t.maxmp += 1;
    t.hp = t.maxhp;
    t.mp = t.maxmp;
  }

  // 8. Death, after the level-up: a level-up on the same refresh saves the hero.
  bool revived = false;
  std::optional<int32_t> scoreTerm;  // the score's random term, once the run's end fixes it
  if (t.hp <= 0) {
    w_.SetMessageColour(colour::red);
    RefreshPicture("die.bmp");
    Show(w_, "あなたは死んだ!!\rGAMEOVER");
    w_.PlayWave("die.wav");
    if (rnd_.Next(kRevivalOneIn) == 0) {
      Show(w_, "・・・・・・・・・・・・・・・・・・・・・・・・");
      w_.SetMessageColour(colour::aqua);
      RefreshPicture("angel.bmp");
      Show(w_, "・・・・・なんとアナタは聖ペテロの力によって復活した!!");
      t.angel_cnt += 1;
      t.hp = t.maxhp / kRevivalHpPart + 1;
      revived = true;  // the revival ends this refresh; the next one runs in full
    } else {
      w_.SetEnabled(Ctl::bouken_b, false);
      w_.SetTimerEnabled(Timer::Timer2, false);
      w_.SetEnabled(Ctl::magic_b, false);
      w_.SetEnabled(Ctl::tokkun_b, false);
      w_.SetEnabled(Ctl::shop_b, false);
      // The run ends here, and so its score is fixed: the random term that the other
      // refreshes draw from the clock's generator (it only flickers the label) comes
      // from the run's. The record is judged on the previous refresh's counted terms
      // with that term; this refresh's score, the one written, takes it too.
      scoreTerm = rnd_.Next(10);
      if (t.hiscore < StoredScore(s_.score_base, *scoreTerm)) {
        w_.SetVisible(Ctl::entry_box, true);
        w_.SetEnabled(Ctl::re, false);
      }
    }
  }
  if (!revived) FinishRefresh(scoreTerm);

  // The error boxes of pictures that failed during this refresh, now that it is over.
  std::vector<std::string> errors;
  errors.swap(pendingPictureErrors_);
  for (const std::string& message : errors) w_.ShowError(message);
}

// Steps 9 to 12 of the refresh, which a revival skips.
void Game::FinishRefresh(std::optional<int32_t> scoreTerm) {
  PlayerRecord& t = s_.tmy;

  // 9. The score.
  ScoreStep(scoreTerm);

  // 10. The final battle, on every refresh that gets here once the days are used up.
  if (t.days <= 0) {
    w_.PlayWave("boss.wav");
    RefreshPicture("boss2.bmp");
    if (t.st_str < kFinalBattleStr) {
      Say(w_, colour::red, "時は来た・・・・\r歳後のボス・イレイサーとの戦い!!\rあなたは負けた!!");
      t.hp = 0;
    } else {
      Say(w_, colour::red,
          "時は来た・・・・\r歳後のボス・イレイサーとの戦い!!\rあなたは勝利した!!\rレベルが急上昇した!!"
          "\rあなたは寿命で死んだ");
      t.lv += kFinalBattleLevels;
      t.hp = 0;
    }
  }

  // 11. The achievement counters stop at 99.
  if (t.fuwa_cnt > kCounterCap) t.fuwa_cnt = kCounterCap;
  if (t.enen_cnt > kCounterCap) t.enen_cnt = kCounterCap;
  if (t.angel_cnt > kCounterCap) t.angel_cnt = kCounterCap;

  // 12. The title flags; once set, only the record reset clears them.
  if (t.st_str > kTitleStat) t.jiru_f = 1;
  if (t.st_int > kTitleStat) t.mhou_f = 1;
  if (t.st_adx > kTitleStat) t.neko_f = 1;
  if (t.reaitem > kTitleCount) t.treasure_f = 1;
  if (t.nakama > kTitleCount) t.hero_f = 1;
  if (t.gold > kTitleGold) t.ougon_f = 1;
}

}  // namespace zabel
