// Where the windows go, as plain arithmetic with no window behind it: a zoom change
// and its undoing keep the game window's centre and come back to the same pixel, moved
// onto the screen only where needed; the zoom to start at is the largest that fits; the
// log, records and help windows open beside the game, shrunk to the room there, and
// never larger than the screen; places convert between the toolkit's pixels and the
// screen's about each screen's corner.
#include <gtest/gtest.h>

#include <string>

#include "desktop/base/Placement.h"

namespace zabel::app {
namespace {

std::string Text(const QPoint& p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }
std::string Text(const QRect& r) {
  return Text(r.topLeft()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
}

// The game window's frame in the screen's pixels at a zoom: the menu bar over the game
// area grows with it, the window manager's frame (2 x 24 here) does not.
QSize GameFrame(int zoom) { return QSize(454 * zoom + 2, 367 * zoom + 24); }

// The place a start at `zoom` gives a window closed at `closed` at `closedZoom`.
QPoint Reopened(const QRect& screen, const QPoint& closed, int closedZoom, int zoom) {
  return KeptOnScreen(screen, GameFrame(zoom), CentreKept(closed, GameFrame(closedZoom), GameFrame(zoom)));
}

// Before, ×1 → ×2 → ×1 went (732,346) → (1008,324) → (504,162) on 1920×1080 and
// (284,190) → (112,12) → (56,6) on 1024×768: pinned towards the corner and drifting.
TEST(ZoomChange, KeepsTheCentreAndComesBackToTheSamePixel) {
  const struct {
    QRect screen;
    QPoint atOne, atTwo, backAtOne;
  } rows[] = {
      {{0, 0, 1920, 1080}, {732, 346}, {505, 162}, {732, 346}},
      {{0, 0, 1024, 768}, {284, 190}, {57, 6}, {284, 190}},
      // Near the bottom right: at ×2 moved just onto the screen, and back at ×1 the
      // centre of that place.
      {{0, 0, 1920, 1080}, {1400, 600}, {1010, 322}, {1237, 506}},
      // A second screen to the right with a panel on top.
      {{1920, 32, 1920, 1048}, {1920 + 700, 300}, {1920 + 473, 116}, {1920 + 700, 300}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(Text(r.atOne));
    const QPoint two = Reopened(r.screen, r.atOne, 1, 2);
    EXPECT_EQ(Text(two), Text(r.atTwo));
    EXPECT_TRUE(r.screen.contains(QRect(two, GameFrame(2))));
    EXPECT_EQ(Text(Reopened(r.screen, two, 2, 1)), Text(r.backAtOne));
  }
  // The same zoom: the very place, and ×1 → ×3 → ×1 on a screen where ×3 fits.
  EXPECT_EQ(Reopened({0, 0, 1920, 1080}, {732, 346}, 1, 1), QPoint(732, 346));
  const QRect large(0, 0, 2560, 1440);
  EXPECT_EQ(Reopened(large, Reopened(large, {1000, 500}, 1, 3), 3, 1), QPoint(1000, 500));
}

// The zoom to start at: the saved one where the window fits (frame and all), the
// largest below it otherwise. Before, zoom=3 kept from a large screen opened a
// 1362×1101 window on 800×600, its menu bar and ＲｅＳＴＡＲＴ off the screen.
TEST(StartZoom, TheLargestThatFitsTheScreen) {
  const QSize window(454, 367), frame(2, 24);
  const struct {
    QSize room;
    int wanted, used;
  } rows[] = {
      {{800, 600}, 3, 1},   {{800, 600}, 2, 1},   {{1024, 768}, 3, 2}, {{1024, 768}, 2, 2},
      {{1920, 1080}, 3, 2}, {{1920, 1050}, 3, 2}, {{2560, 1440}, 3, 3}, {{2560, 1440}, 1, 1},
      {{1366, 768}, 3, 2},  {{1280, 720}, 2, 1},   // 758 high at ×2
      {{400, 300}, 2, 1},   // not even ×1 fits: ×1 all the same
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.room.width()) + "x" + std::to_string(r.room.height()) + " ×" +
                 std::to_string(r.wanted));
    EXPECT_EQ(ZoomThatFits(r.wanted, window, frame, r.room), r.used);
  }
}

// The log, records and help windows when they first open, all in the toolkit's pixels:
// beside the game window where there is room (shrunk to it down to the minimum),
// above or below where the sides have none, and never larger than the screen.
TEST(SideWindows, BesideTheGameShrunkToTheRoomAndNeverLargerThanTheScreen) {
  const QSize minimum(240, 200);
  const struct {
    const char* what;
    QRect screen, game;
    QSize wanted;
    QRect expected;
    bool clearOfTheGame;
  } rows[] = {
      {"records at ×1 on 1920×1080: on the right", {0, 0, 1920, 1080}, {733, 345, 456, 391}, {562, 664},
       {1189, 345, 562, 664}, true},
      // Before: 1122×1305 screen pixels at (0,0), 225 px below the screen.
      {"records at ×2 on 1920×1080: the left's room, the screen's height", {0, 0, 960, 540}, {253, 80, 455, 379},
       {561, 652}, {0, 0, 253, 540}, true},
      {"log at ×1 on 1024×768: the right's room", {0, 0, 1024, 768}, {284, 189, 456, 391}, {462, 444},
       {740, 189, 284, 444}, true},
      {"help with the game at the right edge: on the left", {0, 0, 1280, 1024}, {820, 100, 456, 391}, {482, 584},
       {338, 100, 482, 584}, true},
      {"no room beside, room below: below, left edges level", {0, 0, 800, 1000}, {172, 0, 456, 391}, {462, 444},
       {172, 391, 462, 444}, true},
      {"below with less room: shrunk to it", {0, 0, 800, 700}, {172, 10, 456, 391}, {462, 444},
       {172, 401, 462, 299}, true},
      {"room nowhere (800×600 at ×1): beside, moved onto the screen", {0, 0, 800, 600}, {172, 105, 456, 391},
       {462, 444}, {338, 105, 462, 444}, false},
      {"a window larger than the screen: the screen's size", {0, 0, 512, 384}, {29, 2, 455, 379}, {561, 652},
       {0, 0, 512, 384}, false},
      {"on the second screen", {1920, 0, 1920, 1080}, {1920 + 733, 345, 456, 391}, {462, 444},
       {1920 + 1189, 345, 462, 444}, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const QRect at = SidePlace(r.screen, r.game, r.wanted, minimum);
    EXPECT_EQ(Text(at), Text(r.expected));
    EXPECT_TRUE(r.screen.contains(at)) << Text(at);
    EXPECT_EQ(!at.intersects(r.game), r.clearOfTheGame);
    if (r.clearOfTheGame) {
      EXPECT_GE(at.width(), std::min(minimum.width(), r.wanted.width()));
      EXPECT_GE(at.height(), std::min(minimum.height(), r.wanted.height()));
    }
  }
}

// Places in the screen's pixels: at ×2 a toolkit pixel is two of the screen's, counted
// from the screen's own corner, and the way back gives the same point.
TEST(ScreenPixels, ConvertAboutTheScreensCorner) {
  const struct {
    QPoint origin;
    double ratio;
    QPoint toolkit, screen;
  } rows[] = {
      {{0, 0}, 1, {732, 346}, {732, 346}},
      {{0, 0}, 2, {504, 162}, {1008, 324}},
      {{0, 0}, 3, {10, 20}, {30, 60}},
      {{1920, 0}, 2, {1920 + 100, 50}, {1920 + 200, 100}},
      {{-1280, 0}, 2, {-1280 + 300, 10}, {-1280 + 600, 20}},
      {{0, 0}, 1.5, {101, 33}, {152, 50}},  // a fractional ratio: to the nearest pixel
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(Text(r.toolkit) + " at " + std::to_string(r.ratio));
    EXPECT_EQ(ToScreenPixels(r.toolkit, r.origin, r.ratio), r.screen);
    if (r.ratio == static_cast<int>(r.ratio)) {
      EXPECT_EQ(FromScreenPixels(r.screen, r.origin, r.ratio), r.toolkit);
    }
  }
  // A screen's available area below a panel, at ×2: its top-left counts from the corner.
  EXPECT_EQ(ToScreenPixels(QRect(1920, 16, 960, 524), QPoint(1920, 0), 2), QRect(1920, 32, 1920, 1048));
}

}  // namespace
}  // namespace zabel::app
