// What the application sets up before the window: the game's icon on every window,
// however the game was started, and the one box that says which fonts to install
// when no font can draw Japanese.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBrowser>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "desktop/base/Application.h"
#include "desktop/extras/HelpWindow.h"
#include "desktop/extras/RecordsWindow.h"
#include "desktop/form/FormLayout.h"
#include "desktop/form/Unit1.h"
#include "records/GameFolders.h"
#include "support/FakeClock.h"

namespace zabel {
namespace {

QImage Pixels(const QIcon& icon, int size) {
  return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(AppIcon, EveryWindowShowsTheGameIcon) {
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull()) << "no icon on the application";
  for (int size : {48, 256}) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
    const QImage file(QStringLiteral(ZABEL_TEST_DATA "/icons/zabel2-%1.png").arg(size));
    ASSERT_FALSE(file.isNull());
    EXPECT_EQ(Pixels(icon, size), file.convertToFormat(QImage::Format_ARGB32));
  }
  // The main window takes it from the application: no window of its own sets one.
  test::GameFolder folder;
  test::FakeClock clock;
  app::TForm1 form(folder.path(), &clock, 1u);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(Pixels(form.windowIcon(), 48), Pixels(icon, 48));
}

// Installed where the game folder is not the player's: the data is read from it, the
// records, the history, the result and the settings are the player's folders', and
// the records window and the help name the folder in use.
TEST(PlayerFolders, TheWindowKeepsThePlayersFilesWhereItIsTold) {
  namespace fs = std::filesystem;
  test::GameFolder data;
  const fs::path own = data.path().parent_path() / (data.path().filename().string() + "-player");
  fs::remove_all(own);
  GameFolders folders;
  folders.data = data.path();
  folders.records = folders.result = own / "data";
  folders.settings = own / "config";
  folders.besideGame = false;
  ASSERT_TRUE(PrepareGameFolders(folders));
  // The player's record differs from the starting one in the data.
  std::ifstream first(data.dat("my.dat"), std::ios::binary);
  std::string line, rest;
  std::getline(first, line);
  rest.assign(std::istreambuf_iterator<char>(first), {});
  std::ofstream(folders.RecordFile("my.dat"), std::ios::binary | std::ios::trunc) << "OWNRECORD\r\n" << rest;
  const auto started = fs::last_write_time(data.dat("ex.dat"));
  {
    test::FakeClock clock;
    app::TForm1 form(folders, &clock, 1u);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.state().tmy.name, "OWNRECORD");
    const QString shown = QString::fromStdString(folders.records.string());
    EXPECT_EQ(form.Records()->folder()->text(), QStringLiteral("記録のフォルダ：") + shown);
    EXPECT_TRUE(form.Help()->browser()->toPlainText().contains(shown + QStringLiteral("/my.dat")));
    EXPECT_TRUE(form.Help()->browser()->toPlainText().contains(
        QString::fromStdString(folders.SettingsFile().string())));
    form.close();
  }
  EXPECT_TRUE(fs::exists(folders.RecordFile("ex.dat")));
  EXPECT_TRUE(fs::exists(folders.SettingsFile())) << "the window's place is saved at the close";
  EXPECT_EQ(started, fs::last_write_time(data.dat("ex.dat"))) << "the data's ex.dat was written";
  EXPECT_FALSE(fs::exists(data.result()));
  EXPECT_FALSE(fs::exists(data.dat("history.dat")));
  EXPECT_FALSE(fs::exists(data.dat("settings.ini")));
  fs::remove_all(own);
}

// The texts of the problem boxes the start left open.
QStringList ProblemBoxes() {
  QStringList texts;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->objectName() == QStringLiteral("HistoryProblemBox"))
      texts << box->text();
  return texts;
}

