// The settings: restored by the next start of the game (a second process reads what
// the first wrote), the defaults for a damaged file or value, the reduced flashing of
// the title animation, and the zoom: at Qt's scale factor 2 the pictures stay sharp.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <functional>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "desktop/extras/GameMenu.h"
#include "desktop/form/PictureImage.h"
#include "desktop/form/Unit1.h"
#include "desktop/extras/Settings.h"
#include "game/Game.h"
#include "records/TextFile.h"
#include "AppTestSupport.h"
#include "support/FakeWindow.h"
#include "support/Files.h"
#include "support/GameFolder.h"
#include "support/ScriptedRandom.h"

namespace zabel::app {
namespace {

using test::RunChild;

QString Str(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// Settings with the rows' values named, and the window places.
SettingsValues Values(std::initializer_list<std::pair<Setting, int>> rows, std::optional<QPoint> windowPos = {},
                      std::optional<QSize> windowSize = {}, std::map<std::string, QPoint> sidePlaces = {}) {
  SettingsValues v;
  for (const auto& [s, value] : rows) EXPECT_TRUE(v.rows.Set(s, value)) << value;
  v.windowPos = windowPos;
  v.windowSize = windowSize;
  v.sidePlaces = std::move(sidePlaces);
  return v;
}

TEST(Settings, RestoredAfterARestart) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path / "dat");
  const auto file = SettingsPath(dir.path);
  EXPECT_EQ(file, dir.path / "dat" / "settings.ini");
  EXPECT_EQ(LoadSettings(file), SettingsValues{}) << "no file: the defaults";
  const SettingsValues chosen = Values({{Setting::Zoom, 3}, {Setting::Sound, 0}, {Setting::ReducedFlashing, 1},
                                        {Setting::MessageSpeed, 4}},
                                       QPoint(120, -40), QSize(910, 782),
                                       {{"log", QPoint(-1300, 40)}, {"help", QPoint(2000, 7)}});
  ASSERT_TRUE(SaveSettings(file, chosen));
  const std::string ini = test::ReadBytes(file);
  EXPECT_NE(ini.find("[display]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("zoom=3"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[window_log]\r\nx=-1300\r\ny=40\r\n"), std::string::npos) << ini;
  EXPECT_EQ(LoadSettings(file), chosen) << "every value read back as it was written";
  EXPECT_EQ(RunChild(QStringLiteral("SettingsChild.*"),
                     {QStringLiteral("ZABEL_SETTINGS_FILE=") + Str(file), QStringLiteral("ZABEL_SETTINGS_EXPECT=3 0 1 4 120 -40 910x782")}),
            0)
      << "the next start reads them back";
}

// The second start of RestoredAfterARestart (skipped when run on its own).
TEST(SettingsChild, ReadsWhatTheFirstStartWrote) {
  const char* file = std::getenv("ZABEL_SETTINGS_FILE");
  const char* expect = std::getenv("ZABEL_SETTINGS_EXPECT");
  if (!file || !expect) GTEST_SKIP() << "started by Settings.RestoredAfterARestart";
  const SettingsValues v = LoadSettings(file);
  ASSERT_TRUE(v.windowPos);
  const std::string seen = std::to_string(v.zoom()) + " " + (v.sound() ? "1" : "0") + " " + (v.reducedFlashing() ? "1" : "0") +
                           " " + std::to_string(v.messageSpeed()) + " " + std::to_string(v.windowPos->x()) + " " + std::to_string(v.windowPos->y()) +
                           (v.windowSize ? " " + std::to_string(v.windowSize->width()) + "x" +
                                               std::to_string(v.windowSize->height())
                                         : "");
  EXPECT_EQ(seen, expect);
}

// Each load reads the file as it is now: a rewrite of the same size that keeps the
// modification time (two saves within one tick of the file system's clock) is read anew,
// not taken from what an earlier load saw.
TEST(Settings, EachLoadReadsTheFileAsItIsNow) {
  test::TempDir dir;
  const auto file = dir / "settings.ini";
  SettingsValues v;
  v.rows.Set(Setting::MessageSpeed, 4);
  ASSERT_TRUE(SaveSettings(file, v));
  const auto time = std::filesystem::last_write_time(file);
  ASSERT_EQ(LoadSettings(file).messageSpeed(), 4);
  v.rows.Set(Setting::MessageSpeed, kInstantSpeed);
  ASSERT_TRUE(SaveSettings(file, v));
  std::filesystem::last_write_time(file, time);
  EXPECT_EQ(LoadSettings(file).messageSpeed(), kInstantSpeed);
}

TEST(Settings, DamagedFileOrValuesGiveTheDefaults) {
  test::TempDir dir;
  const SettingsValues defaults;
  SettingsValues calmOnly;
  calmOnly.rows.Set(Setting::ReducedFlashing, 1);
  SettingsValues quiet;
  quiet.rows.Set(Setting::Sound, 0);
  SettingsValues instant;
  instant.rows.Set(Setting::MessageSpeed, kInstantSpeed);
  const struct {
    const char* what;
    std::string bytes;
    SettingsValues expect;
  } cases[] = {
      {"empty", "", defaults},
      {"binary garbage", std::string("\x00\xff\xfe\x81\x40[[[=\x1a", 11), defaults},
      {"no sections", "zoom=3\nenabled=false\n", defaults},
      {"zoom out of range", "[display]\nzoom=7\nreducedFlashing=true\n", calmOnly},
      {"zoom zero", "[display]\nzoom=0\n", defaults},
      {"zoom no number", "[display]\nzoom=big\n[sound]\nenabled=false\n", quiet},
      {"sound neither true nor false", "[sound]\nenabled=maybe\n", defaults},
      {"half a window place", "[window]\nx=100\n", defaults},
      {"window place no number", "[window]\nx=a\ny=3\n", defaults},
      {"message speed not offered", "[display]\nmessageSpeed=3\n", defaults},
      {"message speed negative", "[display]\nmessageSpeed=-4\n", defaults},
      {"message speed at once", "[display]\nmessageSpeed=0\n", instant},
  };
  int n = 0;
  for (const auto& c : cases) {
    const auto file = dir / ("settings" + std::to_string(n++) + ".ini");
    test::WriteBytes(file, c.bytes);
    EXPECT_EQ(LoadSettings(file), c.expect) << c.what;
  }
  // A folder where the file should be: the defaults, and saving reports the failure.
  std::filesystem::create_directories(dir / "folder.ini");
  EXPECT_EQ(LoadSettings(dir / "folder.ini"), defaults);
  EXPECT_FALSE(SaveSettings(dir / "folder.ini", calmOnly));
}

// Runs `body` in a child process ended by SIGALRM after 10 s (a save that waits on a
// pipe shows as "signal 14"), with SIGXFSZ at its default as the shell leaves it:
// "exit N" or "signal N".
std::string InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(10);
    ::signal(SIGXFSZ, SIG_DFL);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "exit " + std::to_string(WEXITSTATUS(status));
}

