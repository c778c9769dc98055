// The status refresh: after every action and on every 10 ms tick it redraws the
// status panel from the current state, then applies the rules that depend on the
// hero's numbers (clamps, level-up, death and revival, the score, the final battle,
// the achievement caps and the title flags). Every rule is level-triggered: it fires
// on each refresh on which its condition holds.
#include <string>
#include <vector>

#include "game/Game.h"
#include "records/CodePage.h"
#include "records/FileError.h"
#include "records/Int32.h"

namespace zabel {

namespace {

std::string Num(int32_t n) { return std::to_string(n); }

// The level-up messages, by the Random(5) draw.
const std::string& LevelUpText(int32_t draw) {
  static const std::string texts[5] = {
      sj("なんとレベルアップした!!\r最大Hpと最大Mpが1ずつあがった!"),
      sj("なんとレベルアップした!!\r最大Hpと最大Mpが1ずつあがった!\r攻撃力が1上がった!!"),
      sj("なんとレベルアップした!!\r最大Hpと最大Mpが1ずつあがった!\r防御力が1上がった!!"),
      sj("なんとレベルアップした!!\r最大Hpと最大Mpが1ずつあがった!\r素早さが1上がった!!"),
      sj("なんとレベルアップした!!\r最大Hpと最大Mpが1ずつあがった!\r魔力が1上がった!!"),
  };
  return texts[draw >= 0 && draw < 5 ? draw : 0];
}

}  // namespace

int32_t Game::ShownLevel() const { return s_.lv3_f >= 1 ? wrap_mul(s_.tmy.lv, 3) : s_.tmy.lv; }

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
  static const std::string heading = sj("ﾕｱ･ｽﾃｰﾀｽ\rLV:");
  static const std::string cr = "\r";
  static const std::string expLabel = sj(" exp:");
  static const std::string expMax = sj("/30");
  static const std::string hpLabel = sj("HP:");
  static const std::string slash = sj("/");
  static const std::string mpLabel = sj("MP:");
  static const std::string strLabel = sj("STR:");
  static const std::string intLabel = sj("INT:");
  static const std::string vitLabel = sj("VIT:");
  static const std::string adxLabel = sj("ADX:");
  static const std::string goldLabel = sj("GOLD:");
  static const std::string goldUnit = sj("G");
  static const std::string itemLabel = sj("ITEM:");
  static const std::string rareLabel = sj(" レアITEM:");
  static const std::string nakamaLabel = sj("仲間:");
  static const std::string nakamaUnit = sj("人");
  std::string status;
  status.reserve(200);
  status += heading;
  status += Num(shown);
  status += expLabel;
  status += Num(t.expv);
  status += expMax;
  status += cr;
  status += hpLabel;
  status += Num(t.hp);
  status += slash;
  status += Num(t.maxhp);
  status += cr;
  status += mpLabel;
  status += Num(t.mp);
  status += slash;
  status += Num(t.maxmp);
  status += cr;
  status += strLabel;
  status += Num(t.st_str);
  status += cr;
  status += intLabel;
  status += Num(t.st_int);
  status += cr;
  status += vitLabel;
  status += Num(t.st_vit);
  status += cr;
  status += adxLabel;
  status += Num(t.st_adx);
  status += cr;
  status += cr;
  status += goldLabel;
  status += Num(t.gold);
  status += goldUnit;
  status += cr;
  status += itemLabel;
  status += Num(t.item);
  status += rareLabel;
  status += Num(t.reaitem);
  status += cr;
  status += nakamaLabel;
  status += Num(t.nakama);
  status += nakamaUnit;
  w_.SetCaption(Ctl::state_l, status);

  // 3. The map label. Map numbers past the table show the empty name.
  static const std::string mapOpen = sj("MAP【");
  static const std::string mapClose = sj("のほこら】");
  w_.SetCaption(Ctl::stage_l, mapOpen + s_.stage_names[static_cast<int64_t>(t.mapno) + 1] + mapClose);

  // 4. The gauges: their ranges first, so the progress is clamped to the new range.
  w_.SetGaugeMax(Ctl::hp_l, t.maxhp);
  w_.SetGaugeMax(Ctl::mp_l, t.maxmp);
  w_.SetGaugeProgress(Ctl::hp_l, t.hp);
  w_.SetGaugeProgress(Ctl::mp_l, t.mp);

  // 5. The days label.
  static const std::string daysOpen = sj("死ぬまで後:");
  static const std::string daysClose = sj("日");
  w_.SetCaption(Ctl::time_l, daysOpen + Num(t.days) + daysClose);

