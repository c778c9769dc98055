// The application object's settings: the title every message and error box carries,
// the names the desktop knows the game by, and the font substitutions that stand the
// free IPA fonts in for the Japanese Windows fonts the window asks for.
#pragma once
#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <optional>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <string>
#include <QString>
#include <QStringList>
#include <QWidget>

class QScreen;

#include "session/FormControls.h"

namespace zabel::app {

// The window system the toolkit is to use, chosen before the application exists:
// the value for QT_QPA_PLATFORM, or empty to leave the toolkit's own choice. In a
// Wayland session that also runs an X server for X11 programs (DISPLAY and
// WAYLAND_DISPLAY both set), the game asks for X11 first: under Wayland the
// toolkit draws its own title bar with minimise and maximise buttons whatever the
// window allows, and a window cannot put itself back where it was closed. A
// QT_QPA_PLATFORM the player set is left as it is.
QByteArray PreferredPlatform(const QByteArray& qpaPlatform, const QByteArray& display, const QByteArray& waylandDisplay);

// The event dispatcher: Qt's own unless the player chose. The glib one costs about an
// eighth of the game's CPU on its 5 ms and 10 ms timers and gives the game nothing (it
// shows no GTK dialog); QT_NO_GLIB set in the environment, even empty, is the
// player's choice and stays (set empty, the toolkit takes glib again). Returns the
// value to set, or nothing to leave the environment as it is.
std::optional<QByteArray> PreferredNoGlib(bool noGlibSet);

// Whether the toolkit runs on Wayland (its platform "wayland" or "wayland-egl").
bool OnWayland();

// Before the game's application object exists: the available area, in the toolkit's
// pixels with no zoom, of the screen a window kept at `savedPlace` (the screen's
// pixels) opens on, or else of the primary screen. Asks the window system through an
// application object of its own, made and dropped here; nothing when it has no screen.
std::optional<QSize> ScreenRoomBeforeStart(int argc, char** argv, const std::optional<QPoint>& savedPlace);

// The screen whose area in the screen's pixels holds `p` (a kept place), if any.
QScreen* ScreenAtScreenPixel(const QPoint& p);

// "ザベル２": the caption of every message box and error box.
QString AppTitle();

// The game's version, as `zabel2 --version` gives it ("1.0").
QString GameVersion();

// Names, desktop file id, font substitutions and the filter of held keys. Call once, after the QApplication
// exists and before any window is built. The display name is left unset on purpose:
// Qt would append it to the window caption.
void SetUpApplication();

// An image of a format the game names, read without asking the format plugins (an
// image reader given a format still loads every plugin to ask whether it knows the
// file better): `file` a path (the resources' too) or, when `bytes` is given, those.
QImage ReadImageAs(const QString& file, const char* format, const std::string* bytes = nullptr);

// A picture file's bytes decoded: as a bitmap first (every picture of cg/ is one), so
// that the image reader loads no format plugin to guess; any other format as before.
QImage DecodePicture(const std::string& bytes);

// The toolkit's style wrapped so that the icons the style itself reads (the menu bar's
// extension button) are read with their format named, as the game's own are: no
// image format plugin is loaded to guess one. SetUpApplication calls it first.
void UseStyleWithNamedFormats();

// The game's icon, built into the program (48 and 256 pixels); SetUpApplication sets
// it on the application, so that every window shows it, however the game started.
QIcon AppIcon();

// The families of the font database that can draw Japanese.
QStringList JapaneseFontFamilies();
// The packages that bring the Japanese fonts.
inline constexpr const char* kFontPackages = "fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-cjk";
// When none of `japaneseFamilies` is there, one box (in English: without the fonts a
// Japanese text would be empty boxes) says what to install; returns whether it showed.
bool WarnWhenNoJapaneseFont(QWidget* parent, const QStringList& japaneseFamilies);

// Installs the substitutions alone (SetUpApplication calls it).
void InstallFontSubstitutions();

// A font of the window: `family` as the form names it (UTF-8), `px` the character
// height in pixels.
QFont UiFont(const char* family, int px, bool bold = false, bool italic = false);

// The families the form names.
using zabel::kGothic;   // the form's fonts (session/FormControls.h)
using zabel::kPGothic;
using zabel::kPMincho;

}  // namespace zabel::app
