// The main form in action: the reveal through the real message label, what happens
// to clicks, ticks and a close request made during a reveal, the restart and its
// confirmation box, the error boxes of pictures and of the close, and sounds.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>

#include "AppTestSupport.h"
#include "desktop/boxes/CloseBox.h"
#include "desktop/boxes/ConfirmBox.h"
#include "desktop/form/PictureImage.h"
#include "desktop/form/TextLabel.h"
#include "desktop/form/Unit1.h"
#include "game/Clock.h"
#include "records/CodePage.h"

namespace zabel {
namespace {

using app::TForm1;
using test::GameFolder;
using test::ModalDriver;
namespace fs = std::filesystem;

// Records each wait with the caption moji_l shows at that moment, and lets a test act
// in the middle of a reveal.
class RecordingClock : public Clock {
 public:
  TForm1* form = nullptr;
  std::vector<int> waits;
  std::vector<std::string> captions;
  std::function<void(size_t)> duringWait;  // called with the index of the wait
  void Sleep(int ms) override {
    waits.push_back(ms);
    captions.push_back(form ? form->Label(Ctl::moji_l)->Caption() : std::string());
    if (duringWait) duringWait(waits.size() - 1);
  }
};

class FormTest : public ::testing::Test {
 protected:
  GameFolder folder;
  ModalDriver modals;
  RecordingClock clock;
  std::unique_ptr<TForm1> form;