// The settings are written like every file of the game: a named pipe in the file's
// place is refused at once, a save beyond the file-size limit (ulimit -f 0) fails
// with its message instead of ending the game, and neither leaves a file behind or
// changes the old one. A save killed part-way leaves its temporary file, which the
// next start's read removes.
TEST(Settings, SavedLikeEveryFileOfTheGame) {
  const SettingsValues chosen = Values({{Setting::Zoom, 2}, {Setting::Sound, 0}, {Setting::ReducedFlashing, 1},
                                        {Setting::MessageSpeed, kInstantSpeed}},
                                       QPoint(5, 6));
  {
    SCOPED_TRACE("a named pipe");
    test::TempDir dir;
    const auto file = dir / "settings.ini";
    ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
    EXPECT_EQ(InChild([&] {
                std::string error;
                return !SaveSettings(file, chosen, &error) && !error.empty() ? 0 : 1;
              }),
              "exit 0");
    EXPECT_TRUE(std::filesystem::is_fifo(file));
    EXPECT_EQ(test::FolderEntries(dir.path), std::vector<std::string>{"settings.ini"});
  }
  {
    SCOPED_TRACE("ulimit -f 0");
    test::TempDir dir;
    const auto file = dir / "settings.ini";
    test::WriteBytes(file, "[sound]\nenabled=false\n");
    EXPECT_EQ(InChild([&] {
                const struct rlimit none{0, 0};
                if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return 10;
                std::string error;
                return !SaveSettings(file, chosen, &error) && !error.empty() ? 0 : 1;
              }),
              "exit 0");
    EXPECT_EQ(test::ReadBytes(file), "[sound]\nenabled=false\n");
    EXPECT_EQ(test::FolderEntries(dir.path), std::vector<std::string>{"settings.ini"}) << "no lock, no temporary file";
  }
  {
    SCOPED_TRACE("a save killed part-way");
    test::TempDir dir;
    const auto file = dir / "settings.ini";
    ASSERT_TRUE(SaveSettings(file, chosen));
    const pid_t killed = ::fork();
    if (killed == 0) {
      OutputTextFile f(file);  // the writer SaveSettings uses, killed before its close
      f.WriteBytes(std::string(40000, '#'));
      ::raise(SIGKILL);
      ::_exit(1);
    }
    int status = 0;
    ::waitpid(killed, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(test::FolderEntries(dir.path).size(), 2u) << "the killed save left its temporary file";
    EXPECT_EQ(LoadSettings(file), chosen);
    EXPECT_EQ(test::FolderEntries(dir.path), std::vector<std::string>{"settings.ini"}) << "the start removed it";
  }
  EXPECT_EQ(SettingsText(chosen),
            "[display]\r\nmessageSpeed=0\r\nreducedFlashing=true\r\nzoom=2\r\n\r\n[sound]\r\nenabled=false\r\n\r\n"
            "[window]\r\nx=5\r\ny=6\r\n");
}

// Every settings row of the desktop, changed in the menu, is kept in settings.ini and
// checked in the next form's menu; the keys of the file that nothing reads (a newer
// build's) and the side windows' places stay as they were. A new row is held here with
// no other edit.
TEST(Settings, EveryRowChosenInTheMenuIsKeptForTheNextStart) {
  test::GameFolder folder;
  const auto file = SettingsPath(folder.path());
  test::WriteBytes(file, "[later]\r\nthing=kept\r\n\r\n[window_help]\r\nx=30\r\ny=40\r\n");
  std::map<std::string, int> chosen;
  {
    TForm1 form(folder.path(), nullptr, 9u);
    for (const SettingRow* row : SettingRowsOf(kDesktop)) {
      const int other = row->choices.back().value != row->byDefault ? row->choices.back().value : row->choices.front().value;
      QAction* a = form.Menu()->SettingAction(*row, other);
      ASSERT_NE(a, nullptr) << row->key;
      a->setEnabled(true);  // the offscreen screen offers no zoom above ×1
      a->trigger();
      chosen[row->key] = other;
      EXPECT_EQ(LoadSettings(file).rows.Get(*row), other) << row->key << ": kept at once";
    }
  }
  const std::string ini = test::ReadBytes(file);
  EXPECT_NE(ini.find("[later]\r\nthing=kept\r\n"), std::string::npos) << ini;
  TForm1 next(folder.path(), nullptr, 10u);
  EXPECT_EQ(next.Settings().sidePlaces.at("help"), QPoint(30, 40));
  for (const SettingRow* row : SettingRowsOf(kDesktop)) {
    EXPECT_EQ(next.Settings().rows.Get(*row), chosen[row->key]) << row->key;
    // A switch's item is checked while it is on; a choice's chosen item is checked.
    const bool checked = row->kind == SettingKind::Switch ? chosen[row->key] != 0 : true;
    EXPECT_EQ(next.Menu()->SettingAction(*row, chosen[row->key])->isChecked(), checked) << row->key;
  }
}

// A setting that cannot be saved (a pipe in the file's place) is said once per
// session, in the box the history's problems use; the game goes on with it, and the
// close, which saves the window's place, neither waits nor asks.
TEST(Settings, AFailedSaveInTheMenuIsSaidOnceAndTheCloseGoesOn) {
  test::GameFolder folder;
  const auto file = SettingsPath(folder.path());
  ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
  auto form = std::make_unique<TForm1>(folder.path(), nullptr, 9u);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  auto boxes = [] {
    std::vector<QMessageBox*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible() && b->objectName() == "HistoryProblemBox")
        found.push_back(b);
    return found;
  };
  QAction* sound = form->Menu()->Action(MenuItem::Sound);
  sound->trigger();
  sound->trigger();
  ASSERT_EQ(boxes().size(), 1u) << "once per session";
  EXPECT_NE(boxes()[0]->text().indexOf(QStringLiteral("settings.ini を保存できませんでした")), -1)
      << boxes()[0]->text().toStdString();
  EXPECT_TRUE(form->Settings().sound()) << "toggled twice: the game goes on with what was chosen";
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(std::filesystem::is_fifo(file));
}

