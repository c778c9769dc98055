// The player record `tmy`: the record holder's name, the hero's numbers, the days
// left and the nine achievement values, in the field order that is also the line
// order of the save file (fields 1 to 19) and of the achievement file (21 to 29).
#pragma once
#include <cstdint>
#include <string>

namespace zabel {

struct PlayerRecord {
  std::string name;  // code page 932 bytes
  int32_t gold = 0;
  int32_t lv = 0;
  int32_t res1 = 0;  // spare: read and written back unchanged
  int32_t res2 = 0;  // spare: read and written back unchanged
  int32_t maxhp = 0;
  int32_t maxmp = 0;
  int32_t hp = 0;
  int32_t mp = 0;
  int32_t st_str = 0;
  int32_t st_int = 0;
  int32_t st_vit = 0;
  int32_t st_adx = 0;
  int32_t item = 0;
  int32_t mapno = 0;
  int32_t expv = 0;
  int32_t reaitem = 0;
  int32_t hiscore = 0;
  int32_t nakama = 0;
  int32_t days = 0;  // not saved
  int32_t fuwa_cnt = 0;
  int32_t enen_cnt = 0;
  int32_t angel_cnt = 0;
  int32_t ougon_f = 0;
  int32_t treasure_f = 0;
  int32_t jiru_f = 0;
  int32_t mhou_f = 0;
  int32_t neko_f = 0;
  int32_t hero_f = 0;

  bool operator==(const PlayerRecord&) const = default;
};

}  // namespace zabel
