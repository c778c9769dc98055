// The program entry of the browser edition: the form over the game folder that the
// page has laid out in the in-memory file system, then its loop.
#include <emscripten.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "Bridge.h"
#include "WebForm.h"
#include "records/CodePage.h"
#include "records/NameLine.h"
#include "session/Replay.h"

namespace {

std::unique_ptr<zabel::web::WebForm> form;

uint64_t ClockSeed() {
  const auto a = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const auto b = static_cast<uint64_t>(emscripten_get_now() * 1000.0);
  return a ^ (b * 0x9E3779B97F4A7C15ull);
}

}  // namespace

extern "C" {

// The page is being hidden (`leaving`: unloaded for good): the session's close
// (WebForm::CloseNow); 0 when it closed.
EMSCRIPTEN_KEEPALIVE int zabel_close_now(int leaving) { return form ? form->CloseNow(leaving != 0) : 1; }

// An open new-record box: its record stored now (WebForm::StoreOpenRecord); 1 when it was.
EMSCRIPTEN_KEEPALIVE int zabel_store_open_record() {
  if (!form || !form->StoreOpenRecord()) return 0;
  zabel::web::js::PersistRecords();
  return 1;
}

// Whether a click can reach control `ctl` now (the session's rule, as the desktop's
// menu asks it): 1 when it can.
EMSCRIPTEN_KEEPALIVE int zabel_reachable(int ctl) { return form && form->Reachable(ctl) ? 1 : 0; }

// The bytes a typed text takes in the code page; -1 when some character has no form there.
EMSCRIPTEN_KEEPALIVE int zabel_cp932_bytes(const char* utf8) {
  std::string out;
  if (!zabel::TryToCp932(utf8, out)) return -1;
  return static_cast<int>(out.size());
}

// The bytes a typed character takes in the player's name; -1 when a name cannot hold it
// (no form in the code page, a control character or line break: NameLine.h).
EMSCRIPTEN_KEEPALIVE int zabel_name_bytes(const char* utf8) { return zabel::NameCharacterBytes(utf8); }

// A text (UTF-8) as the labels lay it out: its code page 932 form in tokens (valid
// until the next call).
EMSCRIPTEN_KEEPALIVE const char* zabel_tokens(const char* utf8) {
  static std::string tokens;
  tokens = zabel::web::Tokens(zabel::sj(utf8));
  return tokens.c_str();
}

// A label's caption in tokens, for the page's paint (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* zabel_caption_tokens(int ctl) {
  static std::string tokens;
  tokens = form ? form->CaptionTokens(ctl) : std::string();
  return tokens.c_str();
}

// The next turn of the form's loop (the page calls it when WebForm::Pump said).
EMSCRIPTEN_KEEPALIVE void zabel_pump() {
  if (form) form->Pump();
}

// The history of finished runs as JSON (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* zabel_history_json() {
  static std::string json;
  json = form ? form->HistoryJson() : "[]";
  return json.c_str();
}

// The message speed chosen in the page's extras.
EMSCRIPTEN_KEEPALIVE void zabel_set_message_speed(int speed) {
  if (form) form->SetMessageSpeed(speed);
}

// The session's message log from the entry after number `after` on, as JSON for the
// page's log panel (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* zabel_log_json(double after) {
  static std::string json;
  json = form ? form->LogJson(after > 0 ? static_cast<uint64_t>(after) : 0) : "{\"first\":1,\"entries\":[]}";
  return json.c_str();
}

// What the records panel shows, as JSON (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* zabel_records_json() {
  static std::string json;
  json = form ? form->RecordsJson() : "null";
  return json.c_str();
}

// The page's switch of reduced flashing, each time it changes.
EMSCRIPTEN_KEEPALIVE void zabel_set_reduced_flashing(int on) {
  if (form) form->SetReducedFlashing(on != 0);
}

// --- seeds and replays ---

// A run from a seed the player typed (UTF-8), in the form's next turn (WebForm::QueueSeed).
EMSCRIPTEN_KEEPALIVE void zabel_start_seed(const char* typed) {
  if (form) form->QueueSeed(typed ? typed : "");
}

// The seed of the day of a local date, as a decimal text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* zabel_daily_seed(int year, int month, int day) {
  static std::string text;
  text = zabel::web::WebForm::DailySeedText(year, month, day);
  return text.c_str();
}

// What is wrong with a replay's bytes: the empty text for one that plays, else its one
// line (UTF-8; valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* zabel_check_replay(const char* bytes, int size) {
  static std::string error;
  error.clear();
  if (!zabel::ParseReplay(std::string_view(bytes, size > 0 ? static_cast<size_t>(size) : 0), &error) && error.empty())
    error = "?";
  return error.c_str();
}

// A replay's bytes, or a kept replay by its file's name, played in the window in the
// form's next turn: the empty text, or why it cannot be played (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* zabel_play_bytes(const char* bytes, int size) {
  static std::string error;
  error = form ? form->QueuePlayback(std::string_view(bytes, size > 0 ? static_cast<size_t>(size) : 0)) : "";
  return error.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* zabel_play_kept(const char* file) {
  static std::string error;
  error = form ? form->QueueKeptPlayback(file ? file : "") : "";
  return error.c_str();
}

// Stops a playback after its step under way; whether one plays.
EMSCRIPTEN_KEEPALIVE void zabel_stop_playback() {
  if (form) form->StopPlayback();
}
EMSCRIPTEN_KEEPALIVE int zabel_playing_back() { return form && form->PlayingBack() ? 1 : 0; }
// Whether a game has been played (the playback asks first, as ＲｅＳＴＡＲＴ does).
EMSCRIPTEN_KEEPALIVE int zabel_played() { return form && form->Played() ? 1 : 0; }

// The kept replays as JSON, newest first (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* zabel_kept_replays_json() {
  static std::string json;
  json = form ? form->KeptReplaysJson() : "[]";
  return json.c_str();
}

// A kept replay removed: 1 when it was.
EMSCRIPTEN_KEEPALIVE int zabel_remove_replay(const char* file) {
  return form && file && form->RemoveKeptReplay(file) ? 1 : 0;
}

// An imported replay's bytes kept among the replays: the kept file's name, or the
// empty text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* zabel_keep_replay(const char* bytes, int size) {
  static std::string file;
  file = form ? form->KeepReplay(std::string_view(bytes, size > 0 ? static_cast<size_t>(size) : 0)) : "";
  return file.c_str();
}

// The title's black frames the session passed on as title frames so far.
EMSCRIPTEN_KEEPALIVE double zabel_calmed_frames() { return form ? static_cast<double>(form->CalmedFrames()) : 0; }

}  // extern "C"

int main() {
  form = std::make_unique<zabel::web::WebForm>("/game", ClockSeed());
  form->Run();
}
