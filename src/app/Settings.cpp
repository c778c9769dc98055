// The settings file, read and written with QSettings in INI format.
#include "app/Settings.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <cstdlib>
#include <system_error>

namespace zabel::app {

namespace {

const char* Key(Setting setting) { return SettingRowOf(setting).key; }

// The path's narrow bytes go through Qt's own file name decoding, so a name with non-ASCII
// characters still leads to the same file.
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

// Reads through the text form, so " 2 " gives 2. A missing key gives an empty string, which toInt
// rejects just like "2x": both end as no value.
std::optional<int> Int(const QSettings& s, const char* key) {
  bool ok = false;
  const int v = s.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

}  // namespace

std::filesystem::path SettingsPath(const std::filesystem::path& gameDir) { return gameDir / "dat" / "settings.ini"; }

// Begins with a default SettingsValues and replaces a field only when its key holds a usable
// value, so one bad entry does not cost the others.
SettingsValues LoadSettings(const std::filesystem::path& file) {
  SettingsValues v;
  std::error_code ec;
  // The overload with an error code does not throw: a missing or unreachable file simply leaves
  // the defaults.
  if (!std::filesystem::is_regular_file(file, ec)) return v;
  QSettings s(FileName(file), QSettings::IniFormat);
  if (s.status() != QSettings::NoError) return v;
  if (auto zoom = Int(s, Key(Setting::Zoom)); zoom && Takes(SettingRowOf(Setting::Zoom), *zoom)) v.zoom = *zoom;
  if (auto sound = Bool(s, Key(Setting::Sound))) v.sound = *sound;
  if (auto calm = Bool(s, Key(Setting::ReducedFlashing))) v.reducedFlashing = *calm;
  if (auto speed = Int(s, Key(Setting::MessageSpeed)); speed && Takes(SettingRowOf(Setting::MessageSpeed), *speed))
    v.messageSpeed = *speed;
  // A position needs both halves; with only one of them readable, windowPos keeps its default.
  auto x = Int(s, "window/x"), y = Int(s, "window/y");
  if (x && y) v.windowPos = QPoint(*x, *y);
  return v;
}

bool SaveSettings(const std::filesystem::path& file, const SettingsValues& v) {
  QSettings s(FileName(file), QSettings::IniFormat);
  // Old keys go first. Without this, a save with no windowPos would leave the previous window/x
  // and window/y to be loaded again.
  s.clear();
  s.setValue(QLatin1String(Key(Setting::Zoom)), v.zoom);
  s.setValue(QLatin1String(Key(Setting::ReducedFlashing)), v.reducedFlashing);
  s.setValue(QLatin1String(Key(Setting::Sound)), v.sound);
  s.setValue(QLatin1String(Key(Setting::MessageSpeed)), v.messageSpeed);
  if (v.windowPos) {
    s.setValue(QStringLiteral("window/x"), v.windowPos->x());
    s.setValue(QStringLiteral("window/y"), v.windowPos->y());
  }
  // Writes the changes out before the status is read, so that a failed write shows in the result.
  s.sync();
  return s.status() == QSettings::NoError;
}

// Must run before the QGuiApplication is constructed, because Qt takes up the scale factor and the
// rounding policy at that point. If the link to the executable cannot be read, the zoom is 1.
int ApplyZoomBeforeStart() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return 1;
  const int zoom = LoadSettings(SettingsPath(exe.parent_path())).zoom;
  // A factor already in the environment wins, though the return value is still the zoom from the
  // file.
  if (zoom > 1 && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(zoom));
    // The screen's own ratio is rounded to a whole number too, so that the product stays whole
    // and every picture pixel becomes a square of whole pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  }
  return zoom;
}

}  // namespace zabel::app
