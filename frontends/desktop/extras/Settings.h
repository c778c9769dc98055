// The player's settings (the settings rows) and the windows' places, kept in
// dat/settings.ini beside the records so that the game folder stays portable. A
// missing or damaged file, or a value out of range, gives the default for it.
//
// The zoom scales the whole window by a whole number through Qt's own scale factor,
// which must be set before the QApplication exists: a change takes effect at the next
// start (ApplyZoomBeforeStart, called first thing in main()).
#pragma once
#include <QPoint>
#include <QSize>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "session/SettingsIni.h"
#include "session/SettingsRows.h"

namespace zabel::app {

// The settings rows' values (their keys, defaults and the values they take are the
// rows', session/SettingsRows.h, which the browser shares) and the places of the
// windows, which only the desktop keeps.
struct SettingsValues {
  SettingValues rows{kDesktop};
  // The window's frame when it was closed, in the screen's pixels (the same at every
  // zoom): its top-left corner, and its size, so that a start at another zoom keeps its
  // centre.
  std::optional<QPoint> windowPos;
  std::optional<QSize> windowSize;
  // Where the player put the log, records and help windows ("log", "records", "help"):
  // their frames' top-left corners in the screen's pixels.
  std::map<std::string, QPoint> sidePlaces;
  // The file as it was read: a save writes its other keys back as they were.
  IniText read;

  int zoom() const { return rows.Get(Setting::Zoom); }                        // 1, 2 or 3
  bool sound() const { return rows.Get(Setting::Sound) != 0; }                // the sound effects play
  bool reducedFlashing() const { return rows.Get(Setting::ReducedFlashing) != 0; }  // the title leaves out its black frames
  int messageSpeed() const { return rows.Get(Setting::MessageSpeed); }        // 1, 2, 4 or kInstantSpeed

  // The same settings and places (whatever else the file held).
  bool operator==(const SettingsValues& o) const {
    return rows == o.rows && windowPos == o.windowPos && windowSize == o.windowSize && sidePlaces == o.sidePlaces;
  }
};

inline constexpr int kMaxZoom = 3;
// The keys of the windows whose places sidePlaces keeps.
inline constexpr const char* kSideWindows[] = {"log", "records", "help"};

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

// The zoom of a start: the one the settings keep, and the one the game runs at, smaller
// where the saved one would not fit the screen.
struct StartZoom {
  int saved = 1;
  int used = 1;
  bool operator==(const StartZoom&) const = default;
};

// The available area of the screen the window opens on, in the toolkit's pixels with
// no zoom, for a window kept at `savedPlace` (the screen's pixels); nothing when no
// screen can be asked.
using ScreenRoom = std::function<std::optional<QSize>(const std::optional<QPoint>& savedPlace)>;

// The game window at ×1 as the game lays it out (the menu bar over the game area), and
// the frame a window manager adds to it, as the start's zoom counts them: the window
// itself is not built yet.
QSize WindowAtZoomOne();
QSize AssumedFrame();

// Before the QApplication is created: reads the zoom of the settings file `file` and
// sets QT_SCALE_FACTOR to it, unless the player set QT_SCALE_FACTOR himself. A saved
// zoom at which the window would not fit the screen `room` tells (asked only for a
// zoom above ×1) gives way to the largest that fits; the file keeps the saved one, for
// a screen where it fits.
StartZoom ApplyZoomBeforeStart(const std::filesystem::path& file, const ScreenRoom& room = {});

}  // namespace zabel::app
