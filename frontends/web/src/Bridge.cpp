#include "Bridge.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "records/CodePage.h"
#include "records/RecordCheck.h"
#include "records/RecordFiles.h"
#include "session/Seeds.h"
#include "session/Session.h"
#include "session/SettingsIni.h"

// clang-format off
EM_JS(void, zw_set_caption, (int ctl, const char* tokens), { Zabel.setCaption(ctl, UTF8ToString(tokens)); });
EM_JS(void, zw_caption_changed, (int ctl), { Zabel.captionChanged(ctl); });
EM_JS(double, zw_gauge_width, (int ctl), { return Zabel.gaugeWidth(ctl); });
EM_JS(void, zw_share_state, (int32_t* words), { Zabel.shareState(words); });
EM_JS(void, zw_set_message_colour, (uint32_t colour), { Zabel.setMessageColour(colour >>> 0); });
EM_JS(void, zw_set_gauge, (int ctl, int32_t max, int32_t progress), { Zabel.setGauge(ctl, max, progress); });
EM_JS(void, zw_set_gauge_colours, (int ctl, uint32_t bar, uint32_t back), { Zabel.setGaugeColours(ctl, bar >>> 0, back >>> 0); });
EM_JS(void, zw_set_enabled, (int ctl, int on), { Zabel.setEnabled(ctl, !!on); });
EM_JS(void, zw_set_visible, (int ctl, int on), { Zabel.setVisible(ctl, !!on); });
EM_JS(void, zw_place_entry_box, (), { Zabel.placeEntryBox(); });
EM_JS(int, zw_load_picture, (int target, const char* path), { return Zabel.loadPicture(target, UTF8ToString(path)) ? 1 : 0; });
EM_JS(void, zw_set_stretch, (int on), { Zabel.setStretch(!!on); });
EM_JS(void, zw_title_frame, (int r), { Zabel.titleFrame(r); });
EM_JS(void, zw_black_frame, (), { Zabel.blackFrame(); });
EM_JS(int, zw_play_wave, (const char* path), { return Zabel.playWave(UTF8ToString(path)); });
EM_JS(void, zw_open_box, (int kind, const char* text), { Zabel.openBox(kind, UTF8ToString(text)); });
EM_JS(int, zw_box_answered, (), { return Zabel.boxAnswered(); });
EM_JS(char*, zw_entry_text, (), {
  const s = Zabel.entryText();
  const n = lengthBytesUTF8(s) + 1;
  const p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
EM_JS(void, zw_message_shown, (const char* text), { Zabel.messageShown(UTF8ToString(text)); });
EM_JS(void, zw_run_started, (), { if (Zabel.runStarted) Zabel.runStarted(); });
EM_JS(int, zw_reduced_flashing, (), { return Zabel.calm && Zabel.calm() ? 1 : 0; });
EM_JS(int, zw_next_event, (), { return Zabel.nextEvent(); });
EM_ASYNC_JS(void, zw_sleep, (double ms), { await Zabel.sleep(ms); });
EM_ASYNC_JS(void, zw_wait, (double ms, int forBox), { await Zabel.wait(ms, !!forBox); });
EM_JS(void, zw_pump_done, (double ms), { Zabel.pumpDone(ms); });
EM_JS(double, zw_now, (), { return performance.now(); });
EM_JS(void, zw_persist_records, (), { Zabel.persistRecords(); });
EM_JS(void, zw_queue_event, (int ev), { Zabel.queueEvent(ev); });
EM_JS(void, zw_import_done, (), { Zabel.importDone(); });
EM_JS(void, zw_playback_changed, (int on), { if (Zabel.playbackChanged) Zabel.playbackChanged(!!on); });
EM_JS(void, zw_set_refresh_running, (int on), { Zabel.setRefreshRunning(!!on); });
// clang-format on

namespace zabel::web {

namespace js {
namespace {
// Busy, the ticks of timer 2, the ticks of timer 3, the reveal's waits asked and
// their milliseconds, the clicks handled.
int32_t shared[6] = {1, 0, 0, 0, 0, 0};
}  // namespace
void ShareState() { zw_share_state(shared); }
void CaptionChanged(int ctl) { zw_caption_changed(ctl); }
double GaugeWidth(int ctl) { return zw_gauge_width(ctl); }
void SetCaption(int ctl, const std::string& tokens) { zw_set_caption(ctl, tokens.c_str()); }
void SetMessageColour(uint32_t colour) { zw_set_message_colour(colour); }
void SetGauge(int ctl, int32_t max, int32_t progress) { zw_set_gauge(ctl, max, progress); }
void SetGaugeColours(int ctl, uint32_t bar, uint32_t back) { zw_set_gauge_colours(ctl, bar, back); }
void SetEnabled(int ctl, bool on) { zw_set_enabled(ctl, on ? 1 : 0); }
void SetVisible(int ctl, bool on) { zw_set_visible(ctl, on ? 1 : 0); }
void PlaceEntryBox() { zw_place_entry_box(); }
bool LoadPicture(int target, const std::string& path) { return zw_load_picture(target, path.c_str()) != 0; }
void SetStretch(bool on) { zw_set_stretch(on ? 1 : 0); }
void TitleFrame(int r) { zw_title_frame(r); }
void BlackFrame() { zw_black_frame(); }
int PlayWave(const std::string& path) { return zw_play_wave(path.c_str()); }
void OpenBox(BoxKind kind, const std::string& utf8) { zw_open_box(static_cast<int>(kind), utf8.c_str()); }
BoxAnswer BoxAnswered() { return static_cast<BoxAnswer>(zw_box_answered()); }
std::string EntryText() {
  char* p = zw_entry_text();
  std::string s(p);
  std::free(p);
  return s;
}
void MessageShown(const std::string& utf8) { zw_message_shown(utf8.c_str()); }
void RunStarted() { zw_run_started(); }
bool ReducedFlashing() { return zw_reduced_flashing() != 0; }
int NextEvent() { return zw_next_event(); }
void Sleep(double ms) { zw_sleep(ms); }
void Wait(double ms, bool forBox) { zw_wait(ms, forBox ? 1 : 0); }
void PumpDone(double ms) { zw_pump_done(ms); }
double Now() { return zw_now(); }
void PersistRecords() { zw_persist_records(); }
void SetBusy(bool busy) { shared[0] = busy ? 1 : 0; }
void QueueEvent(int event) { zw_queue_event(event); }
void ImportDone() { zw_import_done(); }
void PlaybackChanged(bool on) { zw_playback_changed(on ? 1 : 0); }
void SetRefreshRunning(bool on) { zw_set_refresh_running(on ? 1 : 0); }
void Ticked(int timer) { ++shared[timer == 2 ? 1 : 2]; }
void ClickHandled() { ++shared[5]; }
void WaitAsked(int ms) {
  // Counted around on overflow (weeks of waits), as the page reads them as differences.
  auto add = [](int32_t& word, uint32_t n) { word = static_cast<int32_t>(static_cast<uint32_t>(word) + n); };
  add(shared[3], 1);
  add(shared[4], static_cast<uint32_t>(ms));
}
}  // namespace js

// Encodes text as tokens parted by the byte 0x1f. Each token opens with its kind: L is a line
// break and stands alone, while B (space), O (other single byte) and T (two-byte character) are
// followed by what DrawnCharacter gives. The bytes "A", CR, LF, "B" make three tokens: O with the
// A, L, and O with the B.
std::string Tokens(const std::string& text) {
  // A character the reveal has cut in half is neither drawn nor announced.
  const std::string_view s = std::string_view(text).substr(0, DrawnLength(text));
  std::string out;
  out.reserve(s.size() * 3);
  for (size_t i = 0; i < s.size();) {
    if (!out.empty()) out += '\x1f';
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == '\r' || b == '\n') {
      // CR LF is one break, a lone CR or LF is one too: CR LF LF gives two L tokens.
      const bool crlf = b == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
      out += 'L';
      i += crlf ? 2 : 1;
      continue;
    }
    size_t n = 1;
    char kind = b == ' ' ? 'B' : 'O';
    // A lead byte with no trail byte after it stays a single O, and the byte that follows is
    // judged on its own.
    if (IsLeadByte(b) && i + 1 < s.size() && IsTrailByte(static_cast<unsigned char>(s[i + 1]))) {
      n = 2;
      kind = 'T';
    }
    out += kind;
    out += DrawnCharacter(s.substr(i, n));
    i += n;
  }
  return out;
}

std::string JsonQuoted(const std::string& utf8) {
  std::string q = "\"";
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') q += '\\';
    if (b < 0x20 || b == 0x7f) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", b);
      q += esc;
      continue;
    }
    q += c;
  }
  return q + "\"";
}

