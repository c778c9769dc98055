// The settings file in INI format: read with QSettings, written by the records
// layer's writer like every other file of the game.
#include "desktop/extras/Settings.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <cstdlib>
#include <map>
#include <system_error>

#include "records/FileError.h"
#include "records/TextFile.h"

namespace zabel::app {

namespace {

const char* Key(Setting setting) { return SettingRowOf(setting).key; }

QString FileName(const std::filesystem::path& file) { return QFile::decodeName(QByteArray(file.c_str())); }

// A boolean as QSettings keeps it ("true"/"false"); anything else is no value.
std::optional<bool> Bool(const QSettings& s, const char* key) {
  const QVariant v = s.value(QLatin1String(key));
  if (!v.isValid()) return std::nullopt;
  const QString t = v.toString().trimmed().toLower();
  if (t == QLatin1String("true") || t == QLatin1String("1")) return true;
  if (t == QLatin1String("false") || t == QLatin1String("0")) return false;
  return std::nullopt;
}

std::optional<int> Int(const QSettings& s, const char* key) {
  bool ok = false;
  const int v = s.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

}  // namespace

std::filesystem::path SettingsPath(const std::filesystem::path& gameDir) { return gameDir / "dat" / "settings.ini"; }

SettingsValues LoadSettings(const std::filesystem::path& file) {
  SettingsValues v;
  RemoveStaleTemporaryFiles(file);  // of a settings save that was killed
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return v;
  QSettings s(FileName(file), QSettings::IniFormat);
  if (s.status() != QSettings::NoError) return v;
  if (auto zoom = Int(s, Key(Setting::Zoom)); zoom && Takes(SettingRowOf(Setting::Zoom), *zoom)) v.zoom = *zoom;
  if (auto sound = Bool(s, Key(Setting::Sound))) v.sound = *sound;
  if (auto calm = Bool(s, Key(Setting::ReducedFlashing))) v.reducedFlashing = *calm;
  if (auto speed = Int(s, Key(Setting::MessageSpeed)); speed && Takes(SettingRowOf(Setting::MessageSpeed), *speed))
    v.messageSpeed = *speed;
  auto x = Int(s, "window/x"), y = Int(s, "window/y");
  if (x && y) v.windowPos = QPoint(*x, *y);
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

int ApplyZoomBeforeStart(const std::filesystem::path& file) {
  const int zoom = LoadSettings(file).zoom;
  if (zoom > 1 && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(zoom));
    // The screen's own ratio is rounded to a whole number too, so that the product stays whole
    // and every picture pixel becomes a square of whole pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  }
  return zoom;
}

}  // namespace zabel::app