  // 6. The clamps. HP below 0, gold and the rest stay as they are.
  if (t.item < 0) t.item = 0;
  if (t.hp > t.maxhp) t.hp = t.maxhp;
  if (t.mp > t.maxmp) t.mp = t.maxmp;
  if (t.mp < 0) t.mp = 0;

  // 7. Level-up at 30 experience, one level a refresh; the rest of the experience is lost.
  if (t.expv >= 30) {
    w_.SetMessageColour(colour::white);
    w_.PlayWave("lv.wav");
    RefreshPicture("lvup.bmp");
    const int32_t draw = rnd_.Next(5);
    w_.ShowText(LevelUpText(draw));
    switch (draw) {
      case 1: t.st_str = wrap_add(t.st_str, 1); break;
      case 2: t.st_vit = wrap_add(t.st_vit, 1); break;
      case 3: t.st_adx = wrap_add(t.st_adx, 1); break;
      case 4: t.st_int = wrap_add(t.st_int, 1); break;
      default: break;
    }
    t.lv = wrap_add(t.lv, 1);
    t.expv = 0;
    t.maxhp = wrap_add(t.maxhp, 1);
    t.maxmp = wrap_add(t.maxmp, 1);
    t.hp = t.maxhp;
    t.mp = t.maxmp;
  }

  // 8. Death, after the level-up: a level-up on the same refresh saves the hero.
  bool revived = false;
  if (t.hp <= 0) {
    static const std::string died = sj("あなたは死んだ!!\rGAMEOVER");
    static const std::string dots = sj("・・・・・・・・・・・・・・・・・・・・・・・・");
    static const std::string revivedText = sj("・・・・・なんとアナタは聖ペテロの力によって復活した!!");
    w_.SetMessageColour(colour::red);
    RefreshPicture("die.bmp");
    w_.ShowText(died);
    w_.PlayWave("die.wav");
    if (rnd_.Next(6) == 0) {
      w_.ShowText(dots);
      w_.SetMessageColour(colour::aqua);
      RefreshPicture("angel.bmp");
      w_.ShowText(revivedText);
      t.angel_cnt = wrap_add(t.angel_cnt, 1);
      t.hp = wrap_add(t.maxhp / 10, 1);
      revived = true;  // the revival ends this refresh; the next one runs in full
    } else {
      w_.SetEnabled(Ctl::bouken_b, false);
      w_.SetTimerEnabled(Timer::Timer2, false);
      w_.SetEnabled(Ctl::magic_b, false);
      w_.SetEnabled(Ctl::tokkun_b, false);
      w_.SetEnabled(Ctl::shop_b, false);
      // `score` still holds the previous refresh's value here.
      if (t.hiscore < s_.score) {
        w_.SetVisible(Ctl::entry_box, true);
        w_.SetEnabled(Ctl::re, false);
      }
    }
  }
  if (!revived) FinishRefresh();

  // The error boxes of pictures that failed during this refresh, now that it is over.
  std::vector<std::string> errors;
  errors.swap(pendingPictureErrors_);
  for (const std::string& message : errors) w_.ShowError(message);
}

// Steps 9 to 12 of the refresh, which a revival skips.
void Game::FinishRefresh() {
  PlayerRecord& t = s_.tmy;

  // 9. The score.
  ScoreStep();

  // 10. The final battle, on every refresh that gets here once the days are used up.
  if (t.days <= 0) {
    static const std::string lost = sj("時は来た・・・・\r歳後のボス・イレイサーとの戦い!!\rあなたは負けた!!");
    static const std::string won = sj(
        "時は来た・・・・\r歳後のボス・イレイサーとの戦い!!\rあなたは勝利した!!\rレベルが急上昇した!!"
        "\rあなたは寿命で死んだ");
    w_.PlayWave("boss.wav");
    RefreshPicture("boss2.bmp");
    w_.SetMessageColour(colour::red);
    if (t.st_str < 10) {
      w_.ShowText(lost);
      t.hp = 0;
    } else {
      w_.ShowText(won);
      t.lv = wrap_add(t.lv, 3);
      t.hp = 0;
    }
  }

  // 11. The achievement counters stop at 99.
  if (t.fuwa_cnt > 99) t.fuwa_cnt = 99;
  if (t.enen_cnt > 99) t.enen_cnt = 99;
  if (t.angel_cnt > 99) t.angel_cnt = 99;

  // 12. The title flags; once set, only the record reset clears them.
  if (t.st_str > 20) t.jiru_f = 1;
  if (t.st_int > 20) t.mhou_f = 1;
  if (t.st_adx > 20) t.neko_f = 1;
  if (t.reaitem > 30) t.treasure_f = 1;
  if (t.nakama > 30) t.hero_f = 1;
  if (t.gold > 9999) t.ougon_f = 1;
}

}  // namespace zabel
