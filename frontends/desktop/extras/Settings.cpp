// The settings file: the session's INI text, read and written by the records layer
// like every other file of the game.
#include "desktop/extras/Settings.h"

#include <QGuiApplication>
#include <cstdlib>

#include "desktop/base/Placement.h"
#include "records/FileError.h"
#include "session/FormControls.h"
#include "records/TextFile.h"

namespace zabel::app {

std::filesystem::path SettingsPath(const std::filesystem::path& gameDir) { return gameDir / "dat" / "settings.ini"; }

SettingsValues LoadSettings(const std::filesystem::path& file) {
  SettingsValues v;
  RemoveStaleTemporaryFiles(file);  // of a settings save that was killed
  // Read whole each time, never from a cache: a rewrite of the same size within the file
  // system's clock tick would look unchanged to one. A file that cannot be read (none, a
  // folder or a pipe in its place, no permission) gives the defaults.
  IniText s;
  try {
    ReadTextFile(file, [&s](InputTextFile& f) { s = IniText::Parse(f.ReadAllBytes()); });
  } catch (const FileError&) {
    return v;
  }
  v.read = s;
  v.rows = SettingValues::Read(s, kDesktop);
  auto x = s.Int("window/x"), y = s.Int("window/y");
  if (x && y) v.windowPos = QPoint(*x, *y);
  for (const char* side : kSideWindows) {
    const std::string group = std::string("window_") + side;
    auto sx = s.Int(group + "/x"), sy = s.Int(group + "/y");
    if (sx && sy) v.sidePlaces[side] = QPoint(*sx, *sy);
  }
  auto w = s.Int("window/width"), h = s.Int("window/height");
  if (v.windowPos && w && h && *w > 0 && *h > 0) v.windowSize = QSize(*w, *h);
  return v;
}

std::string SettingsText(const SettingsValues& v) {
  // The keys the file held that nothing here reads stay; the rows' values and the
  // places are written anew (a place the window no longer has is left out).
  IniText text = v.read;
  v.rows.WriteInto(text);
  text.RemoveGroup("window");
  if (v.windowPos) {
    text.Set("window/x", std::to_string(v.windowPos->x()));
    text.Set("window/y", std::to_string(v.windowPos->y()));
    if (v.windowSize) {
      text.Set("window/width", std::to_string(v.windowSize->width()));
      text.Set("window/height", std::to_string(v.windowSize->height()));
    }
  }
  for (const char* side : kSideWindows) text.RemoveGroup(std::string("window_") + side);
  for (const auto& [side, at] : v.sidePlaces) {
    text.Set("window_" + side + "/x", std::to_string(at.x()));
    text.Set("window_" + side + "/y", std::to_string(at.y()));
  }
  return text.Text();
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
  StartZoom zoom{saved.zoom(), saved.zoom()};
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