// Where no folder can keep the player's files, the start says so once, naming the
// folders tried, and the game plays on the starting records.
TEST(PlayerFolders, NowhereToKeepTheFilesIsSaidOnceWithTheFoldersTried) {
  namespace fs = std::filesystem;
  test::GameFolder data;
  GameFolders folders = GameFolders::Beside(data.path());
  folders.tried = {fs::path("/nonexistent/.local/share/zabel2"), fs::path("/nonexistent/.config/zabel2"),
                   data.path() / "dat"};
  test::ModalDriver modals;
  test::FakeClock clock;
  app::TForm1 form(folders, &clock, 1u);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(modals.seen().empty()) << "no bare error box: " << modals.seen()[0].text.toStdString();
  const QStringList boxes = ProblemBoxes();
  ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
  for (const fs::path& p : folders.tried)
    EXPECT_TRUE(boxes[0].contains(QString::fromStdString(p.string()))) << boxes[0].toStdString();
  form.close();
}

// A folder lock that cannot be taken (here: the records folder is missing) for another
// reason than a second game: the start says so instead of playing on unguarded in silence.
TEST(PlayerFolders, AFolderThatCannotBeLockedIsSaidSo) {
  namespace fs = std::filesystem;
  test::GameFolder data;
  GameFolders folders;
  folders.data = data.path();
  folders.records = folders.result = folders.settings = data.path() / "no-such-folder";
  folders.besideGame = false;
  test::ModalDriver modals;  // the load's own 103 for the missing records
  test::FakeClock clock;
  app::TForm1 form(folders, &clock, 1u);
  EXPECT_FALSE(form.AnotherGameRuns());
  const QStringList boxes = ProblemBoxes();
  ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("ロックできませんでした"))) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[0].contains(QString::fromStdString(folders.records.string()))) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("No such file or directory"))) << boxes[0].toStdString();
}

// The test machine has the Japanese fonts (tools/setup.sh installs them): no box.
// In a Wayland session with an X server beside it the game asks for X11 first, where
// its window can keep only a close box and its place; the player's own choice stands.
TEST(WindowSystem, AWaylandSessionWithAnXServerIsAskedForX11First) {
  const struct {
    const char* qpa;
    const char* display;
    const char* wayland;
    const char* chosen;
  } rows[] = {
      {"", ":0", "wayland-0", "xcb;wayland"},
      {"", ":0", "", ""},           // X11 alone: the toolkit's choice is X11 anyway
      {"", "", "wayland-0", ""},    // Wayland with no X server: Wayland it is
      {"wayland", ":0", "wayland-0", ""},  // the player's choice
      {"offscreen", "", "", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.qpa) + "|" + r.display + "|" + r.wayland);
    EXPECT_EQ(app::PreferredPlatform(r.qpa, r.display, r.wayland), QByteArray(r.chosen));
  }
}

// Qt's own event dispatcher unless the player set QT_NO_GLIB (even empty, which
// gives glib back).
TEST(WindowSystem, QtsOwnEventDispatcherUnlessThePlayerChose) {
  EXPECT_EQ(app::PreferredNoGlib(false), std::optional<QByteArray>(QByteArrayLiteral("1")));
  EXPECT_EQ(app::PreferredNoGlib(true), std::nullopt);
}

TEST(FontCheck, WithAJapaneseFontNoBoxShows) {
  const QStringList families = app::JapaneseFontFamilies();
  ASSERT_FALSE(families.isEmpty()) << "install " << app::kFontPackages;
  test::ModalDriver modals;
  EXPECT_FALSE(app::WarnWhenNoJapaneseFont(nullptr, families));
  QTest::qWait(20);
  EXPECT_TRUE(modals.seen().empty());
}

