// The replays in the real main form. Every replay of tests/replays/ played in the
// window, at the fastest message speed, reveals the same messages and writes the same
// my.dat, ex.dat and 結果.txt as the headless player gives for it: the two play one
// game. The records window plays a kept replay with the game locked, stops it, exports
// it byte for byte and removes it; a damaged replay file is refused with its one line.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "AppTestSupport.h"
#include "desktop/extras/GameMenu.h"
#include "desktop/extras/RecordsWindow.h"
#include "desktop/extras/ReplayControls.h"
#include "desktop/form/Unit1.h"
#include "records/CodePage.h"
#include "session/HeadlessPlayer.h"
#include "session/Replay.h"
#include "session/Seeds.h"
#include "support/FakeClock.h"
#include "support/Files.h"

namespace zabel {
namespace {

namespace fs = std::filesystem;
using app::MenuItem;
using app::TForm1;

// The form whose every revealed text is kept, as the headless player writes its
// messages: UTF-8, a line break as the two characters "\n", a backslash doubled.
class RecordingForm : public TForm1 {
 public:
  using TForm1::TForm1;
  std::vector<std::string> messages;
  void ShowText(const std::string& text) override {
    std::string line;
    for (const char c : ToUtf8(text)) {
      if (c == '\\') line += "\\\\";
      else if (c == '\r') line += "\\n";
      else line += c;
    }
    messages.push_back(line);
    TForm1::ShowText(text);
  }
};

std::vector<fs::path> Fixtures() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(ZABEL_TEST_REPLAYS))
    if (e.path().extension() == ".replay") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

Replay Load(const fs::path& p) {
  std::string error;
  std::optional<Replay> r = ParseReplay(test::ReadBytes(p), &error);
  EXPECT_TRUE(r) << p << ": " << error;
  return r ? *r : Replay{};
}

// A temporary folder of its own, removed afterwards.
struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& name) : path(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// The game's data of `game`, the player's files in `records`.
GameFolders FoldersOf(const fs::path& game, const fs::path& records) {
  GameFolders f = GameFolders::Beside(game);
  f.records = f.result = f.settings = records;
  f.besideGame = false;
  return f;
}

TEST(Replays, EveryFixturePlaysInTheWindowAsTheHeadlessPlayerPlaysIt) {
  const std::vector<fs::path> fixtures = Fixtures();
  ASSERT_FALSE(fixtures.empty()) << "no replays in " << ZABEL_TEST_REPLAYS;
  test::GameFolder game;
  for (const fs::path& file : fixtures) {
    SCOPED_TRACE(file.filename().string());
    const Replay replay = Load(file);
    TempDir headless("zabel_replay_headless"), window("zabel_replay_window");
    const HeadlessRun expected = PlayHeadless(replay, game.path(), headless.path);
    ASSERT_TRUE(expected.fitted);

    test::FakeClock clock;
    test::ModalDriver modals;
    RecordingForm form(FoldersOf(game.path(), window.path), &clock, 1u);
    form.show();
    form.Menu()->SpeedAction(kInstantSpeed)->trigger();
    ASSERT_TRUE(form.Replays()->PlayNow(replay));
    EXPECT_TRUE(form.Replays()->PlayingMark()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!form.session().PlayingBack(), 120000);
    EXPECT_FALSE(form.Replays()->PlayingMark()->isVisible());

    EXPECT_EQ(form.messages, expected.messages);
    for (const char* f : {"my.dat", "ex.dat"})
      EXPECT_EQ(test::ReadBytes(window.path / f), test::ReadBytes(headless.path / f)) << f;
    const fs::path result = fs::path(u8"結果.txt");
    EXPECT_EQ(test::ReadBytes(window.path / result), test::ReadBytes(headless.path / result)) << "結果.txt";
    EXPECT_TRUE(modals.seen().empty()) << "a playback opens no box: " << modals.seen()[0].text.toStdString();
  }
}

// A file chosen in the records window's open dialog.
void ChooseFile(app::RecordsWindow* w, const fs::path& file) {
  w->openButton()->click();
  QFileDialog* d = w->FileDialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
  d->selectFile(QString::fromStdString(file.string()));
  static_cast<QDialog*>(d)->accept();  // as its open button does
}

// The kept replay as the records window plays it: the game locked, the menu's items
// that would reach it off, 「停止」 on the mark; exported byte for byte; removed.
TEST(Replays, TheRecordsWindowPlaysStopsExportsAndRemovesAKeptReplay) {
  const std::vector<fs::path> fixtures = Fixtures();
  ASSERT_FALSE(fixtures.empty());
  test::GameFolder game;
  test::FakeClock clock;
  test::ModalDriver modals;
  TForm1 form(game.path(), &clock, 1u);
  form.show();
  const fs::path kept = form.session().ReplayFolder();
  fs::create_directories(kept);
  const std::string name = "20270102-1530-00001234.replay";
  fs::copy_file(fixtures.front(), kept / name);

  form.Menu()->Action(MenuItem::Records)->trigger();
  app::RecordsWindow* w = form.Records();
  QTRY_VERIFY(w->isVisible());
  ASSERT_EQ(w->replays()->topLevelItemCount(), 1);
  EXPECT_EQ(w->replays()->topLevelItem(0)->text(1), QString::fromStdString(SeedText(Load(fixtures.front()).seed)));
  w->replays()->setCurrentItem(w->replays()->topLevelItem(0));
  w->playButton()->click();  // no run in play: no question
  ASSERT_TRUE(form.session().PlayingBack());

  // While it plays.
  EXPECT_TRUE(form.Replays()->PlayingMark()->isVisible());
  EXPECT_TRUE(w->stopButton()->isEnabled());
  EXPECT_FALSE(w->playButton()->isEnabled());
  form.Menu()->Sync();
  for (const MenuItem item : {MenuItem::Bouken, MenuItem::Restart, MenuItem::SeededStart, MenuItem::Daily})
    EXPECT_FALSE(form.Menu()->Action(item)->isEnabled()) << static_cast<int>(item);
  QSignalSpy pressed(form.Button(Ctl::re), &QPushButton::pressed);
  QTest::mouseClick(form.Button(Ctl::re), Qt::LeftButton);
  QTest::keyClick(form.Button(Ctl::re), Qt::Key_Space);
  EXPECT_EQ(pressed.count(), 0) << "the game's buttons take no press while a replay plays";

  form.Replays()->MarkStopButton()->click();
  QTRY_VERIFY(!form.session().PlayingBack());
  EXPECT_FALSE(form.Replays()->PlayingMark()->isVisible());
  EXPECT_TRUE(w->playButton()->isEnabled());
  QTest::mouseClick(form.Button(Ctl::re), Qt::LeftButton);
  EXPECT_EQ(pressed.count(), 1) << "after the playback the buttons take presses again";

  // Exported: the same bytes.
  TempDir out("zabel_replay_export");
  w->exportButton()->click();
  QFileDialog* d = w->FileDialog();
  ASSERT_TRUE(d);
  d->selectFile(QString::fromStdString((out.path / "mine.replay").string()));
  static_cast<QDialog*>(d)->accept();
  EXPECT_EQ(test::ReadBytes(out.path / "mine.replay"), test::ReadBytes(kept / name));

  // Removed, once the player said yes.
  w->removeButton()->click();
  auto* box = w->findChild<QMessageBox*>(QStringLiteral("RemoveReplayBox"));
  ASSERT_TRUE(box);
  box->button(QMessageBox::Yes)->click();
  QTRY_COMPARE(w->replays()->topLevelItemCount(), 0);
  EXPECT_FALSE(fs::exists(kept / name));
}

// A replay file opened from the records window: a damaged one is refused with its one
// line, and nothing plays; a good one over a run in play asks first, and No keeps the run.
TEST(Replays, AnOpenedFileIsCheckedAndARunInPlayIsAskedFor) {
  const std::vector<fs::path> fixtures = Fixtures();
  ASSERT_FALSE(fixtures.empty());
  test::GameFolder game;
  TempDir files("zabel_replay_open");
  const std::string good = test::ReadBytes(fixtures.front());
  const struct {
    const char* name;
    std::string bytes;
  } damaged[] = {
      {"cut.replay", good.substr(0, good.size() / 2)},
      {"version.replay", "ZABEL2 REPLAY 99\nseed 1\nend\n"},
      {"empty.replay", ""},
  };
  test::FakeClock clock;
  TForm1 form(game.path(), &clock, 1u);
  form.show();
  form.Menu()->Action(MenuItem::Records)->trigger();
  app::RecordsWindow* w = form.Records();
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.name);
    std::ofstream(files.path / d.name, std::ios::binary) << d.bytes;
    std::string error;
    ASSERT_FALSE(ParseReplay(d.bytes, &error));
    ChooseFile(w, files.path / d.name);
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = form.findChild<QMessageBox*>(QStringLiteral("ReplayProblemBox"))));
    EXPECT_EQ(box->text().toStdString(), error);
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    EXPECT_FALSE(form.session().PlayingBack());
    delete box;
  }

  // A run in play: the question, and No keeps it.
  form.Button(Ctl::re)->click();
  ASSERT_TRUE(form.state().played);
  const std::optional<uint64_t> seed = form.session().RunSeed();
  std::ofstream(files.path / "good.replay", std::ios::binary) << good;
  ChooseFile(w, files.path / "good.replay");
  QMessageBox* ask = nullptr;
  QTRY_VERIFY((ask = form.findChild<QMessageBox*>(QStringLiteral("PlayOverRunBox"))));
  ask->button(QMessageBox::No)->click();
  EXPECT_FALSE(form.session().PlayingBack());
  EXPECT_EQ(form.session().RunSeed(), seed);
  ChooseFile(w, files.path / "good.replay");
  QTRY_VERIFY((ask = form.findChild<QMessageBox*>(QStringLiteral("PlayOverRunBox"))));
  ask->button(QMessageBox::Yes)->click();
  QTRY_VERIFY(form.session().PlayingBack());
  form.Replays()->MarkStopButton()->click();
  QTRY_VERIFY(!form.session().PlayingBack());
}

}  // namespace
}  // namespace zabel
