/*
 * Works out window places, sizes and zooms by arithmetic alone, with no state kept between calls.
 * The places beside, above or below the game are first proposed from the room around it, then
 * passed through KeptOnScreen, which has the last word on position but never changes a size.
 * QRect's right() and bottom() are the last pixels inside, hence the + 1 wherever a neighbour
 * starts.
 */
#include "desktop/base/Placement.h"

#include <algorithm>
#include <cmath>

namespace zabel::app {

namespace {

// lround takes halves away from zero, so 0.5 gives 1 and -0.5 gives -1; CentreKept relies on this
// symmetry.
int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

QPoint CentredFramePosition(const QRect& screen, const QSize& frame) {
  const auto half = [](int space) { return Round(space / 2.0); };
  return {screen.left() + half(screen.width() - frame.width()), screen.top() + half(screen.height() - frame.height())};
}

QPoint KeptOnScreen(const QRect& screen, const QSize& frame, const QPoint& saved) {
  // Right and bottom first, so that a frame larger than the screen keeps its top-left
  // corner (and the caption) on it.
  const int x = std::max(screen.left(), std::min(saved.x(), screen.left() + screen.width() - frame.width()));
  // With a screen top of 0, height 1000 and a frame 300 high, a saved y of 900 becomes 700; a
  // frame 1200 high gives -200, which max lifts to 0.
  const int y = std::max(screen.top(), std::min(saved.y(), screen.top() + screen.height() - frame.height()));
  return {x, y};
}

QPoint CentreKept(const QPoint& topLeft, const QSize& then, const QSize& now) {
  // Going from width 101 to 100 moves x by +1, and going back moves it by -1, so repeated changes
  // do not drift.
  return topLeft + QPoint(Round((then.width() - now.width()) / 2.0), Round((then.height() - now.height()) / 2.0));
}

QPoint BesidePosition(const QRect& screen, const QRect& game, const QSize& frame) {
  const int right = game.right() + 1, left = game.left() - frame.width();
  const int roomRight = screen.right() + 1 - right, roomLeft = game.left() - screen.left();
  int x = right;
  // Left wins only when the right is too narrow and the left either fits the frame or is the
  // roomier: with 520 free right, 600 left and a frame of 560, it goes left.
  if (roomRight < frame.width() && (roomLeft >= frame.width() || roomLeft > roomRight)) x = left;
  return KeptOnScreen(screen, frame, QPoint(x, game.top()));
}

QRect SidePlace(const QRect& screen, const QRect& game, const QSize& wanted, const QSize& minimum) {
  const QSize size = wanted.boundedTo(screen.size());
  // Bounding the minimum by the size keeps a small wanted size or a small screen from asking for
  // more room than the window will use.
  const QSize least = minimum.boundedTo(size);
  // Both edges are inclusive, so the difference is the exact count of free pixels; it is negative
  // where the game reaches past the screen.
  const int roomRight = screen.right() - game.right(), roomLeft = game.left() - screen.left();
  const int roomBelow = screen.bottom() - game.bottom(), roomAbove = game.top() - screen.top();
  // Beside: the whole width on the right, else on the left, else the roomier side's room.
  const auto beside = [&](bool right, int width) {
    const QSize s(width, size.height());
    const QPoint at = KeptOnScreen(screen, s, QPoint(right ? game.right() + 1 : game.left() - width, game.top()));
    return QRect(at, s);
  };
  if (roomRight >= size.width()) return beside(true, size.width());
  if (roomLeft >= size.width()) return beside(false, size.width());
  if (std::max(roomRight, roomLeft) >= least.width()) {
    const bool right = roomRight >= roomLeft;
    return beside(right, right ? roomRight : roomLeft);
  }
  // Above or below, left edges level.
  const auto over = [&](bool below, int height) {
    const QSize s(size.width(), height);
    const QPoint at = KeptOnScreen(screen, s, QPoint(game.left(), below ? game.bottom() + 1 : game.top() - height));
    return QRect(at, s);
  };
  if (roomBelow >= size.height()) return over(true, size.height());
  if (roomAbove >= size.height()) return over(false, size.height());
  if (std::max(roomBelow, roomAbove) >= least.height()) {
    const bool below = roomBelow >= roomAbove;
    return over(below, below ? roomBelow : roomAbove);
  }
  return QRect(BesidePosition(screen, game, size), size);
}

bool ZoomFitsScreen(const QSize& window, const QSize& frame, const QSize& room, int n, double now) {
  // The product is divided by a double, so fractions survive: 1001 wide at zoom 2 needs 1501.5 at
  // zoom 3, plus the unscaled frame.
  return window.width() * n / now + frame.width() <= room.width() &&
         window.height() * n / now + frame.height() <= room.height();
}

int ZoomThatFits(int wanted, const QSize& window, const QSize& frame, const QSize& room) {
  // A window of 640x480 with a 10x40 frame in 1920x1040 fails at 3 (1930 wide) and fits at 2
  // (1290x1000). A wanted zoom below 1 comes out as 1.
  int n = wanted;
  while (n > 1 && !ZoomFitsScreen(window, frame, room, n, 1)) --n;
  return std::max(n, 1);
}

QPoint ToScreenPixels(const QPoint& p, const QPoint& origin, double ratio) {
  // Only the distance from the origin is scaled: with origin x 1920 and ratio 2, x 2020 becomes
  // 2120.
  return origin + QPoint(Round((p.x() - origin.x()) * ratio), Round((p.y() - origin.y()) * ratio));
}

QPoint FromScreenPixels(const QPoint& p, const QPoint& origin, double ratio) {
  return origin + QPoint(Round((p.x() - origin.x()) / ratio), Round((p.y() - origin.y()) / ratio));
}

QRect ToScreenPixels(const QRect& r, const QPoint& origin, double ratio) {
  // The size is scaled on its own, since converting the inclusive bottom-right corner would lose
  // pixels: width 100 at ratio 2 must give 200.
  return QRect(ToScreenPixels(r.topLeft(), origin, ratio), ToScreenPixels(r.size(), ratio));
}

QSize ToScreenPixels(const QSize& s, double ratio) { return QSize(Round(s.width() * ratio), Round(s.height() * ratio)); }

}  // namespace zabel::app
