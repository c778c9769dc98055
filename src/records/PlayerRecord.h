// The player record `tmy`: the record holder's name, the hero's numbers, the days
// left and the nine achievement values, in the field order that is also the line
// order of the save file (fields 1 to 19) and of the achievement file (21 to 29).
// Its numbers are Int32: they wrap at 32 bits by themselves.
#pragma once
#include <array>
#include <string>

#include "records/Int32.h"

namespace zabel {

struct PlayerRecord {
  std::string name;    // the high-score holder's name (名前), code page 932 bytes; my.dat line 1
  Int32 gold;          // gold carried (ゴールド)
  Int32 lv;            // level (レベル)
  Int32 res1;          // spare (reserved): read and written back unchanged
  Int32 res2;          // spare (reserved): read and written back unchanged
  Int32 maxhp;         // maximum HP
  Int32 maxmp;         // maximum MP
  Int32 hp;            // HP; 0 or less means the hero has fallen
  Int32 mp;            // MP, spent on healing magic and on disarming traps
  Int32 st_str;        // STR (status: strength), attack; decides the final battle
  Int32 st_int;        // INT (status: intelligence), magic power; sets the heal
  Int32 st_vit;        // VIT (status: vitality), defence against attacks
  Int32 st_adx;        // ADX (status: agility), speed; softens the traps
  Int32 item;          // number of items (アイテム)
  Int32 mapno;         // map number, from 0; entry mapno + 1 of stage_names names it
  Int32 expv;          // experience value (経験値) toward the next level
  Int32 reaitem;       // number of rare items (レアアイテム)
  Int32 hiscore;       // the high score (ハイスコア)
  Int32 nakama;        // number of companions (仲間); my.dat line 19
  Int32 days;          // days left to live (死ぬまで後…日); not saved
  Int32 fuwa_cnt;      // how often the Fuwafuwa (フワフワ) gave items; ex.dat line 1
  Int32 enen_cnt;      // how often the Enen (エンエン) tripled the level
  Int32 angel_cnt;     // how often the angel revived the hero (エンジェル)
  Int32 ougon_f;       // flag of the title 黄金王ﾄﾞﾙﾒｸ (ougon, golden): gold above 9999
  Int32 treasure_f;    // flag of the title ﾄﾚｼﾞｬｰﾊﾝﾀｰ (treasure hunter): rare items above 30
  Int32 jiru_f;        // flag of the title ジル剣法伝道師 (Jiru's sword art): STR above 20
  Int32 mhou_f;        // flag of the title Ｍ法伝道師 (M-hou, M's magic art): INT above 20
  Int32 neko_f;        // flag of the title 光速ネコ (neko, the light-speed cat): ADX above 20
  Int32 hero_f;        // flag of the title 勇者ｻﾞﾍﾞﾙｻﾞﾍﾞﾙ (hero): companions above 30; ex.dat line 9

  bool operator==(const PlayerRecord&) const = default;
};

// The numbers of ex.dat, in file order: the achievements, kept across runs.
inline constexpr std::array<Int32 PlayerRecord::*, 9> kAchievementNumbers = {
    &PlayerRecord::fuwa_cnt, &PlayerRecord::enen_cnt, &PlayerRecord::angel_cnt,
    &PlayerRecord::ougon_f,  &PlayerRecord::treasure_f, &PlayerRecord::jiru_f,
    &PlayerRecord::mhou_f,   &PlayerRecord::neko_f,   &PlayerRecord::hero_f,
};

}  // namespace zabel
