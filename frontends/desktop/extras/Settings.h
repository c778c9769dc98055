// The player's settings: zoom, sound, reduced flashing, the message speed and the
// window's place, kept in dat/settings.ini beside the records so that the game folder stays portable. A
// missing or damaged file, or a value out of range, gives the default for it.
//
// The zoom scales the whole window by a whole number through Qt's own scale factor,
// which must be set before the QApplication exists: a change takes effect at the next
// start (ApplyZoomBeforeStart, called first thing in main()).
#pragma once
#include <QPoint>
#include <filesystem>
#include <optional>
#include <string>

#include "session/SettingsRows.h"

namespace zabel::app {

// The defaults, the keys and the values taken come from the settings rows
// (session/SettingsRows.h), which the browser shares.
struct SettingsValues {
  int zoom = SettingRowOf(Setting::Zoom).byDefault;                          // 1, 2 or 3
  bool sound = SettingRowOf(Setting::Sound).byDefault != 0;                  // the sound effects play
  bool reducedFlashing = SettingRowOf(Setting::ReducedFlashing).byDefault != 0;  // the title leaves out its black frames
  int messageSpeed = SettingRowOf(Setting::MessageSpeed).byDefault;          // 1, 2, 4 or kInstantSpeed
  std::optional<QPoint> windowPos;  // the window's top-left corner, once it was moved or closed

  bool operator==(const SettingsValues&) const = default;
};

inline constexpr int kMaxZoom = 3;

// dat/settings.ini of the game folder.
std::filesystem::path SettingsPath(const std::filesystem::path& gameDir);

// The settings of the file; the defaults for what is missing, out of range or damaged
// (and all defaults when the file is no INI file at all). Removes first what settings
// saves killed part-way left beside it.
SettingsValues LoadSettings(const std::filesystem::path& file);
// The file's bytes for `values`.
std::string SettingsText(const SettingsValues& values);
// Writes all settings with the records layer's writer: through a temporary file that
// replaces the old one only when it is complete, refusing at once what is not a
// regular file (a pipe, a folder), never ended by the file-size limit's signal. False
// when the file could not be written, with the message in `error`; the old file stays
// and the game goes on with its settings.
bool SaveSettings(const std::filesystem::path& file, const SettingsValues& values, std::string* error = nullptr);

// Before the QApplication is created: reads the zoom of the settings file `file` and
// sets QT_SCALE_FACTOR to it, unless the player set QT_SCALE_FACTOR himself. Returns
// the zoom applied.
int ApplyZoomBeforeStart(const std::filesystem::path& file);

}  // namespace zabel::app