// The zoom a start runs at: the saved one where the window fits the screen it opens
// on, the largest that fits otherwise, set as Qt's scale factor; the file keeps the
// saved one. A scale factor the player set, and a saved ×1, ask no screen.
TEST(Settings, AStartUsesTheLargestZoomThatFitsAndKeepsTheSavedOne) {
  const struct {
    const char* what;
    int saved;
    std::optional<QSize> room;
    const char* playersFactor;  // QT_SCALE_FACTOR set before the game
    StartZoom expected;
    const char* factor;  // QT_SCALE_FACTOR after
    bool asked;
  } rows[] = {
      {"×3 on 800×600", 3, QSize(800, 600), nullptr, {3, 1}, nullptr, true},
      {"×3 on 1920×1080", 3, QSize(1920, 1080), nullptr, {3, 2}, "2", true},
      {"×3 on 2560×1440", 3, QSize(2560, 1440), nullptr, {3, 3}, "3", true},
      {"×2 on 1024×768", 2, QSize(1024, 768), nullptr, {2, 2}, "2", true},
      {"×2 and no screen to ask", 2, std::nullopt, nullptr, {2, 2}, "2", true},
      {"×1", 1, QSize(800, 600), nullptr, {1, 1}, nullptr, false},
      {"the player's own factor", 3, QSize(800, 600), "1.5", {3, 3}, "1.5", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    test::TempDir dir;
    std::filesystem::create_directories(dir.path / "dat");
    const auto file = SettingsPath(dir.path);
    SettingsValues v;
    v.rows.Set(Setting::Zoom, r.saved);
    v.windowPos = QPoint(2000, 100);
    ASSERT_TRUE(SaveSettings(file, v));
    const std::string before = test::ReadBytes(file);
    if (r.playersFactor)
      qputenv("QT_SCALE_FACTOR", r.playersFactor);
    else
      qunsetenv("QT_SCALE_FACTOR");
    std::vector<std::optional<QPoint>> asked;
    const StartZoom zoom = ApplyZoomBeforeStart(file, [&](const std::optional<QPoint>& place) {
      asked.push_back(place);
      return r.room;
    });
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    const bool factorSet = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    qunsetenv("QT_SCALE_FACTOR");
    EXPECT_EQ(zoom.saved, r.expected.saved);
    EXPECT_EQ(zoom.used, r.expected.used);
    EXPECT_EQ(factorSet, r.factor != nullptr);
    if (r.factor) {
      EXPECT_EQ(factor.toStdString(), r.factor);
    }
    ASSERT_EQ(asked.size(), r.asked ? 1u : 0u);
    if (r.asked) {
      EXPECT_EQ(asked[0], QPoint(2000, 100)) << "the screen asked is the one of the kept place";
    }
    EXPECT_EQ(test::ReadBytes(file), before) << "the saved zoom stays for a screen where it fits";
  }
}

// The zoom menu says when the saved zoom did not fit: its item stays checked and tells
// the zoom the game runs at; the others keep their texts.
TEST(Settings, TheZoomMenuSaysWhenTheSavedZoomDidNotFit) {
  test::GameFolder folder;
  SettingsValues v;
  v.rows.Set(Setting::Zoom, 3);
  ASSERT_TRUE(SaveSettings(SettingsPath(folder.path()), v));
  TForm1 form(folder.path(), nullptr, 1u);
  QAction* x3 = form.Menu()->Action(MenuItem::Zoom3);
  const QString plain = x3->text();
  EXPECT_EQ(plain, QStringLiteral("×&3"));
  form.NoteStartZoom({3, 1});
  EXPECT_TRUE(x3->isChecked());
  EXPECT_EQ(x3->text(), QStringLiteral("×&3（この画面に入らないため、今は ×1）"));
  EXPECT_EQ(form.Menu()->Action(MenuItem::Zoom1)->text(), QStringLiteral("×&1"));
  EXPECT_EQ(form.Menu()->Action(MenuItem::Zoom2)->text(), QStringLiteral("×&2"));
  form.NoteStartZoom({3, 3});
  EXPECT_EQ(x3->text(), plain) << "a start at the saved zoom says nothing";
}

// Zoom x2 through Qt's scale factor (what ApplyZoomBeforeStart sets before the
// application exists): a stretched picture is drawn with every picture pixel a 2 x 2
// square of one colour, no smoothing at the edges.
TEST(Settings, ZoomTwoKeepsPicturesSharp) {
  EXPECT_EQ(RunChild(QStringLiteral("ZoomChild.*"),
                     {QStringLiteral("QT_SCALE_FACTOR=2"), QStringLiteral("ZABEL_ZOOM_CHILD=1")}),
            0);
}

TEST(ZoomChild, StretchedPictureAtScaleTwo) {
  if (!std::getenv("ZABEL_ZOOM_CHILD")) GTEST_SKIP() << "started by Settings.ZoomTwoKeepsPicturesSharp";
  test::GameFolder folder;
  PictureImage cg;
  cg.setGeometry(0, 0, 273, 200);
  cg.SetStretch(true);
  cg.Load(folder.path() / "cg" / "die.bmp");
  cg.show();
  QApplication::processEvents();
  ASSERT_EQ(cg.devicePixelRatioF(), 2.0);
  const QImage shot = cg.grab().toImage();
  ASSERT_EQ(shot.size(), QSize(546, 400));
  int mixed = 0, colours = 0;
  QColor last;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) {
      const QRgb a = shot.pixel(x, y);
      if (shot.pixel(x + 1, y) != a || shot.pixel(x, y + 1) != a || shot.pixel(x + 1, y + 1) != a) ++mixed;
      if (QColor(a) != last) ++colours, last = QColor(a);
    }
  EXPECT_EQ(mixed, 0) << "every logical pixel is one 2 x 2 square";
  EXPECT_GT(colours, 100) << "the picture is drawn, not a plain fill";
  if (const char* dir = std::getenv("ZABEL_SCREENSHOTS"))
    shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/screenshot-zoom2-picture.png"));
}

}  // namespace
}  // namespace zabel::app