namespace {
std::string Bool(bool b) { return b ? "true" : "false"; }
std::string Num(int64_t n) { return std::to_string(n); }
// The heading of the history's seed column.
constexpr const char* kSeedColumn = "種";
// A seed as JSON: its decimal text (a number of the page holds 53 bits), or null.
std::string SeedJson(const std::optional<uint64_t>& seed) { return seed ? JsonQuoted(SeedText(*seed)) : "null"; }
template <typename Texts>
std::string TextList(const Texts& texts) {
  std::string out = "[";
  for (const std::string& t : texts) out += (out.size() > 1 ? "," : "") + JsonQuoted(t);
  return out + "]";
}
}  // namespace

std::string LogJson(const MessageLog& log, uint64_t after, const std::string& cgDir) {
  const auto& entries = log.entries();
  const uint64_t first = log.Added() - entries.size() + 1;
  std::string out = "{\"first\":" + std::to_string(first) + ",\"entries\":[";
  bool any = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint64_t n = first + i;
    if (n <= after) continue;
    const LogEntry& e = entries[i];
    if (any) out += ',';
    any = true;
    out += "{\"n\":" + std::to_string(n) + ",\"day\":" + Num(e.day) + ",\"dayText\":" + JsonQuoted(LogDayText(e.day)) +
           ",\"text\":" + JsonQuoted(LogText(e)) + ",\"colour\":" + Num(e.colour) +
           ",\"picture\":" + JsonQuoted(e.picture) +
           ",\"path\":" + JsonQuoted(e.picture.empty() ? std::string() : cgDir + "/" + e.picture) + "}";
  }
  return out + "]}";
}

