// The title animation's frames, kept once drawn: every frame must stay the picture
// that converting and scaling the 8-bit title picture on every tick gave, and a frame
// drawn again must come from what was kept.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <memory>
#include <set>
#include <vector>

#include "AppTestSupport.h"
#include "desktop/form/PictureImage.h"
#include "desktop/form/TextLabel.h"
#include "desktop/form/Unit1.h"
#include "records/CodePage.h"
#include "support/FakeClock.h"

namespace zabel {
namespace {

using app::PictureImage;
using app::TForm1;

// The title's three destinations and its source, as the animation names them.
const QRect kDest[3] = {
    QRect(QPoint(0, 0), QPoint(272, 199)),
    QRect(QPoint(-5, 0), QPoint(277, 199)),
    QRect(QPoint(0, -5), QPoint(272, 209)),
};
const QRect kSource(QPoint(0, 0), QPoint(317, 252));

// The drawing surface as the image control drew it before frames were kept: the
// source converted and scaled on every call, painted over what the surface held.
class OldSurface {
 public:
  explicit OldSurface(QSize size) : surface_(size, QImage::Format_RGB32) { surface_.fill(Qt::white); }
  void CopyScaled(const QImage& source, const QRect& src, const QRect& dest) {
    QImage piece(src.size(), QImage::Format_RGB32);
    piece.fill(Qt::black);
    if (!source.isNull()) {
      QPainter pp(&piece);
      pp.drawImage(QPoint(0, 0), source, src);
    }
    QPainter p(&surface_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(dest, piece);
  }
  void FillBlack(QSize control) {
    QPainter p(&surface_);
    p.fillRect(QRect(QPoint(0, 0), control), Qt::black);
  }
  const QImage& image() const { return surface_; }

 private:
  QImage surface_;
};

// What the control shows on screen, painted as the window paints it.
QImage Shown(PictureImage* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(TitleFrames, TheRealFormPaintsTheFramesTheOldWayPixelForPixelAndKeepsThem) {
  test::GameFolder folder;
  test::FakeClock clock;
  TForm1 form(folder.path(), &clock, 3u);
  form.TimerOf(Timer::Timer3)->stop();  // the test paints the frames itself
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* cg = qobject_cast<PictureImage*>(form.Control(Ctl::cg));
  auto* bak = qobject_cast<PictureImage*>(form.Control(Ctl::bak));
  ASSERT_TRUE(cg && bak);
  ASSERT_EQ(bak->Picture().format(), QImage::Format_Indexed8) << "the title picture is the 8-bit one";

  OldSurface old(cg->size());
  // Black first, then every picture frame, each more than once, in an uneven order.
  const int order[] = {-1, 0, -1, 1, -1, 2, -1, 0, -1, 2, -1, 2, -1, 1, -1, 0, 1, 2, 0};
  qint64 kept[3] = {0, 0, 0};
  qint64 keptBlack = 0;
  for (size_t i = 0; i < std::size(order); ++i) {
    const int r = order[i];
    SCOPED_TRACE("step " + std::to_string(i) + ", frame " + std::to_string(r));
    if (r < 0) {
      form.PaintBlackFrame();
      old.FillBlack(cg->size());
    } else {
      form.PaintTitleFrame(r);
      old.CopyScaled(bak->Picture(), kSource, kDest[r]);
    }
    ASSERT_EQ(cg->Picture().convertToFormat(QImage::Format_RGB32), old.image());
    ASSERT_EQ(Shown(cg), old.image());
    // A frame shown before is the one kept, not a fresh conversion.
    qint64& key = r < 0 ? keptBlack : kept[r];
    if (key == 0)
      key = cg->Picture().cacheKey();
    else
      EXPECT_EQ(cg->Picture().cacheKey(), key) << "the frame was drawn again";
  }
  // Four different pictures, each kept once.
  const std::set<qint64> keys = {keptBlack, kept[0], kept[1], kept[2]};
  EXPECT_EQ(keys.size(), 4u);
  // Nothing beneath the picture is painted with it: it covers its rectangle.
  EXPECT_TRUE(cg->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(TitleFrames, AChangedSourceOrAPartialCopyIsDrawnAfresh) {
  // A source picture that is changed after a frame was kept gives the new frame.
  QImage source(318, 253, QImage::Format_Indexed8);
  source.setColorCount(2);
  source.setColor(0, qRgb(10, 200, 30));
  source.setColor(1, qRgb(250, 0, 90));
  source.fill(0);
  PictureImage cg;
  cg.resize(273, 200);
  OldSurface old(cg.size());
  cg.CopyScaled(source, kSource, kDest[1]);
  old.CopyScaled(source, kSource, kDest[1]);
  ASSERT_EQ(cg.Picture(), old.image());
  for (int y = 0; y < 100; ++y) source.setPixel(y, y, 1);
  cg.CopyScaled(source, kSource, kDest[1]);
  old.CopyScaled(source, kSource, kDest[1]);
  EXPECT_EQ(cg.Picture(), old.image()) << "a kept frame of the old source was shown";

  // A copy that leaves part of the surface keeps what was there, every time.
  const QRect small(QPoint(10, 20), QPoint(99, 119));
  for (int i = 0; i < 3; ++i) {
    cg.FillBlack();
    old.FillBlack(cg.size());
    cg.CopyScaled(source, QRect(0, 0, 50, 50), small);
    old.CopyScaled(source, QRect(0, 0, 50, 50), small);
    cg.CopyScaled(source, kSource, kDest[i]);
    old.CopyScaled(source, kSource, kDest[i]);
    cg.CopyScaled(source, QRect(5, 5, 40, 70), small.translated(i * 30, 0));
    old.CopyScaled(source, QRect(5, 5, 40, 70), small.translated(i * 30, 0));
    EXPECT_EQ(cg.Picture(), old.image()) << "round " << i;
  }
}

// Counts the paint events a widget receives.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// What the window shows of `w`'s rectangle within the picture: the pixels the window
// flushed, not a fresh rendering (a text that was not erased stays in them).
QImage OnScreen(TForm1& form, QWidget* w) {
  // Both are children of the game area.
  const QRect part = w->geometry() & form.Image(Ctl::cg)->geometry();
  const QPixmap shot = form.screen()->grabWindow(form.winId());
  return shot.toImage().convertToFormat(QImage::Format_RGB32).copy(part.translated(form.GameArea()->mapTo(&form, QPoint(0, 0))));
}

TEST(TitleFrames, TheEmptyLabelsOverThePictureAreNotPaintedAndATextOnThemShowsAndGoes) {
  test::GameFolder folder;
  test::FakeClock clock;
  TForm1 form(folder.path(), &clock, 3u);
  form.TimerOf(Timer::Timer3)->stop();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QCoreApplication::processEvents();
  PictureImage* cg = form.Image(Ctl::cg);
  app::TextLabel* stage = form.Label(Ctl::stage_l);
  app::TextLabel* time = form.Label(Ctl::time_l);
  ASSERT_TRUE(stage->Transparent() && stage->Caption().empty() && time->Caption().empty());
  PaintCount cgPaints(cg), stagePaints(stage), timePaints(time);
  const QRect inCg = (stage->geometry() & cg->geometry()).translated(-cg->pos());
  ASSERT_GE(inCg.height(), 15) << "the label lies over the picture";
  auto frameUnder = [&] { return cg->Picture().convertToFormat(QImage::Format_RGB32).copy(inCg); };

  // Each frame reaches the screen at its next refresh: waited for, one by one.
  auto shown = [cg] { return QTest::qWaitFor([cg] { return !cg->FrameWaiting(); }); };
  for (int i = 0; i < 6; ++i) {
    i % 2 ? form.PaintTitleFrame(i % 3) : form.PaintBlackFrame();
    ASSERT_TRUE(shown());
  }
  EXPECT_EQ(cgPaints.paints, 6);
  EXPECT_EQ(stagePaints.paints, 0);
  EXPECT_EQ(timePaints.paints, 0);
  EXPECT_EQ(OnScreen(form, stage), frameUnder());

  // A caption on the label shows over the next frame, and on every one after it.
  form.SetCaption(Ctl::stage_l, sj("STAGE 1"));
  form.PaintTitleFrame(0);
  ASSERT_TRUE(shown());
  EXPECT_GE(stagePaints.paints, 1);
  const QImage withText = OnScreen(form, stage);
  EXPECT_NE(withText, frameUnder()) << "the caption is not drawn over the picture";
  form.PaintBlackFrame();
  ASSERT_TRUE(shown());
  form.PaintTitleFrame(0);
  ASSERT_TRUE(shown());
  EXPECT_EQ(OnScreen(form, stage), withText);

  // Emptied, it goes from the window without another frame, and is left out again.
  form.SetCaption(Ctl::stage_l, "");
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(OnScreen(form, stage), frameUnder()) << "the old caption stays on screen";
  const int before = stagePaints.paints;
  form.PaintBlackFrame();
  ASSERT_TRUE(shown());
  form.PaintTitleFrame(1);
  ASSERT_TRUE(shown());
  EXPECT_EQ(stagePaints.paints, before);
  EXPECT_EQ(OnScreen(form, stage), frameUnder());

  // A background makes an empty label draw: it is painted again.
  time->SetBackground(QColor(10, 20, 30));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QImage filled(OnScreen(form, time).size(), QImage::Format_RGB32);
  filled.fill(QColor(10, 20, 30));
  EXPECT_EQ(OnScreen(form, time), filled);
}


// The running title on the real form and its own 5 ms timer: every tick draws its
// frame on the picture's surface, but the window paints the picture at most once per
// refresh of the screen, each paint a whole refresh interval after the one before,
// and the frame drawn last is the one that stays on the screen.
class PaintTimes : public QObject {
 public:
  explicit PaintTimes(QWidget* w) {
    clock.start();
    w->installEventFilter(this);
  }
  QElapsedTimer clock;
  std::vector<qint64> at;  // ns
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) at.push_back(clock.nsecsElapsed());
    return false;
  }
};

TEST(TitleFrames, EveryTickDrawsAndNoMorePaintsReachTheScreenThanItRefreshes) {
  test::GameFolder folder;
  TForm1 form(folder.path(), nullptr, 3u);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTimer* title = form.TimerOf(Timer::Timer3);
  ASSERT_TRUE(title->isActive());
  PictureImage* cg = form.Image(Ctl::cg);
  long ticks = 0;
  QObject::connect(title, &QTimer::timeout, [&ticks] { ++ticks; });  // after the form's own handler
  const long drawnBefore = cg->FramesDrawn();
  PaintTimes paints(cg);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 120; }, 60000));
  title->stop();
  ASSERT_TRUE(QTest::qWaitFor([cg] { return !cg->FrameWaiting(); }));