  void Open() {
    form = std::make_unique<TForm1>(folder.path(), &clock, 7u);
    clock.form = form.get();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void Click(Ctl c) { QTest::mouseClick(form->Button(c), Qt::LeftButton); }
};

// Every step's caption is the text cut at 2 x moji_pos bytes, shown while the form
// waits 20 ms; then a 400 ms pause. Each reveal starts again from the empty caption
// (the cases run one after the other on one form).
TEST_F(FormTest, RevealShowsEveryStepInTheMessageLabel) {
  Open();
  const std::string mixed = sj("ｱ漢ｲ字");  // 1 + 2 + 1 + 2 bytes
  struct Case {
    std::string text;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"", {""}},
      {"a", {"", "a"}},
      {"abcd", {"", "ab", "abcd"}},
      {"abcde", {"", "ab", "abcd", "abcde"}},
      {mixed, {"", mixed.substr(0, 2), mixed.substr(0, 4), mixed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("a text of " + std::to_string(c.text.size()) + " bytes");
    clock.waits.clear();
    clock.captions.clear();
    form->Orders().ShowText(c.text);
    std::vector<std::string> steps = c.steps;
    steps.push_back(c.text);  // the caption stays during the closing pause
    EXPECT_EQ(clock.captions, steps);
    std::vector<int> waits(c.steps.size(), 20);
    waits.push_back(400);
    EXPECT_EQ(clock.waits, waits);
    EXPECT_EQ(form->Label(Ctl::moji_l)->Caption(), c.text);
  }
  // The label leaves out the half character until its second byte comes.
  form->Orders().ShowText(mixed.substr(0, 2));
  EXPECT_EQ(form->Label(Ctl::moji_l)->Text(), QString::fromUtf8("ｱ"));
}

// A click and a refresh tick that come during a reveal wait for it: the click is
// handled after ShowText returns, the tick is skipped and the next one runs.
TEST_F(FormTest, InputAndTicksDuringARevealWaitUntilItEnds) {
  Open();
  Click(Ctl::re);  // the first restart: the game runs, Timer2 refreshes
  ASSERT_TRUE(form->TimerOf(Timer::Timer2)->isActive());
  form->Orders().SetTimerEnabled(Timer::Timer2, false);
  form->state().tmy.gold = 777;
  form->SetCaption(Ctl::state_l, "before");
  bool refreshedDuringReveal = false;
  bool magicDuringReveal = false;
  const int mpBefore = form->state().tmy.mp;
  clock.duringWait = [&](size_t i) {
    if (i == 0) {
      form->Orders().SetTimerEnabled(Timer::Timer2, true);
      QTest::mouseClick(form->Button(Ctl::magic_b), Qt::LeftButton);
    }
    QTest::qWait(15);  // Timer2 comes due meanwhile
    if (form->Label(Ctl::state_l)->Caption() != "before") refreshedDuringReveal = true;
    if (form->state().tmy.mp != mpBefore) magicDuringReveal = true;
  };
  form->Orders().ShowText(sj("まほう"));
  clock.duringWait = nullptr;
  EXPECT_FALSE(refreshedDuringReveal);
  EXPECT_FALSE(magicDuringReveal);
  EXPECT_EQ(form->state().tmy.mp, mpBefore);
  // After the reveal the click is handled, then the refreshes come again.
  QTest::qWait(50);
  EXPECT_LT(form->state().tmy.mp, mpBefore) << "the magic click made during the reveal was lost";
  EXPECT_NE(form->Label(Ctl::state_l)->Caption(), "before");
}

// Clicks made during a reveal are handled after it in the order they were made.
TEST_F(FormTest, ClicksDuringARevealAreHandledInOrder) {
  Open();
  Click(Ctl::re);
  form->Orders().SetTimerEnabled(Timer::Timer2, false);
  // TIPS and the restart both play 1.wav; the restart then asks, TIPS shows its box:
  // the order of the boxes is the order of the clicks.
  form->Orders().SetVisible(Ctl::entry_box, true);
  clock.duringWait = [&](size_t i) {
    if (i == 0) {
      QTest::mouseClick(form->Button(Ctl::Button3), Qt::LeftButton);
      QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
    }
  };
  modals.Then([](QMessageBox* b) { b->accept(); });
  modals.Then([](QMessageBox* b) { static_cast<app::ConfirmBox*>(b)->NoButton()->click(); });
  form->Orders().ShowText("ab");
  clock.duringWait = nullptr;
  EXPECT_TRUE(modals.seen().empty());
  QTest::qWait(100);
  ASSERT_EQ(modals.seen().size(), 2u);
  EXPECT_EQ(modals.seen()[0].title, QString::fromUtf8("ザベル２"));  // TIPS
  EXPECT_EQ(modals.seen()[0].icon, QMessageBox::NoIcon);             // the plain box
  EXPECT_TRUE(modals.seen()[0].text.startsWith(QString::fromUtf8("●得点計算\n\n")));
  EXPECT_EQ(modals.seen()[1].title, QString::fromUtf8("確認"));      // the restart's question
}

// A close request during a reveal ends the reveal at once (the whole text, no more
// steps, no pause), then closes when the action is over.
TEST_F(FormTest, CloseDuringARevealEndsItAndClosesAfterIt) {
  Open();
  bool closedDuringReveal = false;
  clock.duringWait = [&](size_t i) {
    if (i == 0) form->close();
    if (!form->isVisible()) closedDuringReveal = true;
  };
  form->Orders().ShowText("abcdef");
  clock.duringWait = nullptr;
  EXPECT_FALSE(closedDuringReveal);
  EXPECT_EQ(clock.waits, std::vector<int>{20}) << "the reveal went on after the close";
  EXPECT_EQ(form->Label(Ctl::moji_l)->Caption(), "abcdef");
  QTest::qWait(50);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(fs::exists(folder.path() / "dat" / "ex.dat"));
}

// The same with the window's own clock: a close made early in a reveal of some 10 s
// (a text of 2,000 bytes) ends it at once, and the window closes.
TEST_F(FormTest, CloseEndsARevealOnTheRealClock) {
  TForm1 own(folder.path(), nullptr, 7u);
  own.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
  QTimer::singleShot(100, &own, [&] { own.close(); });
  QElapsedTimer took;
  took.start();
  own.Orders().ShowText(std::string(2000, 'x'));
  EXPECT_LT(took.elapsed(), 5000) << "the reveal ran on after the close";
  EXPECT_EQ(own.Label(Ctl::moji_l)->Caption(), std::string(2000, 'x'));
  QTest::qWait(20);
  EXPECT_FALSE(own.isVisible());
}

// A close waits behind no click: made during a turn with 50 clicks in line, it ends
// the turn's reveal, closes when the turn is over, and none of the clicks runs.
TEST_F(FormTest, CloseDuringATurnComesBeforeTheClicksInLine) {
  Open();
  Click(Ctl::re);
  form->Orders().SetTimerEnabled(Timer::Timer2, false);
  const int32_t days = form->state().tmy.days;
  size_t revealsStarted = 0;
  clock.duringWait = [&](size_t) {
    if (clock.captions.back().empty()) ++revealsStarted;
    if (revealsStarted == 1 && clock.waits.size() == 1) {
      for (int i = 0; i < 50; ++i) Click(Ctl::bouken_b);
      form->close();
    }
  };
  Click(Ctl::bouken_b);
  QTest::qWait(50);
  clock.duringWait = nullptr;
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(revealsStarted, 1u) << "a click in line ran after the close";
  // Seed 7's first turn finds the Dolmek castle, which charges 10 days of its own.
  EXPECT_GE(form->state().tmy.days, days - 4 - 10) << "one turn charges 2 or 4 days, and its event at most 10";
  EXPECT_TRUE(fs::exists(folder.path() / "dat" / "ex.dat"));
}

// A close made while the restart's question is open runs as soon as it is answered.
TEST_F(FormTest, CloseDuringAQuestionRunsWhenItIsAnswered) {
  Open();
  Click(Ctl::re);
  bool closedWhileAsking = true;
  modals.Then([&](QMessageBox* b) {
    form->close();
    QTest::qWait(20);
    closedWhileAsking = !form->isVisible();
    static_cast<app::ConfirmBox*>(b)->NoButton()->click();
  });
  Click(Ctl::re);
  ASSERT_EQ(modals.seen().size(), 1u);
  EXPECT_FALSE(closedWhileAsking) << "the question was still open";
  QTest::qWait(20);
  EXPECT_FALSE(form->isVisible()) << "the close was lost";
}

// The first restart asks nothing; from then on every restart asks, and only No keeps
// the game; the box's own close box restarts like Yes.
TEST_F(FormTest, RestartAsksFromTheSecondTimeOn) {
  Open();
  Click(Ctl::re);
  EXPECT_TRUE(modals.seen().empty()) << "the first restart asked";
  EXPECT_FALSE(form->TimerOf(Timer::Timer3)->isActive());
  EXPECT_TRUE(form->TimerOf(Timer::Timer2)->isActive());
  EXPECT_EQ(form->Label(Ctl::moji_l)->Caption(), sj("どうしますか？"));
  for (Ctl c : {Ctl::bouken_b, Ctl::magic_b, Ctl::shop_b}) EXPECT_TRUE(form->Control(c)->isEnabled()) << CtlName(c);
  EXPECT_TRUE(form->Image(Ctl::cg)->Stretch());
  EXPECT_FALSE(form->Image(Ctl::cg)->Picture().isNull());

  struct Round {
    const char* how;
    std::function<void(QMessageBox*)> answer;
    bool restarts;
  };
  const Round rounds[] = {
      {"No", [](QMessageBox* b) { static_cast<app::ConfirmBox*>(b)->NoButton()->click(); }, false},
      {"Escape", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, false},
      {"the close box", [](QMessageBox* b) { b->close(); }, true},
      {"Enter", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, true},
      {"Yes", [](QMessageBox* b) { static_cast<app::ConfirmBox*>(b)->YesButton()->click(); }, true},
  };
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.how);
    form->state().tmy.lv = 9;
    form->state().tmy.days = 100;
    const size_t before = modals.seen().size();
    modals.Then(r.answer);
    Click(Ctl::re);
    ASSERT_EQ(modals.seen().size(), before + 1);
    const test::SeenBox& box = modals.seen().back();
    EXPECT_EQ(box.className, "zabel::app::ConfirmBox");
    EXPECT_EQ(box.title, QString::fromUtf8("確認"));
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(box.text, QString::fromUtf8("もう一度スタートしなおしますか？\n（今までのデータは消えます）"));
    EXPECT_EQ(form->state().tmy.lv, r.restarts ? 1 : 9);
    EXPECT_EQ(form->state().tmy.days, r.restarts ? 365 : 100);
  }
}

TEST_F(FormTest, ConfirmationBoxButtons) {
  app::ConfirmBox box(sj("？"), nullptr);
  EXPECT_EQ(box.YesButton()->text(), QString::fromUtf8("はい(&Y)"));
  EXPECT_EQ(box.NoButton()->text(), QString::fromUtf8("いいえ(&N)"));
  EXPECT_EQ(box.defaultButton(), box.YesButton());
  EXPECT_EQ(box.escapeButton(), box.NoButton());
}

// The refresh goes on while the restart's question is open.
TEST_F(FormTest, TimersRunWhileTheQuestionIsOpen) {
  Open();
  Click(Ctl::re);
  form->SetCaption(Ctl::state_l, "before");
  std::string shownWhileAsking;
  modals.Then([&](QMessageBox* b) {
    QTest::qWait(60);
    shownWhileAsking = form->Label(Ctl::state_l)->Caption();
    static_cast<app::ConfirmBox*>(b)->NoButton()->click();
  });
  Click(Ctl::re);
  ASSERT_EQ(modals.seen().size(), 1u);
  EXPECT_NE(shownWhileAsking, "before");
  EXPECT_FALSE(shownWhileAsking.empty());
}

// A missing picture ends the restart with the error box: stop icon, the application
// title, the full path; the refresh timer was already on.
TEST_F(FormTest, MissingPictureShowsTheErrorBox) {
  fs::remove(folder.path() / "cg" / "start.bmp");
  Open();
  Click(Ctl::re);
  ASSERT_EQ(modals.seen().size(), 1u);
  const test::SeenBox& box = modals.seen()[0];
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.title, QString::fromUtf8("ザベル２"));
  const std::string path = (folder.path() / "cg" / "start.bmp").string();
  EXPECT_EQ(box.text.toStdString(), "ﾌｧｲﾙ " + path + " は開けません.");
  EXPECT_TRUE(form->TimerOf(Timer::Timer2)->isActive());
  EXPECT_TRUE(form->isVisible());
}

// Start-up that cannot load the title picture shows its error box before the window.
TEST_F(FormTest, StartUpErrorComesBeforeTheWindow) {
  fs::remove(folder.path() / "cg" / "title.bmp");
  TForm1 f(folder.path(), &clock, 1u);
  ASSERT_EQ(modals.seen().size(), 1u);
  EXPECT_FALSE(modals.seen()[0].parentVisible);
  EXPECT_NE(modals.seen()[0].text.indexOf(QStringLiteral("title.bmp")), -1);
  EXPECT_TRUE(f.TimerOf(Timer::Timer3)->isActive());
}

// The close writes the achievements; when it cannot, one box says so and offers to
// try again or to close without saving. Escape goes back to the game (the window
// stays open and the next close asks again); trying again once the cause is gone
// writes ex.dat and closes; closing without saving closes and leaves ex.dat alone.
TEST_F(FormTest, AFailedCloseOffersToTryAgainOrToCloseWithoutSaving) {
  const fs::path ex = folder.path() / "dat" / "ex.dat";
  auto retry = [](QMessageBox* b) { static_cast<app::CloseBox*>(b)->RetryButton()->click(); };
  auto quit = [](QMessageBox* b) { static_cast<app::CloseBox*>(b)->QuitButton()->click(); };
  auto escape = [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); };
  auto boxClose = [](QMessageBox* b) { b->close(); };
  for (bool byTrying : {true, false}) {
    SCOPED_TRACE(byTrying ? "tried again" : "closed without saving");
    Open();
    fs::remove_all(ex);
    fs::create_directory(ex);  // nothing can write a file there, not even root
    modals.Then(escape);
    form->close();
    QTest::qWait(20);
    ASSERT_EQ(modals.seen().size(), 1u);
    const test::SeenBox& box = modals.seen()[0];
    EXPECT_EQ(box.className, "zabel::app::CloseBox");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.title, QString::fromUtf8("ザベル２"));
    EXPECT_NE(box.text.indexOf(QString::fromUtf8("実績（ex.dat）を保存できませんでした")), -1) << box.text.toStdString();
    EXPECT_EQ(box.text.indexOf(QString::fromUtf8("新記録")), -1) << "no record is unsaved";
    EXPECT_TRUE(form->isVisible()) << "Escape goes back to the game";

