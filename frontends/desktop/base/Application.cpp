#include "desktop/base/Application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <vector>

#include "desktop/base/Placement.h"
#include <QMessageBox>
#include <QStringList>

#include "desktop/base/HeldKeys.h"

namespace zabel::app {

QByteArray PreferredPlatform(const QByteArray& qpaPlatform, const QByteArray& display, const QByteArray& waylandDisplay) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  if (qpaPlatform.isEmpty() && !display.isEmpty() && !waylandDisplay.isEmpty()) return QByteArrayLiteral("xcb;wayland");
#else
  (void)qpaPlatform, (void)display, (void)waylandDisplay;
#endif
  return {};
}

std::optional<QByteArray> PreferredNoGlib(bool noGlibSet) {
  if (noGlibSet) return std::nullopt;
  return QByteArrayLiteral("1");
}

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

QScreen* ScreenAtScreenPixel(const QPoint& p) {
  for (QScreen* s : QGuiApplication::screens())
    if (ToScreenPixels(s->geometry(), s->geometry().topLeft(), s->devicePixelRatio()).contains(p)) return s;
  return nullptr;
}

std::optional<QSize> ScreenRoomBeforeStart(int argc, char** argv, const std::optional<QPoint>& savedPlace) {
  // The toolkit may take its own options out of the command line it is handed: a copy,
  // so that the game's application object sees the same one.
  std::vector<char*> args(argv, argv + argc);
  args.push_back(nullptr);
  int count = argc;
  QGuiApplication probe(count, args.data());
  QScreen* screen = savedPlace ? ScreenAtScreenPixel(*savedPlace + QPoint(8, 8)) : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return std::nullopt;
  return screen->availableGeometry().size();
}

QString AppTitle() { return QStringLiteral("ザベル２"); }

QString GameVersion() { return QStringLiteral(ZABEL_VERSION); }

void InstallFontSubstitutions() {
  // fontconfig knows none of these names and would fall back to a Latin font; the
  // IPA fonts were drawn to the same metrics, Noto CJK is the second choice.
  const QStringList gothicP = {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
  const QStringList minchoP = {QStringLiteral("IPAPMincho"), QStringLiteral("Noto Serif CJK JP")};
  const QStringList gothic = {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")};
  QFont::insertSubstitutions(QString::fromUtf8(kPGothic), gothicP);
  QFont::insertSubstitutions(QStringLiteral("MS PGothic"), gothicP);
  QFont::insertSubstitutions(QString::fromUtf8(kPMincho), minchoP);
  QFont::insertSubstitutions(QStringLiteral("MS PMincho"), minchoP);
  QFont::insertSubstitutions(QString::fromUtf8(kGothic), gothic);
  QFont::insertSubstitutions(QStringLiteral("MS Gothic"), gothic);
}

QIcon AppIcon() {
  QIcon icon;
  for (const char* size : {"48", "256"}) icon.addFile(QStringLiteral(":/icons/zabel2-%1.png").arg(QLatin1String(size)));
  return icon;
}

QStringList JapaneseFontFamilies() { return QFontDatabase::families(QFontDatabase::Japanese); }

bool WarnWhenNoJapaneseFont(QWidget* parent, const QStringList& japaneseFamilies) {
  if (!japaneseFamilies.isEmpty()) return false;
  QString packages = QString::fromLatin1(kFontPackages);
  packages.replace(QLatin1Char(' '), QStringLiteral("\n    "));
  QMessageBox box(QMessageBox::Warning, AppTitle(),
                  QStringLiteral("No font with Japanese characters was found: the game's texts will show "
                                 "as empty boxes.\n\nInstall these packages (sudo apt-get install ...), then "
                                 "start the game again:\n\n    %1")
                      .arg(packages),
                  QMessageBox::Ok, parent);
  box.exec();
  return true;
}

void SetUpApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("zabel2"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.zabel2.Zabel2"));
  QApplication::setWindowIcon(AppIcon());
  InstallFontSubstitutions();
  QApplication::setFont(UiFont(kPGothic, 12));
  HeldKeys::Install();
}

QFont UiFont(const char* family, int px, bool bold, bool italic) {
  QFont f(QString::fromUtf8(family));
  f.setPixelSize(px);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

}  // namespace zabel::app
