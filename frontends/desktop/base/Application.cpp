#include "desktop/base/Application.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QDir>
#include <QProxyStyle>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <vector>

#include "desktop/base/Placement.h"
#include <QMessageBox>
#include <QPixmap>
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

namespace {

// The families that stand in for each of the form's fonts, in the order asked: fontconfig
// knows none of the form's names and would fall back to a Latin font; the IPA fonts were
// drawn to the same metrics, Noto CJK is the second choice.
struct StandIns {
  const char* formName;
  const char* windowsName;
  QStringList families;
};
const std::vector<StandIns>& FontStandIns() {
  static const std::vector<StandIns> table = {
      {kPGothic, "MS PGothic", {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")}},
      {kPMincho, "MS PMincho", {QStringLiteral("IPAPMincho"), QStringLiteral("Noto Serif CJK JP")}},
      {kGothic, "MS Gothic", {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")}},
  };
  return table;
}

}  // namespace

void InstallFontSubstitutions() {
  for (const StandIns& s : FontStandIns()) {
    QFont::insertSubstitutions(QString::fromUtf8(s.formName), s.families);
    QFont::insertSubstitutions(QString::fromLatin1(s.windowsName), s.families);
  }
}

QImage ReadImageAs(const QString& file, const char* format, const std::string* bytes) {
  QBuffer buffer;
  QImageReader reader;
  if (bytes) {
    buffer.setData(bytes->data(), static_cast<qsizetype>(bytes->size()));
    reader.setDevice(&buffer);
  } else {
    reader.setFileName(file);
  }
  reader.setFormat(format);
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QImage DecodePicture(const std::string& bytes) {
  QImage img = ReadImageAs(QString(), "bmp", &bytes);
  if (img.isNull()) img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  return img;
}

QIcon AppIcon() {
  // The format named: QIcon::addFile would have the image reader load the gif, ico and
  // jpeg plugins to guess it.
  QIcon icon;
  for (const char* size : {"48", "256"})
    icon.addPixmap(QPixmap::fromImage(ReadImageAs(QStringLiteral(":/icons/zabel2-%1.png").arg(QLatin1String(size)), "png")));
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

namespace {

// The toolkit's style as it is, but for the menu bar's extension icon: the style reads
// its pictures with QIcon::addFile, which has the image reader load the gif, ico and
// jpeg plugins to guess the format of a PNG, when the menu bar is built. Here the same
// pictures are read as the PNGs they are.
class NamedFormatIcons : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap sp, const QStyleOption* option, const QWidget* widget) const override {
    const char* stem = nullptr;
    if (sp == SP_ToolBarHorizontalExtensionButton)
      stem = QGuiApplication::layoutDirection() == Qt::RightToLeft ? "toolbar-ext-h-rtl-" : "toolbar-ext-h-";
    else if (sp == SP_ToolBarVerticalExtensionButton)
      stem = "toolbar-ext-v-";
    if (stem) {
      QIcon& kept = kept_[sp == SP_ToolBarVerticalExtensionButton ? 1 : 0];
      if (kept.isNull()) {
        const QDir dir(QStringLiteral(":/qt-project.org/styles/commonstyle/images"));
        QStringList names = dir.entryList({QLatin1String(stem) + QStringLiteral("*.png")}, QDir::Files);
        // Smallest first, as the style adds them.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
          return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        for (const QString& name : names) {
          if (QLatin1String(stem) == QLatin1String("toolbar-ext-h-") && name.contains(QLatin1String("rtl"))) continue;
          kept.addPixmap(QPixmap::fromImage(ReadImageAs(dir.filePath(name), "png")));
        }
      }
      if (!kept.isNull()) return kept;
    }
    return QProxyStyle::standardIcon(sp, option, widget);
  }

 private:
  mutable QIcon kept_[2];
};

}  // namespace

void UseStyleWithNamedFormats() { QApplication::setStyle(new NamedFormatIcons); }

void SetUpApplication() {
  UseStyleWithNamedFormats();
  QCoreApplication::setApplicationName(QStringLiteral("zabel2"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.zabel2.Zabel2"));
  QApplication::setWindowIcon(AppIcon());
  InstallFontSubstitutions();
  QApplication::setFont(UiFont(kPGothic, 12));
  HeldKeys::Install();
}

// The first of a form font's stand-ins that the font database has, asked once per
// font. One family named: with a second one in the list the database would work out
// the fallback families of every size and style as it loads it (a font-config sort
// each); with one, a font looks for fallbacks only when a text holds a character it
// lacks.
const QStringList& InstalledStandIn(const StandIns& s) {
  static std::vector<std::pair<const StandIns*, QStringList>> kept;
  for (const auto& [of, families] : kept)
    if (of == &s) return families;
  QStringList chosen = {s.families.front()};
  for (const QString& f : s.families)
    if (QFontDatabase::hasFamily(f)) {
      chosen = {f};
      break;
    }
  kept.emplace_back(&s, chosen);
  return kept.back().second;
}

QFont UiFont(const char* family, int px, bool bold, bool italic) {
  // The stand-in named at once: the font database then resolves each distinct font
  // once, from the family given, instead of through the form's name and its
  // substitutions.
  QFont f;
  bool named = false;
  for (const StandIns& s : FontStandIns())
    if (std::strcmp(s.formName, family) == 0) {
      f.setFamilies(InstalledStandIn(s));
      named = true;
    }
  if (!named) f.setFamilies({QString::fromUtf8(family)});
  f.setPixelSize(px);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

}  // namespace zabel::app
