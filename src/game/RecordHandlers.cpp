// The record handlers of the main form: loading and saving the record, writing the
// achievements at close, the new-record OK button and the hidden reset button.
// File errors are not caught here: they end the handler where they happen.
#include "game/Game.h"

#include "game/Say.h"
#include "records/RecordFiles.h"
#include "records/TextFile.h"

namespace zabel {

void Game::LoadData() {
  // A game killed during a save leaves its temporary file beside the file it wrote;
  // those of processes that no longer run go first. Nothing is read yet: a file that
  // this load does not read whole is kept as <file>.bak before it is replaced.
  for (const char* file : {"my.dat", "ex.dat"}) {
    ForgetSeenFile(RecordPath(file));
    RemoveStaleTemporaryFiles(RecordPath(file));
    RemoveStaleTemporaryFiles(BackupPath(RecordPath(file)));
  }
  RemoveStaleTemporaryFiles(ResultPath());
  // Each file stores its values as they are read, so a failure keeps what came
  // before it and leaves the rest as it was.
  LoadSaveFile(RecordPath("my.dat"), s_.tmy);
  LoadAchievementFile(RecordPath("ex.dat"), s_.tmy);
  LoadNameTable(DatPath("item.dat"), s_.item_names);
  LoadNameTable(DatPath("nakama.dat"), s_.nakama_names);
  LoadNameTable(DatPath("reaitem.dat"), s_.reaitem_names);
  LoadNameTable(DatPath("name.dat"), s_.stage_names);
}

void Game::SaveData() {
  // A file that was not read at start is the player's: it is kept as my.dat.bak first.
  WriteSaveFile(RecordPath("my.dat"), s_.tmy, UnseenFile::keepBackup);
  s_.record_unsaved = false;
  // Outside maps 0..255 the table has no entry: the empty name, as for an empty line.
  const std::string& stage = s_.stage_names[static_cast<int64_t>(s_.tmy.mapno) + 1];
  WriteResultFile(ResultPath(), s_.tmy, stage, s_.score_text);
}

void Game::FormClose() {
  // A new record whose save failed is tried again first.
  if (s_.record_unsaved) SaveData();
  WriteAchievementFile(RecordPath("ex.dat"), s_.tmy, UnseenFile::keepBackup);
}

void Game::Button2Click() {
  w_.PlayWave("on.wav");
  const std::string entered = w_.EntryText();
  if (entered.empty()) {
    w_.ShowMessage(Text("名前を入力してね"));
    return;
  }
  w_.SetVisible(Ctl::entry_box, false);
  w_.SetEnabled(Ctl::re, true);
  s_.tmy.hiscore = s_.score;
  s_.tmy.name = entered;
  s_.record_unsaved = true;  // until my.dat holds it
  SaveData();
  w_.SetCaption(Ctl::stage_l, Text("ＴＲＹ　ＡＧＡＩＮ　！！！"));
}

void Game::BitBtn1Click() {
  PlayerRecord& t = s_.tmy;
  t.name = Kept("？？？？");
  t.hiscore = 0;
  t.fuwa_cnt = t.enen_cnt = t.angel_cnt = 0;
  t.ougon_f = t.treasure_f = t.jiru_f = t.mhou_f = t.neko_f = t.hero_f = 0;
  t.item = 0;
  t.lv = 0;
  SaveData();
}

}  // namespace zabel