std::string RecordsJson(const RecordsRows& r) {
  std::string titles = "[";
  for (const TitleRow& t : r.titles) {
    if (titles.size() > 1) titles += ',';
    titles += "{\"title\":" + JsonQuoted(t.title) + ",\"what\":" + JsonQuoted(t.what) + ",\"value\":" + Num(t.value) +
              ",\"counter\":" + Bool(t.counter) + ",\"threshold\":" + Num(t.threshold) +
              ",\"need\":" + JsonQuoted(t.need) + ",\"earned\":" + Bool(t.earned) +
              ",\"progress\":" + JsonQuoted(t.progress) + "}";
  }
  titles += "]";
  std::string chart = "[";
  for (const ChartBar& b : r.chart)
    chart += (chart.size() > 1 ? "," : "") + std::string("{\"score\":") + Num(b.score) + ",\"record\":" + Bool(b.record) + "}";
  chart += "]";
  std::string history = "[";
  for (const RecordsRows::Run& run : r.history)
    history += (history.size() > 1 ? "," : "") + std::string("{\"cells\":") + TextList(run.cells) +
               ",\"record\":" + Bool(run.record) + ",\"seed\":" + SeedJson(run.seed) +
               ",\"seedText\":" + JsonQuoted(run.seedText) + "}";
  history += "]";
  return "{\"hiScore\":" + Num(r.hiScore) + ",\"hiScoreText\":" + JsonQuoted(r.hiScoreText) +
         ",\"holder\":" + JsonQuoted(r.holder) + ",\"titlesHeading\":" + JsonQuoted(r.titlesHeading) +
         ",\"titleColumns\":" + TextList(r.titleColumns) + ",\"titles\":" + titles +
         ",\"chartHeading\":" + JsonQuoted(r.chartHeading) + ",\"chartName\":" + JsonQuoted(r.chartName) +
         ",\"chartRuns\":" + Num(RecordsRows::kChartRuns) + ",\"chart\":" + chart + ",\"chartTop\":" + Num(r.chartTop) +
         ",\"chartTopText\":" + JsonQuoted(r.chartTopText) +
         ",\"chartBestText\":" + JsonQuoted(r.chartBestText) + ",\"chartCount\":" + JsonQuoted(r.chartCount) +
         ",\"chartEmpty\":" + JsonQuoted(r.chartEmpty) + ",\"colours\":{\"ground\":" + Num(chart_colour::ground) +
         ",\"axes\":" + Num(chart_colour::axes) + ",\"text\":" + Num(chart_colour::text) +
         ",\"record\":" + Num(chart_colour::record) + ",\"run\":" + Num(chart_colour::run) + "}" +
         ",\"historyHeading\":" + JsonQuoted(r.historyHeading) + ",\"historyName\":" + JsonQuoted(r.historyName) +
         ",\"historyColumns\":" + TextList(r.historyColumns) + ",\"seedColumn\":" + JsonQuoted(kSeedColumn) +
         ",\"history\":" + history + "}";
}

}  // namespace zabel::web