// The other branch on a real font database without Japanese fonts: this test runs
// itself again in a program whose fontconfig knows only the Latin DejaVu fonts.
void NoJapaneseFontShowsOneBox() {
  const QStringList families = app::JapaneseFontFamilies();
  EXPECT_TRUE(families.isEmpty()) << families.join(QLatin1Char(',')).toStdString();
  test::ModalDriver modals;
  EXPECT_TRUE(app::WarnWhenNoJapaneseFont(nullptr, families));
  ASSERT_EQ(modals.seen().size(), 1u);
  const test::SeenBox& box = modals.seen().front();
  EXPECT_EQ(box.title, app::AppTitle());
  for (const char* package : {"fonts-ipafont-gothic", "fonts-ipafont-mincho", "fonts-noto-cjk"})
    EXPECT_TRUE(box.text.contains(QLatin1String(package))) << package;
}

TEST(FontCheck, WithoutJapaneseFontsOneBoxNamesThePackages) {
  if (std::getenv("ZABEL_FONT_CHECK_CHILD")) return NoJapaneseFontShowsOneBox();
  const char* latin = "/usr/share/fonts/truetype/dejavu";
  if (!QFileInfo::exists(QString::fromLatin1(latin))) GTEST_SKIP() << latin << " is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString conf = dir.filePath(QStringLiteral("fonts.conf"));
  {
    std::ofstream out(conf.toStdString());
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
        << "  <dir>" << latin << "</dir>\n  <cachedir>" << dir.path().toStdString() << "</cachedir>\n</fontconfig>\n";
  }
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
  env.insert(QStringLiteral("ZABEL_FONT_CHECK_CHILD"), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=FontCheck.WithoutJapaneseFontsOneBoxNamesThePackages")});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString out = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

// The game names the format of every icon and picture it loads, so that the image
// reader loads none of its format plugins to guess one: in a program of its own (this
// one again, whose start set the game's icon and style), after the window is built
// with its menu bar and button pictures and shown, and a picture of cg/ is decoded as
// the picture control and the message log decode it, none is mapped.
void LoadTheGamesPictures() {
  test::GameFolder folder;
  test::FakeClock clock;
  app::TForm1 form(folder.path(), &clock, 1u);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.grab();
  std::ifstream in(folder.path() / "cg" / "title.bmp", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(app::DecodePicture(bytes).isNull());
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  std::ifstream maps("/proc/self/maps");
  std::string line;
  std::vector<std::string> plugins;
  while (std::getline(maps, line))
    if (line.find("/imageformats/") != std::string::npos) plugins.push_back(line.substr(line.rfind('/') + 1));
  EXPECT_TRUE(plugins.empty()) << plugins.front();
}

// The style the game wraps gives the menu bar's extension button the very pictures
// the toolkit's own style gives it.
TEST(ImageFormats, TheMenuBarsExtensionIconIsTheStylesOwn) {
  auto* wrapped = qobject_cast<QProxyStyle*>(QApplication::style());
  ASSERT_TRUE(wrapped);
  std::unique_ptr<QStyle> plain(QStyleFactory::create(wrapped->baseStyle()->name()));
  ASSERT_TRUE(plain) << wrapped->baseStyle()->name().toStdString();
  for (auto sp : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    SCOPED_TRACE(sp);
    const QIcon ours = QApplication::style()->standardIcon(sp);
    const QIcon theirs = plain->standardIcon(sp);
    ASSERT_FALSE(theirs.availableSizes().isEmpty());
    EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
    for (const QSize& size : theirs.availableSizes())
      EXPECT_EQ(ours.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                theirs.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32))
          << size.width();
  }
}

TEST(ImageFormats, NoFormatPluginIsLoadedToGuessOne) {
  if (std::getenv("ZABEL_IMAGE_FORMATS_CHILD")) return LoadTheGamesPictures();
  if (!QFileInfo::exists(QStringLiteral("/proc/self/maps"))) GTEST_SKIP() << "no /proc/self/maps here";
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ZABEL_IMAGE_FORMATS_CHILD"), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ImageFormats.NoFormatPluginIsLoadedToGuessOne")});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString out = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

}  // namespace
}  // namespace zabel