    modals.Then(boxClose);
    form->close();
    QTest::qWait(20);
    EXPECT_EQ(modals.seen().size(), 2u);
    EXPECT_TRUE(form->isVisible()) << "the box's own close box goes back to the game";

    if (byTrying) {
      modals.Then(retry);  // fails again: the box comes back
      modals.Then([&](QMessageBox* b) {
        fs::remove(ex);    // room again
        retry(b);
      });
    } else {
      modals.Then(quit);
    }
    form->close();
    QTest::qWait(20);
    EXPECT_EQ(modals.seen().size(), byTrying ? 4u : 3u);
    EXPECT_FALSE(form->isVisible()) << "the window closed";
    EXPECT_EQ(fs::is_regular_file(ex), byTrying);
    EXPECT_EQ(fs::is_directory(ex), !byTrying) << "nothing was written";
    form.reset();
    modals.Reset();
  }
}

// When a new record could not be saved either, the close's box names it.
TEST_F(FormTest, TheCloseBoxNamesAnUnsavedRecord) {
  Open();
  // The close tries the record again first: it fails too, as ex.dat does.
  for (const char* file : {"my.dat", "ex.dat"}) {
    const fs::path p = folder.path() / "dat" / file;
    fs::remove(p);
    fs::create_directory(p);
  }
  form->state().record_unsaved = true;
  form->state().tmy.name = sj("勇者");
  form->state().tmy.hiscore = 12345;
  modals.Then([](QMessageBox* b) { static_cast<app::CloseBox*>(b)->QuitButton()->click(); });
  form->close();
  QTest::qWait(20);
  ASSERT_EQ(modals.seen().size(), 1u);
  EXPECT_NE(modals.seen()[0].text.indexOf(QString::fromUtf8("新記録（勇者さん　1万2345点）もまだ保存されていません")), -1)
      << modals.seen()[0].text.toStdString();
  EXPECT_FALSE(form->isVisible());
}

