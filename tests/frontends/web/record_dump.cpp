// The desktop game's record reader and writer on the command line, for the browser
// edition's tests: what the browser exports must load here, and what is written here
// must play on in the browser.
//   record_dump read my.dat            prints the name (UTF-8) and the 18 numbers, one a line
//   record_dump write my.dat NAME HI   writes a record with that name and high score
//   record_dump readex ex.dat          prints the 9 achievement numbers, one a line
//   record_dump runs history.dat       prints the number of runs in the history
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "records/CodePage.h"
#include "records/FileError.h"
#include "records/PlayerRecord.h"
#include "records/RecordFiles.h"
#include "records/RunHistory.h"
#include "records/TextFile.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  zabel::PlayerRecord r;
  try {
    if (std::strcmp(argv[1], "read") == 0) {
      zabel::LoadSaveFile(argv[2], r);
      std::printf("%s\n", zabel::ToUtf8(r.name).c_str());
      const int32_t n[] = {r.gold, r.lv, r.res1, r.res2, r.maxhp, r.maxmp, r.hp, r.mp, r.st_str,
                           r.st_int, r.st_vit, r.st_adx, r.item, r.mapno, r.expv, r.reaitem, r.hiscore, r.nakama};
      for (int32_t v : n) std::printf("%d\n", v);
      return 0;
    }
    if (std::strcmp(argv[1], "readex") == 0) {
      zabel::LoadAchievementFile(argv[2], r);
      const int32_t n[] = {r.fuwa_cnt, r.enen_cnt, r.angel_cnt, r.ougon_f, r.treasure_f,
                           r.jiru_f, r.mhou_f, r.neko_f, r.hero_f};
      for (int32_t v : n) std::printf("%d\n", v);
      return 0;
    }
    if (std::strcmp(argv[1], "runs") == 0) {
      zabel::RunHistory history(argv[2]);
      history.Load();
      if (std::optional<std::string> problem = history.TakeError()) {
        std::fprintf(stderr, "%s\n", zabel::ToUtf8(*problem).c_str());
        return 1;
      }
      std::printf("%zu\n", history.runs().size());
      return 0;
    }
    if (std::strcmp(argv[1], "write") == 0 && argc >= 5) {
      r.name = zabel::sj(argv[3]);
      r.hiscore = std::atoi(argv[4]);
      r.lv = 12;
      r.gold = 345;
      r.maxhp = r.hp = 77;
      r.maxmp = r.mp = 21;
      r.mapno = 3;
      zabel::WriteSaveFile(argv[2], r);
      return 0;
    }
  } catch (const zabel::FileError& e) {
    std::fprintf(stderr, "%s\n", zabel::ToUtf8(e.message()).c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 2;
}