namespace {
// The page's numbers for the record files: 0 my.dat, 1 ex.dat, 2 history.dat.
zabel::RecordFile FileOfKind(int kind) {
  return kind == 0 ? zabel::RecordFile::save : kind == 1 ? zabel::RecordFile::achievements : zabel::RecordFile::history;
}
}  // namespace

extern "C" {

// Whether the bytes of an imported record file are a whole record (kind: 0 my.dat,
// 1 ex.dat, 2 history.dat): the empty text, or what is wrong in UTF-8 for the player
// (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* zabel_check_record(int kind, const char* bytes, int size) {
  static std::string message;
  const zabel::RecordFile file = FileOfKind(kind);
  const std::string_view b(bytes, size > 0 ? static_cast<size_t>(size) : 0);
  message = zabel::ToUtf8(zabel::RecordFaultText(file, zabel::CheckRecordFile(file, b)));
  return message.c_str();
}

// What is wrong with a record file of `size` bytes before any of them is read (a zip's
// directory says the size): the empty text or the reason, as zabel_check_record.
EMSCRIPTEN_KEEPALIVE const char* zabel_check_record_size(int kind, double size) {
  static std::string message;
  const zabel::RecordFile file = FileOfKind(kind);
  const uint64_t n = size > 0 ? static_cast<uint64_t>(size) : 0;
  message = zabel::ToUtf8(zabel::RecordFaultText(file, zabel::CheckRecordFileSize(n)));
  return message.c_str();
}

// The name (UTF-8) and high score of my.dat's bytes as the game reads them, as JSON
// {"name":…,"hiscore":…}; {"error":…} when the game could not read them (valid until
// the next call). The import's question and the records window show what this says.
EMSCRIPTEN_KEEPALIVE const char* zabel_read_save(const char* bytes, int size) {
  static std::string json;
  const auto quoted = zabel::web::JsonQuoted;
  zabel::PlayerRecord rec;
  try {
    zabel::ReadSaveBytes(std::string_view(bytes, size > 0 ? static_cast<size_t>(size) : 0), rec);
  } catch (const std::exception& e) {
    json = "{\"error\":" + quoted(zabel::ToUtf8(zabel::ErrorMessageOf(e))) + "}";
    return json.c_str();
  }
  json = "{\"name\":" + quoted(zabel::ToUtf8(rec.name)) + ",\"hiscore\":" + std::to_string(static_cast<int32_t>(rec.hiscore)) + "}";
  return json.c_str();
}

// The page's settings text (UTF-8, the INI text the desktop keeps in settings.ini): the
// values it holds for the page's settings rows, as JSON {"key": value, …}; a row with no
// value, or one it does not take, is left out, for the page to take its default (valid
// until the next call).
EMSCRIPTEN_KEEPALIVE const char* zabel_settings_read(const char* text) {
  static std::string json;
  const zabel::IniText ini = zabel::IniText::Parse(text ? text : "");
  json = "{";
  for (const zabel::SettingRow* row : zabel::SettingRowsOf(zabel::kPage)) {
    const auto kept = ini.Get(row->key);
    const auto value = kept ? zabel::SettingFromText(*row, *kept) : std::nullopt;
    if (!value) continue;
    json += std::string(json.size() > 1 ? "," : "") + "\"" + row->key + "\":" + std::to_string(*value);
  }
  json += "}";
  return json.c_str();
}

// The page's settings text with the row `key` set to `value`, its other keys as they
// were; the text unchanged for a key or a value the page's rows do not take (valid
// until the next call).
EMSCRIPTEN_KEEPALIVE const char* zabel_settings_write(const char* text, const char* key, int value) {
  static std::string out;
  zabel::IniText ini = zabel::IniText::Parse(text ? text : "");
  for (const zabel::SettingRow* row : zabel::SettingRowsOf(zabel::kPage))
    if (key && std::string_view(row->key) == key && zabel::HasChoice(*row, value))
      ini.Set(row->key, zabel::SettingText(*row, value));
  out = ini.Text();
  return out.c_str();
}

}  // extern "C"