// PlayWave keeps the handle of the sound it opened last; a missing file leaves it.
// Sound never stops the game: a wave too big for the memory left (here the process's
// address space is capped, and the conversion to the device's format asks for some
// 1 GB) is not heard, and the game goes on. Run in a child of its own, since the cap
// stays with the process.
TEST_F(FormTest, AWaveTooBigForTheMemoryIsNotHeard) {
  QProcess p;
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert(QStringLiteral("ZABEL_BIG_WAVE_CHILD"), QStringLiteral("1"));
  p.setProcessEnvironment(e);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BigWaveChild.*")});
  ASSERT_TRUE(p.waitForFinished(120000));
  const QString out = QString::fromLocal8Bit(p.readAll());
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << out.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test.")) && !out.contains(QStringLiteral("SKIPPED")))
      << out.toStdString();
}

TEST(BigWaveChild, PlaysNothingAndGoesOn) {
  if (!std::getenv("ZABEL_BIG_WAVE_CHILD")) GTEST_SKIP() << "started by FormTest.AWaveTooBigForTheMemoryIsNotHeard";
  GameFolder folder;
  // 40 MB of 8-bit mono at 8 kHz: the device's 16-bit stereo at 44.1 kHz is some 25
  // times as much.
  const uint32_t data = 40u << 20;
  {
    std::ofstream w(folder.path() / "dat" / "big.wav", std::ios::binary);
    auto u32 = [&](uint32_t v) { w.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { w.write(reinterpret_cast<const char*>(&v), 2); };
    w.write("RIFF", 4);
    u32(36 + data);
    w.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
    w.write("data", 4);
    u32(data);
    const std::string block(1 << 20, '\x80');
    for (uint32_t i = 0; i < data / block.size(); ++i) w.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  TForm1 form(folder.path(), nullptr, 7u);
  form.PlayWave("1.wav");
  const auto before = form.wave;
  ASSERT_NE(before, 0u) << "no sound device: the test needs SDL's dummy driver";
  // Room for the file as read (40 MB) and a little more, not for its conversion.
  std::ifstream status("/proc/self/status");
  long long vmKb = 0;
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) vmKb = std::atoll(line.c_str() + 7);
  ASSERT_GT(vmKb, 0);
  const rlimit cap{static_cast<rlim_t>(vmKb + 300 * 1024) * 1024, static_cast<rlim_t>(vmKb + 300 * 1024) * 1024};
  ASSERT_EQ(setrlimit(RLIMIT_AS, &cap), 0);
  form.PlayWave("big.wav");
  EXPECT_EQ(form.wave, before) << "the big wave was opened";
  form.PlayWave("1.wav");
  EXPECT_NE(form.wave, before) << "the sounds after it are heard";
}

TEST_F(FormTest, PlayWaveKeepsTheLastHandle) {
  Open();
  form->PlayWave("no-such.wav");
  EXPECT_EQ(form->wave, 0u);
  form->PlayWave("1.wav");
  const auto first = form->wave;
  EXPECT_NE(first, 0u);
  form->PlayWave("no-such.wav");
  EXPECT_EQ(form->wave, first);
  form->PlayWave("1.wav");
  EXPECT_NE(form->wave, first);
  EXPECT_TRUE(modals.seen().empty());
}

// The title animation on the 5 ms timer: the first tick paints black, the second the
// title picture at one of its three rectangles, and so on by turns. The timer stops
// before the window shows, so no tick of its own runs before the test's.
TEST_F(FormTest, TitleAnimationAlternatesBlackAndTitle) {
  form = std::make_unique<TForm1>(folder.path(), &clock, 7u);
  clock.form = form.get();
  form->Orders().SetTimerEnabled(Timer::Timer3, false);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  ASSERT_EQ(form->state().flick, 0);
  const QImage& pic = form->Image(Ctl::cg)->Picture();
  auto coloured = [&] {
    for (int y = 0; y < pic.height(); y += 7)
      for (int x = 0; x < pic.width(); x += 7)
        if (pic.pixelColor(x, y) != QColor(Qt::black)) return true;
    return false;
  };
  for (int tick = 0; tick < 6; ++tick) {
    SCOPED_TRACE("tick " + std::to_string(tick + 1));
    form->game().Timer3Timer();
    ASSERT_EQ(pic.size(), QSize(273, 200));
    EXPECT_EQ(coloured(), tick % 2 == 1);
  }
  EXPECT_FALSE(form->Image(Ctl::cg)->Stretch());
}

// From the restart on, pictures fill cg at 273 x 200, stretched without smoothing.
TEST_F(FormTest, StretchedPicturesStayCrisp) {
  QImage four(2, 2, QImage::Format_RGB32);
  four.setPixelColor(0, 0, Qt::red);
  four.setPixelColor(1, 0, Qt::green);
  four.setPixelColor(0, 1, Qt::blue);
  four.setPixelColor(1, 1, Qt::yellow);
  ASSERT_TRUE(four.save(QString::fromStdString((folder.path() / "cg" / "four.bmp").string())));
  Open();
  form->SetPictureStretch(true);
  form->LoadPicture("four.bmp");
  const QImage shot = form->Control(Ctl::cg)->grab().toImage();
  ASSERT_EQ(shot.size(), QSize(273, 200));
  EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(135, 99), QColor(Qt::red));  // next to the middle: no blend
  EXPECT_EQ(shot.pixelColor(138, 99), QColor(Qt::green));
  EXPECT_EQ(shot.pixelColor(135, 101), QColor(Qt::blue));
  EXPECT_EQ(shot.pixelColor(272, 199), QColor(Qt::yellow));
}

}  // namespace
}  // namespace zabel