  EXPECT_EQ(cg->FramesDrawn() - drawnBefore, ticks) << "a tick that drew no frame";
  ASSERT_GE(paints.at.size(), 2u);
  // A slack of 1 ms for the two event filters that see the same paint.
  const qint64 interval = cg->Pacer().IntervalNs() - 1000000;
  for (size_t i = 1; i < paints.at.size(); ++i)
    EXPECT_GE(paints.at[i] - paints.at[i - 1], interval) << "paint " << i;
  // The last frame drawn is what the window shows.
  const QPixmap shot = form.screen()->grabWindow(form.winId());
  const QRect part = cg->geometry().translated(form.GameArea()->mapTo(&form, QPoint(0, 0)));
  EXPECT_EQ(shot.toImage().convertToFormat(QImage::Format_RGB32).copy(part),
            cg->Picture().convertToFormat(QImage::Format_RGB32).copy(cg->rect()));
}

// A frame drawn again while it is the one on the screen asks for no paint; any other
// frame is painted, and the screen ends with the frame drawn last.
TEST(TitleFrames, AFrameThatIsAlreadyOnTheScreenIsNotPaintedAgain) {
  test::GameFolder folder;
  test::FakeClock clock;
  TForm1 form(folder.path(), &clock, 3u);
  form.TimerOf(Timer::Timer3)->stop();  // the test draws the frames itself
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  PictureImage* cg = form.Image(Ctl::cg);
  const QRect part = cg->geometry().translated(form.GameArea()->mapTo(&form, QPoint(0, 0)));
  const auto onScreen = [&] {
    return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(part);
  };
  const auto latest = [cg] { return cg->Picture().convertToFormat(QImage::Format_RGB32).copy(cg->rect()); };
  PaintTimes paints(cg);

  form.PaintTitleFrame(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cg->FrameWaiting() && !paints.at.empty(); }));
  const QImage frame1 = latest();
  EXPECT_EQ(onScreen(), frame1);
  const size_t painted = paints.at.size();
  form.PaintTitleFrame(1);
  EXPECT_FALSE(cg->FrameWaiting()) << "a paint was asked for the frame on the screen";

  // Black, then the frame on the screen again before the paint: nothing new shows.
  form.PaintBlackFrame();
  form.PaintTitleFrame(1);
  ASSERT_TRUE(QTest::qWaitFor([cg] { return !cg->FrameWaiting(); }));
  EXPECT_EQ(onScreen(), frame1);
  EXPECT_LE(paints.at.size(), painted + 1);

  for (int r : {-1, 2, 0, -1}) {
    SCOPED_TRACE("frame " + std::to_string(r));
    const size_t before = paints.at.size();
    if (r < 0)
      form.PaintBlackFrame();
    else
      form.PaintTitleFrame(r);
    EXPECT_TRUE(cg->FrameWaiting()) << "a new frame asked for no paint";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cg->FrameWaiting() && paints.at.size() > before; }));
    EXPECT_EQ(onScreen(), latest());
  }
}

}  // namespace
}  // namespace zabel
