// The settings file in INI format, as QSettings lays it out: read and written by the
// records layer like every other file of the game.
#include "desktop/extras/Settings.h"

#include <QGuiApplication>
#include <charconv>
#include <cstdlib>
#include <map>
#include <string_view>
#include <system_error>

#include "desktop/form/Placement.h"
#include "records/FileError.h"
#include "session/FormControls.h"
#include "records/TextFile.h"

namespace zabel::app {

namespace {

const char* Key(Setting setting) { return SettingRowOf(setting).key; }

using IniValues = std::map<std::string, std::string, std::less<>>;

std::string_view Trimmed(std::string_view t) {
  const size_t first = t.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return t.substr(first, t.find_last_not_of(" \t") - first + 1);
}

// The values of an INI text by "group/key": a line "[group]" opens a group, "key=value"
// sets one of its keys; keys before any group (or in [General]) stand without a group.
// Lines end with CR LF, CR or LF; comments and anything else are passed over.
IniValues ParseIni(std::string_view text) {
  IniValues values;
  std::string group;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      group = line.size() > 1 && line.back() == ']' ? std::string(Trimmed(line.substr(1, line.size() - 2))) : "";
      if (group == "General") group.clear();
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view value = Trimmed(line.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    const std::string key(Trimmed(line.substr(0, eq)));
    values[group.empty() ? key : group + "/" + key] = std::string(value);
  }
  return values;
}

std::optional<std::string_view> Value(const IniValues& s, std::string_view key) {
  const auto it = s.find(key);
  if (it == s.end()) return std::nullopt;
  return std::string_view(it->second);
}

// A boolean as QSettings keeps it ("true"/"false"); anything else is no value.
std::optional<bool> Bool(const IniValues& s, const char* key) {
  const auto v = Value(s, key);
  if (!v) return std::nullopt;
  std::string t(*v);
  for (char& c : t) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (t == "true" || t == "1") return true;
  if (t == "false" || t == "0") return false;
  return std::nullopt;
}

std::optional<int> Int(const IniValues& s, const char* key) {
  const auto v = Value(s, key);
  if (!v || v->empty()) return std::nullopt;
  int n = 0;
  const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
  if (ec != std::errc() || end != v->data() + v->size()) return std::nullopt;
  return n;
}

}  // namespace

std::filesystem::path SettingsPath(const std::filesystem::path& gameDir) { return gameDir / "dat" / "settings.ini"; }

SettingsValues LoadSettings(const std::filesystem::path& file) {
  SettingsValues v;
  RemoveStaleTemporaryFiles(file);  // of a settings save that was killed
  // Read whole each time, never from a cache: a rewrite of the same size within the file
  // system's clock tick would look unchanged to one. A file that cannot be read (none, a
  // folder or a pipe in its place, no permission) gives the defaults.
  IniValues s;
  try {
    ReadTextFile(file, [&s](InputTextFile& f) { s = ParseIni(f.ReadAllBytes()); });
  } catch (const FileError&) {
    return v;
  }
  if (auto zoom = Int(s, Key(Setting::Zoom)); zoom && Takes(SettingRowOf(Setting::Zoom), *zoom)) v.zoom = *zoom;
  if (auto sound = Bool(s, Key(Setting::Sound))) v.sound = *sound;
  if (auto calm = Bool(s, Key(Setting::ReducedFlashing))) v.reducedFlashing = *calm;
  if (auto speed = Int(s, Key(Setting::MessageSpeed)); speed && Takes(SettingRowOf(Setting::MessageSpeed), *speed))
    v.messageSpeed = *speed;
  auto x = Int(s, "window/x"), y = Int(s, "window/y");
  if (x && y) v.windowPos = QPoint(*x, *y);
  for (const char* side : kSideWindows) {
    const std::string group = std::string("window_") + side;
    auto sx = Int(s, (group + "/x").c_str()), sy = Int(s, (group + "/y").c_str());
    if (sx && sy) v.sidePlaces[side] = QPoint(*sx, *sy);
  }
  auto w = Int(s, "window/width"), h = Int(s, "window/height");
  if (v.windowPos && w && h && *w > 0 && *h > 0) v.windowSize = QSize(*w, *h);
  return v;
}

std::string SettingsText(const SettingsValues& v) {
  // As QSettings lays out an INI file: the groups and their keys in sorted order, a
  // blank line between groups; the lines end with CR LF like every file the game
  // writes. The keys are the settings rows' ("group/name").
  auto value = [&v](Setting s) -> std::string {
    switch (s) {
      case Setting::Zoom: return std::to_string(v.zoom);
      case Setting::Sound: return v.sound ? "true" : "false";
      case Setting::ReducedFlashing: return v.reducedFlashing ? "true" : "false";
      case Setting::MessageSpeed: return std::to_string(v.messageSpeed);
    }
    return "";
  };
  std::map<std::string, std::map<std::string, std::string>> groups;
  for (const SettingRow& r : SettingRows()) {
    const std::string key = r.key;
    const size_t slash = key.find('/');
    groups[key.substr(0, slash)][key.substr(slash + 1)] = value(r.setting);
  }
  if (v.windowPos) groups["window"] = {{"x", std::to_string(v.windowPos->x())}, {"y", std::to_string(v.windowPos->y())}};
  if (v.windowPos && v.windowSize) {
    groups["window"]["width"] = std::to_string(v.windowSize->width());
    groups["window"]["height"] = std::to_string(v.windowSize->height());
  }
  for (const auto& [side, at] : v.sidePlaces)
    groups["window_" + side] = {{"x", std::to_string(at.x())}, {"y", std::to_string(at.y())}};
  std::string text;
  for (const auto& [group, keys] : groups) {
    if (!text.empty()) text += "\r\n";
    text += "[" + group + "]\r\n";
    for (const auto& [name, setting] : keys) text += name + "=" + setting + "\r\n";
  }
  return text;
}

bool SaveSettings(const std::filesystem::path& file, const SettingsValues& v, std::string* error) {
  try {
    const std::string text = SettingsText(v);
    WriteTextFile(file, [&](OutputTextFile& f) { f.WriteBytes(text); });
    return true;
  } catch (const FileError& e) {
    if (error) *error = e.message();
    return false;
  }
}

QSize WindowAtZoomOne() { return QSize(kGameAreaWidth, kGameAreaHeight + 18); }  // an 18 px menu bar at ×1
QSize AssumedFrame() { return QSize(2, 24); }  // a thin border and a title bar

StartZoom ApplyZoomBeforeStart(const std::filesystem::path& file, const ScreenRoom& room) {
  const SettingsValues saved = LoadSettings(file);
  StartZoom zoom{saved.zoom, saved.zoom};
  if (zoom.saved <= 1 || qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return zoom;
  // The screen's own ratio is rounded to a whole number too, so that the product stays whole
  // and every picture pixel becomes a square of whole pixels. Set before the screen is asked,
  // so that it is measured as the game will see it.
  const Qt::HighDpiScaleFactorRoundingPolicy before = QGuiApplication::highDpiScaleFactorRoundingPolicy();
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  if (room) {
    if (const std::optional<QSize> r = room(saved.windowPos))
      zoom.used = ZoomThatFits(zoom.saved, WindowAtZoomOne(), AssumedFrame(), *r);
  }
  if (zoom.used > 1)
    qputenv("QT_SCALE_FACTOR", QByteArray::number(zoom.used));
  else
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(before);  // ×1 after all: as any other start at ×1
  return zoom;
}

}  // namespace zabel::app
