// Where the windows go: the game window centred, kept on its screen, put back where it
// was closed with its centre kept across a zoom change; the zoom that fits a screen;
// the log, records and help windows beside the game, shrunk to the room there. Plain
// functions of rectangles, points and sizes, with no window behind them.
//
// Two kinds of pixels meet here. The toolkit's pixels are the screen's pixels divided
// by the zoom (and by the screen's own ratio); each screen keeps its top-left corner
// in both, so a point converts about that corner. The settings keep places in the
// screen's pixels, which stay the same whatever the zoom.
#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zabel::app {

// The top-left corner of a frame of `frame` size centred on `screen` (available
// area), rounded to the nearest pixel.
QPoint CentredFramePosition(const QRect& screen, const QSize& frame);

// Where a window whose frame is `frame` big opens at its saved place `saved` on a
// screen of `screen` (available area): the saved place, moved just as far as needed
// for the whole frame to lie on the screen.
QPoint KeptOnScreen(const QRect& screen, const QSize& frame, const QPoint& saved);

// The top-left corner of a frame of `now` size with the same centre as the frame of
// `then` size at `topLeft`; halves round away from zero, so that a change and its
// undoing come back to the same pixel.
QPoint CentreKept(const QPoint& topLeft, const QSize& then, const QSize& now);

// Where one of the menu's windows, `frame` big, opens the first time: beside the game
// window's frame `game` on its screen (available area), to its right, or to its left
// where only the left has room (or more of it), top edges level, moved onto the
// screen as far as needed.
QPoint BesidePosition(const QRect& screen, const QRect& game, const QSize& frame);

// The frame of one of the menu's windows that wants `wanted` (frame and all) when it
// first opens: never larger than the screen (available area); beside the game
// window's frame `game`, right or left, shrunk to the room there down to `minimum`;
// where neither side has that room, above or below it in the same way; and where the
// screen has no such room at all, BesidePosition's place, covering the game.
QRect SidePlace(const QRect& screen, const QRect& game, const QSize& wanted, const QSize& minimum);

// Whether a window of `window` size with a frame that adds `frame` fits a screen of
// `room` (available area) at zoom n, all in pixels of the present zoom `now`: the
// window's contents grow with the zoom, the frame the window manager adds does not.
bool ZoomFitsScreen(const QSize& window, const QSize& frame, const QSize& room, int n, double now);

// The zoom to start at: `wanted` where the window (`window` at ×1, its frame adding
// `frame`) fits a screen of `room`, otherwise the largest zoom below it that fits, and
// ×1 where none does.
int ZoomThatFits(int wanted, const QSize& window, const QSize& frame, const QSize& room);

// A point of the toolkit's pixels in the screen's pixels and back, on a screen whose
// top-left corner is `origin` and whose pixels are `ratio` times the toolkit's.
QPoint ToScreenPixels(const QPoint& p, const QPoint& origin, double ratio);
QPoint FromScreenPixels(const QPoint& p, const QPoint& origin, double ratio);
// A rectangle (a screen's area) or a size in the screen's pixels.
QRect ToScreenPixels(const QRect& r, const QPoint& origin, double ratio);
QSize ToScreenPixels(const QSize& s, double ratio);

}  // namespace zabel::app
