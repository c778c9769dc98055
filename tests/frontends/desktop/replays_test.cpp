// The replays in the real main form. Every replay of tests/replays/ played in the
// window, at the fastest message speed, reveals the same messages and writes the same
// my.dat, ex.dat and 結果.txt as the headless player gives for it: the two play one
// game. The records window plays a kept replay with the game locked, stops it, exports
// it byte for byte and removes it; a damaged replay file is refused with its one line.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AppTestSupport.h"
#include "desktop/extras/GameMenu.h"
#include "desktop/extras/RecordsWindow.h"
#include "desktop/extras/ReplayControls.h"
#include "desktop/form/NameEdit.h"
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

// A replay of a few turns from seed 4242: enough to play for a while.
Replay FewTurns() {
  Replay r;
  r.seed = 4242;
  for (int i = 0; i < 30; ++i) r.steps.push_back(ReplayStep::ClickOn(Ctl::bouken_b));
  return r;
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
  EXPECT_TRUE(PrepareGameFolders(f)) << "the starting records, as a start puts them there";
  return f;
}

// `replay` played in the window, at the fastest message speed, from the starting records
// of `game`, against the headless player from the same records.
void ExpectTheWindowPlaysAsHeadless(const test::GameFolder& game, const Replay& replay) {
  TempDir headless("zabel_replay_headless"), window("zabel_replay_window");
  const HeadlessRun expected = PlayHeadless(replay, game.path(), headless.path);
  ASSERT_TRUE(expected.fitted);

  test::FakeClock clock;
  test::ModalDriver modals;
  RecordingForm form(FoldersOf(game.path(), window.path), &clock, 1u);
  form.show();
  form.Menu()->SpeedAction(kInstantSpeed)->trigger();
  const std::string playerMy = test::ReadBytes(window.path / "my.dat");
  const std::string playerEx = test::ReadBytes(window.path / "ex.dat");
  const PlayerRecord playerRecord = form.state().tmy;
  ASSERT_TRUE(form.Replays()->PlayNow(replay));
  EXPECT_TRUE(form.Replays()->PlayingMark()->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(!form.session().PlayingBack(), 120000);
  EXPECT_FALSE(form.Replays()->PlayingMark()->isVisible());
  // The watched run's saves went to the playback's own folder, its achievements too
  // once it ended (as the headless player's close writes them); the player's record
  // is as it was, and no record box of the watched run is left up to store.
  const fs::path played = form.session().PlaybackFolder();
  EXPECT_EQ(form.state().tmy.hiscore, playerRecord.hiscore);
  EXPECT_EQ(form.state().tmy.name, playerRecord.name);
  EXPECT_EQ(form.state().tmy.fuwa_cnt, playerRecord.fuwa_cnt);
  EXPECT_FALSE(form.Control(Ctl::entry_box)->isVisible());
  ASSERT_TRUE(form.session().Close().Closed());

  EXPECT_EQ(form.messages, expected.messages);
  for (const char* f : {"my.dat", "ex.dat"})
    EXPECT_EQ(test::ReadBytes(played / f), test::ReadBytes(headless.path / f)) << f;
  const fs::path result = fs::path(u8"結果.txt");
  EXPECT_EQ(test::ReadBytes(played / result), test::ReadBytes(headless.path / result)) << "結果.txt";
  // The player's own files: the close wrote them from the player's record, untouched
  // by the watched run.
  EXPECT_EQ(test::ReadBytes(window.path / "my.dat"), playerMy);
  EXPECT_EQ(test::ReadBytes(window.path / "ex.dat"), playerEx);
  EXPECT_FALSE(fs::exists(window.path / result)) << "the watched run wrote the player's 結果.txt";
  // The player reads the plain boxes the run opened (the score's explanation); its
  // questions are answered from the replay, and no file failed.
  for (const test::SeenBox& b : modals.seen()) {
    EXPECT_NE(b.className, "zabel::app::ConfirmBox") << b.text.toStdString();
    EXPECT_NE(b.icon, QMessageBox::Critical) << b.text.toStdString();
  }
}

TEST(Replays, EveryFixturePlaysInTheWindowAsTheHeadlessPlayerPlaysIt) {
  const std::vector<fs::path> fixtures = Fixtures();
  ASSERT_FALSE(fixtures.empty()) << "no replays in " << ZABEL_TEST_REPLAYS;
  test::GameFolder game;
  for (const fs::path& file : fixtures) {
    SCOPED_TRACE(file.filename().string());
    ExpectTheWindowPlaysAsHeadless(game, Load(file));
  }
}

// The history line of the only run in `dir` (the headless player dates it as the
// replay's outcome says the run was dated).
std::string RunLine(const fs::path& dir) {
  const std::string all = test::ReadBytes(dir / "history.dat");
  const size_t second = all.find("\r\n");
  EXPECT_NE(second, std::string::npos);
  std::string line = all.substr(second + 2);
  EXPECT_EQ(line.find("\r\n"), line.size() - 2) << "one run";
  return line;
}

// A run played in the window by clicks, to its end and a record under a Japanese name:
// the replay it kept, played headless into an empty folder, writes the same my.dat,
// ex.dat and 結果.txt, and the same history line, seed and all.
TEST(Replays, ARunPlayedInTheWindowIsKeptAndPlaysTheSameHeadless) {
  test::GameFolder game;
  TempDir window("zabel_live_window"), headless("zabel_live_headless");
  test::FakeClock clock;
  test::ModalDriver modals;
  auto form = std::make_unique<TForm1>(FoldersOf(game.path(), window.path), &clock, 1u);
  form->show();
  form->Menu()->SpeedAction(kInstantSpeed)->trigger();
  QTimer* timer2 = form->TimerOf(Timer::Timer2);
  long ticks = 0;
  QObject::connect(timer2, &QTimer::timeout, [&ticks] { ++ticks; });
  form->Button(Ctl::re)->click();
  const PlayerRecord& t = form->state().tmy;
  int presses = 0;
  for (; presses < 3000 && form->Button(Ctl::bouken_b)->isEnabled(); ++presses) {
    // A refresh tick between two presses, as while a player thinks: ticks that change
    // the run stand in the replay.
    const long before = ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > before || !timer2->isActive(); }, 5000));
    if (!form->Button(Ctl::bouken_b)->isEnabled()) break;
    Ctl press = Ctl::bouken_b;
    if (form->Button(Ctl::tokkun_b)->isVisible() && t.gold >= 20) press = Ctl::tokkun_b;
    else if (t.hp * 3 <= t.maxhp && t.mp >= 2) press = Ctl::magic_b;
    else if (t.gold >= 200 && !form->Button(Ctl::tokkun_b)->isVisible()) press = Ctl::shop_b;
    form->Button(press)->click();
  }
  ASSERT_GT(presses, 10);
  QTRY_VERIFY(form->Control(Ctl::entry_box)->isVisible());  // the shipped record is 0: any run beats it
  form->Edit()->SetEntryText(sj("ザベル"));
  form->Button(Ctl::Button2)->click();
  QTRY_COMPARE(form->session().KeptReplays().size(), 1u);
  const Session::KeptReplay kept = form->session().KeptReplays()[0];
  EXPECT_TRUE(kept.record);
  EXPECT_EQ(kept.name, "ザベル");
  EXPECT_EQ(std::optional<uint64_t>(kept.seed), form->session().RunSeed());
  std::string error;
  const std::optional<Replay> replay = form->session().LoadKeptReplay(kept.file, &error);
  ASSERT_TRUE(replay) << error;
  form->close();  // the close writes ex.dat
  form.reset();

  const HeadlessRun run = PlayHeadless(*replay, game.path(), headless.path);
  EXPECT_TRUE(run.fitted);
  for (const char* f : {"my.dat", "ex.dat"})
    EXPECT_EQ(test::ReadBytes(window.path / f), test::ReadBytes(headless.path / f)) << f;
  const fs::path result = fs::path(u8"結果.txt");
  EXPECT_EQ(test::ReadBytes(window.path / result), test::ReadBytes(headless.path / result)) << "結果.txt";
  EXPECT_EQ(RunLine(window.path), RunLine(headless.path));
  EXPECT_NE(RunLine(window.path).find("\t" + SeedText(kept.seed) + "\r\n"), std::string::npos);

  // And played back in the window, it plays as headless.
  ExpectTheWindowPlaysAsHeadless(game, *replay);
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
  test::GameFolder game;
  test::FakeClock clock;
  test::ModalDriver modals;
  TForm1 form(game.path(), &clock, 1u);
  form.show();
  const fs::path kept = form.session().ReplayFolder();
  fs::create_directories(kept);
  const std::string name = "20270102-1530-00001234.replay";
  std::ofstream(kept / name, std::ios::binary) << ReplayText(FewTurns());

  form.Menu()->Action(MenuItem::Records)->trigger();
  app::RecordsWindow* w = form.Records();
  QTRY_VERIFY(w->isVisible());
  ASSERT_EQ(w->replays()->topLevelItemCount(), 1);
  EXPECT_EQ(w->replays()->topLevelItem(0)->text(1), QStringLiteral("4242"));
  w->replays()->setCurrentItem(w->replays()->topLevelItem(0));
  const QSize size = form.size();
  const QRect area = form.GameArea()->geometry();
  w->playButton()->click();  // no run in play: no question
  ASSERT_TRUE(form.session().PlayingBack());
  form.layout()->activate();
  EXPECT_EQ(form.size(), size) << "the mark takes no room of its own: the window keeps its size";
  EXPECT_EQ(form.GameArea()->geometry(), area);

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
  if (const char* dir = std::getenv("ZABEL_SCREENSHOTS")) {
    form.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/screenshot-playback.png"));
    w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/screenshot-records-playing.png"));
  }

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
  test::GameFolder game;
  TempDir files("zabel_replay_open");
  const std::string good = ReplayText(FewTurns());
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
