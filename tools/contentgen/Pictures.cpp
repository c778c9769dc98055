// The game's pictures (cg/) and icons (icons/). Each scene is painted on a canvas of
// half the final size and doubled on writing, so every picture has the same chunky
// pixels. The sprites are character grids in pictures/*.h.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Content.h"
#include "PicCanvas.h"
#include "session/FormControls.h"
#include "pictures/Glyphs.h"
#include "pictures/Icons.h"
#include "pictures/Monsters.h"
#include "pictures/People.h"
#include "pictures/Things.h"

namespace contentgen {
namespace {

using namespace pic;
namespace fs = std::filesystem;

// The event pictures are 273 × 200; painted at 137 × 100 and doubled (the last column
// is cut off).
constexpr int kW = 137, kH = 100;
constexpr int kOutW = 273, kOutH = 200;

Index I(char letter) { return Ink(letter); }

// ---- shared pieces of scenery -------------------------------------------------------

void Sun(Canvas& c, int x, int y, int r) {
  // The larger disc has to come first: the second one covers its middle and leaves a rim two
  // pixels wide in the Glow colour.
  c.Disc(x, y, r + 2, RampIndex(Ramp::Glow, 6));
  c.Disc(x, y, r, I('h'));
}

// The crescent is a full disc with a second one laid over it, up and to the right. For r = 7 the
// cover sits 3 columns right and 2 rows up with radius 6. The cover is solid Night step 3, not a
// hole, so it shows in that colour on whatever sky lies behind it.
void Moon(Canvas& c, int x, int y, int r) {
  c.Disc(x, y, r, I('h'));
  c.Disc(x + r / 2, y - r / 3, r - 1, RampIndex(Ramp::Night, 3));
}

// The shade is the same ellipse as the body but one row lower and painted first, so only a thin
// lower rim of it stays visible. The overall width is about four times `size`: size 5 gives an
// ellipse reaching 10 columns to each side, with puffs of radius 5 on the left and 6 on the right.
void Cloud(Canvas& c, int x, int y, int size, Index colour, Index shade) {
  c.Ellipse(x, y + 1, size * 2, size - 1, shade);
  c.Ellipse(x, y, size * 2, size - 1, colour);
  c.Disc(x - size, y - 1, size, colour);
  c.Disc(x + size / 2, y - size / 2, size + 1, colour);
}

// A small house: wall, roof and door.
void House(Canvas& c, int x, int ground, int w, Index wall, Index roof) {
  // All the heights follow from the width in whole numbers: w = 10 gives walls 6 high on rows
  // ground - 6 to ground - 1. `ground` is therefore the first row below the house, as it is for
  // Tower and Castle.
  const int h = w * 2 / 3;
  c.FillRect(x, ground - h, w, h, wall);
  for (int j = 0; j <= w / 2; ++j) c.FillRect(x - 1 + j, ground - h - w / 2 + j - 1 + 0, w + 2 - 2 * j, 1, roof);
  for (int j = 0; j <= w / 2; ++j) c.FillRect(x - 1 + (w / 2 - j), ground - h - j, 2 * j + 2, 1, roof);
  c.FillRect(x + w / 2 - 1, ground - h / 2, 3, h / 2, I('N'));
  c.FillRect(x + 2, ground - h + 2, 2, 2, I('h'));
}

// A tower with battlements.
void Tower(Canvas& c, int x, int ground, int w, int h, Index wall, Index dark) {
  // The body is h rows high and the battlements add two more, which Castle allows for when it
  // places its roofs. The dark last column puts the shaded side on the right.
  c.FillRect(x, ground - h, w, h, wall);
  for (int i = 0; i < w; i += 2) c.FillRect(x + i, ground - h - 2, 1, 2, wall);
  c.FillRect(x + w - 1, ground - h, 1, h, dark);
  c.FillRect(x + w / 2 - 1, ground - h + 4, 2, 3, dark);
}

// A castle: keep, two towers, a gate; rooftops in `roof`.
void Castle(Canvas& c, int cx, int ground, Index wall, Index dark, Index roof) {
  // The parts meet without gaps: the left tower fills columns cx - 22 to cx - 13, the wall cx - 12
  // to cx + 11, the right tower cx + 12 to cx + 21. Changing one width means moving its
  // neighbours.
  Tower(c, cx - 22, ground, 10, 30, wall, dark);
  Tower(c, cx + 12, ground, 10, 30, wall, dark);
  c.FillRect(cx - 12, ground - 22, 24, 22, wall);
  for (int i = 0; i < 24; i += 3) c.FillRect(cx - 12 + i, ground - 24, 2, 2, wall);
  // The keep stands on top of the wall, so its ground is the wall's top row. It reaches ground -
  // 38, and its battlements ground - 40.
  Tower(c, cx - 6, ground - 22, 12, 16, wall, dark);
  // Each roof starts on the row just above its tower's battlements (ground - 33 at the sides,
  // ground - 41 in the middle), one pixel wider than the tower on each side. Each row is one pixel
  // narrower, and j / 2 moves the left edge only every second row, so the loss alternates between
  // right and left and the cone stays centred.
  for (int j = 0; j < 8; ++j) {
    c.FillRect(cx - 23 + j / 2, ground - 33 - j, 12 - j, 1, roof);
    c.FillRect(cx + 11 + j / 2, ground - 33 - j, 12 - j, 1, roof);
    c.FillRect(cx - 7 + j / 2 + 0, ground - 41 - j, 14 - j, 1, roof);
  }
  // The gate arch: the rectangle below squares off the lower half of this ellipse, leaving only
  // the upper half round.
  c.Ellipse(cx, ground - 6, 5, 6, dark);
  c.FillRect(cx - 5, ground - 6, 11, 6, dark);
  // The tip of the middle roof, one row above its last line at ground - 48. A castle thus takes 49
  // rows above its ground and columns cx - 23 to cx + 22.
  c.Set(cx, ground - 49, roof);
}

// ---- the title ----------------------------------------------------------------------

// Draws one title letter: a dark outline, then the ink in two bands.
void Letter(Canvas& c, const Sprite& g, int x, int y, int scale, Index top, Index bottom, Index edge) {
  // Glyphs mark their strokes with '#', which is not one of the ink letters, so a copy is
  // rewritten with 'k' for strokes and '.' for see-through cells before BlitShape can draw it. The
  // rows of a glyph must all be equally long, since the glint further down looks up the same
  // column in the row above.
  Sprite shape = g;
  for (std::size_t r = 0; r < shape.size(); ++r)
    for (char& ch : shape[r]) ch = ch == '#' ? 'k' : '.';
  // Stamping the shape at sixteen offsets thickens it by one pixel to the top and left and by two
  // to the bottom and right, so the edge doubles as a drop shadow. All the stamps must come before
  // the ink, or they would cover it.
  for (int dy = -1; dy <= 2; ++dy)
    for (int dx = -1; dx <= 2; ++dx) c.BlitShape(shape, x + dx, y + dy, scale, edge);
  // The first half of the rows takes `top`, the rest `bottom`; with an odd count the middle row
  // goes to `top`. In an 11-row glyph rows 0 to 5 pass the test (5 * 2 < 11) and rows 6 to 10 do
  // not.
  for (int r = 0; r < static_cast<int>(g.size()); ++r)
    for (int i = 0; i < static_cast<int>(g[r].size()); ++i)
      if (g[r][i] == '#')
        c.FillRect(x + i * scale, y + r * scale, scale, scale, r * 2 < static_cast<int>(g.size()) ? top : bottom);
  // A glint along the top edge of each stroke.
  for (int r = 0; r < static_cast<int>(g.size()); ++r)
    for (int i = 0; i < static_cast<int>(g[r].size()); ++i)
      if (g[r][i] == '#' && (r == 0 || g[r - 1][i] != '#')) c.FillRect(x + i * scale, y + r * scale, scale, 1, I('w'));
}

// Painted from back to front: sky, stars, hills, castle, cliff, hero, and the lettering last so
// that nothing covers it. The title has its own size, so the kW and kH used by the event pictures
// do not apply here.
Canvas Title() {
  constexpr int w = 159, h = 127;
  Canvas c(w, h);
  c.Gradient(0, 70, Ramp::Night, 0, 5);
  c.Gradient(70, 96, Ramp::Dusk, 2, 7);
  c.Stars(0, 60, 70, 7, I('w'), I('g'));
  c.Hills(100, 14, 70, 10, RampIndex(Ramp::Magic, 1));
  c.Hills(108, 9, 46, 30, RampIndex(Ramp::Violet, 2));
  Castle(c, 122, 100, RampIndex(Ramp::Violet, 1), RampIndex(Ramp::Violet, 0), RampIndex(Ramp::Violet, 1));
  // Starts at Violet step 2, the colour of the nearer hills, so the ground joins them without a
  // seam and then darkens towards the bottom.
  c.Gradient(108, h, Ramp::Violet, 2, 0);
  // The cliff the hero stands on.
  c.Hills(118, 14, 120, 60, RampIndex(Ramp::Stone, 0));
  c.BlitFoot(people::kHero, 30, 121, 2);

  const Index top = I('y'), bottom = I('o'), edge = I('R');
  const Sprite* line1[] = {&glyph::kZa, &glyph::kBe, &glyph::kRu, &glyph::kZa, &glyph::kBe, &glyph::kRu};
  // The spacing is tied to the scale: letters at scale 2 are 25 columns apart, those of the second
  // line at scale 3 are 37 apart. A new scale needs a new spacing, because each letter's edge is
  // painted over whatever its left neighbour put there.
  for (int n = 0; n < 6; ++n) Letter(c, *line1[n], 6 + n * 25, 8, 2, top, bottom, edge);
  const Sprite* line2[] = {&glyph::kMi, &glyph::kRu, &glyph::kTo, &glyph::kTwo};
  for (int n = 0; n < 4; ++n) Letter(c, *line2[n], 8 + n * 37, 38, 3, top, bottom, edge);
  // Doubling gives 318 × 254, so the cut to 253 drops the last row.
  return c.Enlarged(2, 318, 253);
}

// ---- the event pictures -------------------------------------------------------------

Canvas Start() {
  Canvas c(kW, kH);
  c.Gradient(0, 58, Ramp::DaySky, 2, 7);
  Sun(c, 30, 38, 9);
  Cloud(c, 100, 16, 5, I('w'), I('a'));
  Cloud(c, 50, 12, 4, I('w'), I('a'));
  c.Hills(62, 10, 90, 20, RampIndex(Ramp::Grass, 3));
  // The town on the far hill.
  House(c, 92, 56, 8, I('t'), I('r'));
  House(c, 103, 57, 10, I('w'), I('R'));
  House(c, 116, 56, 7, I('t'), I('B'));
  Tower(c, 84, 56, 5, 16, I('g'), I('G'));
  c.Gradient(60, kH, Ramp::Grass, 4, 7);
  // The road, widening towards the viewer.
  for (int y = 60; y < kH; ++y) {
    // Multiplying before dividing keeps the slope in whole numbers. The half width grows from 2 at
    // row 60 to 2 + 39 * 26 / 40 = 27 at row 99, while the centre moves left from column 100 to
    // 61. The colour goes from Earth step 4 to step 6 over the same rows.
    const int half = 2 + (y - 60) * 26 / 40;
    const int cx = 100 - (y - 60) * 40 / 40;
    c.FillRect(cx - half, y, 2 * half, 1, RampIndex(Ramp::Earth, 4 + (y - 60) * 3 / 40));
  }
  // The feet at row 96 match the road, whose centre is at column 64 there.
  c.BlitFoot(people::kHeroBack, 66, 96, 2);
  return c.Enlarged(2, kOutW, kOutH);
}

// Made directly at the final size: a flat colour has no pixels to double.
Canvas Black() { return Canvas(kOutW, kOutH, I('k')); }


// ---- more scenery -------------------------------------------------------------------

// A field by day: sky, far hills and grass; returns the horizon row.
int Field(Canvas& c, int horizon) {
  c.Gradient(0, horizon, Ramp::DaySky, 2, 7);
  Cloud(c, 26, 14, 4, I('w'), I('a'));
  Cloud(c, 108, 22, 5, I('w'), I('a'));
  c.Hills(horizon + 2, 8, 64, 5, RampIndex(Ramp::Grass, 3));
  // Painted after the hills and starting on their base row, so the grass covers anything of them
  // from there down.
  c.Gradient(horizon + 2, kH, Ramp::Grass, 4, 7);
  return horizon;
}

// A stone room of the dungeon: brick wall and flagstone floor.
void Dungeon(Canvas& c, int floor, Ramp light, int glowStep) {
  c.Bricks(0, 0, kW, floor, 12, 6, RampIndex(Ramp::Stone, 2), RampIndex(Ramp::Stone, 0));
  c.GradientRect(0, floor, kW, kH - floor, Ramp::Stone, 1, 4);
  // The floor joints run towards one vanishing point: each line's upper end lies a quarter as far
  // from the middle column as its foot. A foot at x = -40 is 108 left of column 68, so its top is
  // at 68 - 27 = 41. The loop goes 40 columns past both edges because lines with feet outside the
  // picture still cross its lower corners.
  for (int x = -40; x < kW + 40; x += 16) c.Line(kW / 2 + (x - kW / 2) / 4, floor, x, kH, RampIndex(Ramp::Stone, 0));
  // Two torches.
  for (int tx : {20, kW - 22}) {
    // The halo goes first so that the handle and flame stay solid on top of it. The flame in turn
    // covers the top of the handle, and the single pixel at row 17 is its tip, just above the
    // disc.
    c.Halo(tx, 22, 11, RampIndex(light, glowStep));
    c.FillRect(tx - 1, 22, 3, 8, I('N'));
    c.Disc(tx, 20, 2, I('o'));
    c.Set(tx, 17, I('y'));
    c.Set(tx, 20, I('y'));
  }
}

// A spray of twinkles around a point.
void Sparkles(Canvas& c, int cx, int cy, int spread, unsigned seed, Index colour) {
  // A small generator of its own makes the spray depend on nothing but the seed, so every run
  // paints the same picture. The arithmetic must stay unsigned, where overflow wraps instead of
  // being undefined.
  unsigned s = seed * 747796405u + 2891336453u;
  for (int n = 0; n < 9; ++n) {
    s = s * 1103515245u + 12345u;
    // The lowest nine bits are dropped because in a generator of this kind they repeat after short
    // cycles. The remainder lies in 0 to 2 * spread, so taking `spread` off centres it: spread 12
    // gives -12 to 12. A negative spread is not allowed for.
    const int dx = static_cast<int>((s >> 9) % static_cast<unsigned>(2 * spread + 1)) - spread;
    s = s * 1103515245u + 12345u;
    const int dy = static_cast<int>((s >> 9) % static_cast<unsigned>(2 * spread + 1)) - spread;
    // The vertical offset is cut to two thirds, which makes the spray wider than it is high.
    // Twinkles 0, 3 and 6 get size 2, the other six size 1.
    c.Twinkle(cx + dx, cy + dy * 2 / 3, 1 + (n % 3 == 0), colour);
  }
}

// A pool of water: an ellipse with lighter ripples.
void Pool(Canvas& c, int cx, int cy, int rx, int ry, Ramp ramp) {
  // Painted from the outside in, each ellipse leaving a ring of the one before: the rim's shadow
  // one row lower, the rim, the water, then lighter water one row higher. The inner ellipse loses
  // 3 and 2 from the radii, so rx must be above 3 and ry above 2.
  c.Ellipse(cx, cy + 1, rx + 3, ry + 2, I('G'));
  c.Ellipse(cx, cy, rx + 3, ry + 2, I('g'));
  c.Ellipse(cx, cy, rx, ry, RampIndex(ramp, 3));
  c.Ellipse(cx, cy - 1, rx - 3, ry - 2, RampIndex(ramp, 5));
  // Three dashes of six pixels, the middle one three rows lower. With cx = 68 and rx = 52 they
  // begin at columns 24, 38 and 52.
  for (int k = 0; k < 3; ++k) c.FillRect(cx - rx + 8 + k * 14, cy - 1 + (k & 1) * 3, 6, 1, RampIndex(ramp, 7));
}

// Rainbow arcs around (cx, cy).
void Rainbow(Canvas& c, int cx, int cy, int r) {
  // Listed from the inside out: the index is the whole-pixel distance beyond r, so violet lies at
  // r and red at r + 6.
  const char bands[] = {'v', 'b', 'c', 'e', 'y', 'o', 'r'};
  for (int y = cy - r - 8; y <= cy; ++y)
    for (int x = cx - r - 8; x <= cx + r + 8; ++x) {
      const int dx = x - cx, dy = y - cy;
      // Counts up to the whole part of the square root, so the distance needs no floating point:
      // dx = 30, dy = -40 gives d = 50, the violet band when r is 50.
      int d = 0;
      while ((d + 1) * (d + 1) <= dx * dx + dy * dy) ++d;
      const int band = d - r;
      // Bands 0, 2, 4 and 6 are solid. The ones between are set only where x + y is odd, so the
      // background shows through them and the arc looks lighter.
      if (band >= 0 && band < 7 && ((x + y) & 1 || band % 2 == 0)) c.Set(x, y, I(bands[band]));
    }
}

// ---- the event pictures, one by one --------------------------------------------------

Canvas Enemy() {
  Canvas c(kW, kH);
  Field(c, 54);
  // The shadow is painted before the figure, with the feet one row below its centre, so the figure
  // seems to stand on it. Other scenes with a standing figure use the same order.
  c.Ellipse(68, 93, 26, 4, RampIndex(Ramp::Grass, 2));
  c.BlitFoot(monsters::kImp, 68, 94, 3);
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas Boss() {
  Canvas c(kW, kH);
  c.Gradient(0, 62, Ramp::Ember, 0, 5);
  c.Hills(66, 20, 48, 12, RampIndex(Ramp::Ember, 1));
  c.Hills(70, 10, 30, 3, RampIndex(Ramp::Stone, 0));
  c.Gradient(66, kH, Ramp::Fire, 2, 0);
  // The star scatter serves as flying sparks here. It comes after the hills so that sparks can
  // also fall in front of them.
  c.Stars(0, 50, 30, 3, I('o'), RampIndex(Ramp::Ember, 6));
  c.Ellipse(68, 95, 40, 4, I('k'));
  c.BlitFoot(monsters::kOgre, 70, 97, 3);
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas ExtraEnemy() {
  Canvas c(kW, kH);
  c.Gradient(0, kH, Ramp::Magic, 0, 4);
  c.Stars(0, 40, 40, 11, I('w'), I('v'));
  Moon(c, 112, 16, 7);
  c.Hills(82, 8, 40, 7, RampIndex(Ramp::Violet, 0));
  for (int x : {14, 30, 104, 122}) {
    c.FillRect(x, 72, 7, 10, I('G'));
    c.FillRect(x + 1, 70, 5, 2, I('G'));
    c.FillRect(x + 3, 74, 1, 4, I('d'));
  }
  // Drifting mist.
  for (int y = 84; y < kH; y += 5) c.Checker(0, y, kW, 2, I('V'), RampIndex(Ramp::Violet, 0));
  // Placed by its top-left corner, not by its feet, and painted after the mist so that the bands
  // pass behind it.
  c.BlitOutlined(monsters::kWraith, 32, 16, 3, I('k'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas RareEnemy() {
  Canvas c(kW, kH);
  c.Gradient(0, 60, Ramp::Grass, 0, 3);
  for (int x = 4; x < kW; x += 18) {
    c.FillRect(x + 3, 24, 4, 40, RampIndex(Ramp::Wood, 2));
    c.Disc(x + 5, 20, 10, RampIndex(Ramp::Grass, 1));
    c.Disc(x + 3, 17, 6, RampIndex(Ramp::Grass, 2));
  }
  // The trunks reach down to row 63; starting the grass at row 60 afterwards cuts them off in a
  // straight line and roots the trees.
  c.Gradient(60, kH, Ramp::Grass, 3, 6);
  // The wide, dimmer halo goes first and the small bright one on top. Both are dithered, so the
  // first shows through the second and the light grows towards the centre. Several scenes build
  // their glow this way.
  c.Halo(68, 62, 40, RampIndex(Ramp::Glow, 5));
  c.Halo(68, 62, 26, RampIndex(Ramp::Glow, 7));
  c.BlitFoot(monsters::kJewelBeetle, 68, 86, 3);
  Sparkles(c, 68, 56, 42, 5, I('w'));
  Sparkles(c, 68, 60, 36, 9, I('y'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas Witch() {
  Canvas c(kW, kH);
  c.Gradient(0, kH, Ramp::Night, 0, 6);
  c.Stars(0, 80, 60, 13, I('w'), I('g'));
  c.Disc(72, 42, 30, I('h'));
  c.Disc(80, 34, 4, I('t'));
  c.Disc(60, 52, 5, I('t'));
  c.Disc(86, 56, 3, I('t'));
  // The base is below the last row, so only the tops of the hills rise into the picture.
  c.Hills(kH + 4, 14, 50, 20, RampIndex(Ramp::Night, 0));
  c.BlitOutlined(monsters::kWitch, 34, 26, 3, I('k'));
  Sparkles(c, 118, 70, 12, 3, I('m'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas Nightfall() {
  Canvas c(kW, kH);
  c.Gradient(0, 40, Ramp::Night, 1, 7);
  c.Gradient(40, 66, Ramp::Dusk, 1, 7);
  c.Stars(0, 30, 30, 17, I('w'), I('g'));
  // The low sun: the discs reach down to row 78, and the ground painted from row 68 on hides their
  // lower part.
  c.Disc(96, 66, 12, I('o'));
  c.Disc(96, 66, 9, I('y'));
  c.Hills(70, 6, 80, 0, RampIndex(Ramp::Magic, 1));
  c.Gradient(68, kH, Ramp::Violet, 3, 0);
  c.BlitOutlined(things::kTent, 14, 70, 2, I('k'));
  c.Halo(80, 84, 20, RampIndex(Ramp::Ember, 5));
  c.Halo(80, 84, 12, RampIndex(Ramp::Ember, 7));
  c.Blit(things::kCampfire, 70, 74, 2);
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas Trap() {
  Canvas c(kW, kH);
  Dungeon(c, 52, Ramp::Glow, 5);
  // A pit opens in the floor, spikes at its bottom.
  c.Ellipse(68, 78, 44, 12, I('k'));
  // Three ellipses make the depth: the first black one is left as an outline, this one shows as
  // the pit's wall, and the next black one, set lower, is the bottom. The spikes follow because
  // they stand in it.
  c.Ellipse(68, 76, 44, 11, RampIndex(Ramp::Stone, 0));
  c.Ellipse(68, 80, 36, 8, I('k'));
  c.Blit(things::kSpikes, 44, 70, 2);
  // Four short cracks that all end on row 64, just above the pit's highest row, 66. They start by
  // turns on rows 60 and 63, so they differ in slope.
  for (int i = 0; i < 4; ++i) c.Line(30 + i * 24, 60 + (i & 1) * 3, 34 + i * 24, 64, I('k'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas FierceTrap() {
  Canvas c(kW, kH);
  c.Gradient(0, kH, Ramp::Fire, 1, 6);
  c.Bricks(0, 0, kW, 40, 12, 6, RampIndex(Ramp::Ember, 1), I('k'));
  c.Gradient(40, 56, Ramp::Ember, 1, 4);
  // A wide pit of flames with tall spikes.
  c.Gradient(56, kH, Ramp::Ember, 2, 7);
  // Centred one row below the picture, so only the upper half of the glow is seen, rising from the
  // pit.
  c.Halo(68, 100, 50, RampIndex(Ramp::Glow, 6));
  c.Blit(things::kSpikes, 8, 72, 3);
  c.Blit(things::kSpikes, 60, 80, 3);
  for (int x = 4; x < kW; x += 9) {
    // The remainder gives uneven flame heights from 8 to 20 that are the same on every run: x = 4
    // gives 8 + 28 % 13 = 10, x = 13 gives 8, x = 22 gives 19. The radii below are slightly more
    // than half and a third of h, so the flames run past the bottom edge and leave no gap there.
    const int h = 8 + (x * 7) % 13;
    c.Ellipse(x, kH - h / 2, 4, h / 2 + 2, I('o'));
    c.Ellipse(x, kH - h / 3, 2, h / 3 + 1, I('y'));
  }
  // A boulder rolls in from above.
  c.Disc(104, 26, 16, I('G'));
  c.Disc(100, 22, 11, I('g'));
  c.Disc(108, 32, 5, I('d'));
  // Two streaks behind the boulder, up and to the left, show which way it comes from.
  c.Line(84, 10, 74, 4, I('y'));
  c.Line(86, 20, 72, 16, I('y'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas EmptyChest() {
  Canvas c(kW, kH);
  Dungeon(c, 56, Ramp::Glow, 5);
  c.Ellipse(68, 92, 34, 4, I('k'));
  c.BlitFoot(things::kChestEmpty, 68, 92, 3);
  // A cobweb in the corner and dust where the lid fell.
  for (int k = 0; k < 5; ++k) c.Line(0, 0, 24 - k * 5, 3 + k * 5, I('g'));
  // Two cross threads tie the five rays from the corner, which end between (24, 3) and (4, 23),
  // into a web.
  c.Line(4, 8, 14, 2, I('g'));
  c.Line(8, 14, 20, 4, I('g'));
  c.Checker(34, 86, 8, 3, I('g'), RampIndex(Ramp::Stone, 3));
  c.Checker(96, 87, 6, 2, I('g'), RampIndex(Ramp::Stone, 3));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas FullChest() {
  Canvas c(kW, kH);
  Dungeon(c, 56, Ramp::Glow, 5);
  c.Halo(68, 62, 44, RampIndex(Ramp::Glow, 5));
  c.Halo(68, 62, 28, RampIndex(Ramp::Glow, 7));
  // Seven rays from behind the chest to the top row, from column 2 to column 134. They must be
  // painted before the chest so that it hides their origin.
  for (int k = -3; k <= 3; ++k) c.Line(68, 60, 68 + k * 22, 0, I('h'));
  c.BlitFoot(things::kChestFull, 68, 92, 3);
  const int coins[][2] = {{24, 86}, {34, 90}, {102, 88}, {112, 84}, {40, 80}, {94, 92}};
  for (const auto& xy : coins) c.BlitOutlined(things::kCoin, xy[0], xy[1], 1, I('N'));
  Sparkles(c, 68, 46, 30, 7, I('w'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas Shrine() {
  Canvas c(kW, kH);
  c.Gradient(0, 60, Ramp::Dusk, 0, 5);
  c.Stars(0, 30, 25, 19, I('w'), I('g'));
  c.Hills(60, 12, 60, 30, RampIndex(Ramp::Grass, 0));
  c.Gradient(58, kH, Ramp::Grass, 1, 3);
  c.Halo(68, 62, 38, RampIndex(Ramp::Water, 5));
  c.Halo(68, 62, 24, RampIndex(Ramp::Water, 7));
  // Stone steps up to the shrine.
  for (int k = 0; k < 4; ++k) c.FillRect(52 - k * 3, 84 + k * 4, 32 + k * 6, 4, RampIndex(Ramp::Stone, 5 - k));
  // Row 84 is where the top step begins. The steps widen by three pixels to each side, from 32 to
  // 50 wide.
  c.BlitFoot(things::kShrine, 68, 84, 3);
  Sparkles(c, 68, 50, 32, 4, I('a'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas GoddessSpring() {
  Canvas c(kW, kH);
  c.Gradient(0, 56, Ramp::Heaven, 2, 7);
  for (int x = 0; x < kW; x += 22) {
    c.Disc(x + 6, 46, 13, RampIndex(Ramp::Grass, 3));
    c.Disc(x + 16, 50, 9, RampIndex(Ramp::Grass, 2));
  }
  // The treetops reach row 59, so the grass trims them along a level line at row 56.
  c.Gradient(56, kH, Ramp::Grass, 4, 7);
  Pool(c, 68, 80, 52, 12, Ramp::Water);
  c.Halo(68, 50, 30, RampIndex(Ramp::Heaven, 7));
  // The feet are at row 80, the centre row of the pool, so she stands on the water and not behind
  // it.
  c.BlitFoot(people::kGoddess, 68, 80, 3);
  Sparkles(c, 68, 44, 40, 2, I('w'));
  Sparkles(c, 68, 66, 40, 12, I('c'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas MajinSpring() {
  Canvas c(kW, kH);
  c.Gradient(0, 56, Ramp::Violet, 0, 6);
  c.Stars(0, 40, 30, 23, I('v'), I('m'));
  c.Bricks(0, 30, kW, 26, 10, 5, RampIndex(Ramp::Stone, 1), RampIndex(Ramp::Stone, 0));
  c.Gradient(56, kH, Ramp::Stone, 0, 3);
  Pool(c, 68, 80, 52, 12, Ramp::Magic);
  c.Halo(68, 48, 30, RampIndex(Ramp::Magic, 5));
  c.Halo(68, 48, 18, RampIndex(Ramp::Magic, 7));
  c.BlitOutlined(people::kMajin, 44, 27, 3, I('k'));
  // Painted after the figure, so the water closes over anything of it in rows 76 to 84 and it
  // seems to rise out of the pool.
  c.Ellipse(68, 80, 20, 4, RampIndex(Ramp::Magic, 6));
  Sparkles(c, 68, 56, 40, 8, I('m'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas RareItem() {
  Canvas c(kW, kH);
  c.Gradient(0, kH, Ramp::Violet, 0, 3);
  // Radial paints only within its radius, so the corners keep the gradient underneath.
  c.Radial(68, 46, 46, Ramp::Magic, 1, 7);
  for (int k = 0; k < 8; ++k) {
    const int ex[] = {0, 40, 68, 96, 136, 136, 0, 0};
    const int ey[] = {0, 0, 0, 0, 0, 46, 46, 90};
    // The two tables are read in step, one ray end per k, each on an edge of the canvas (column
    // 136 is the last).
    c.Line(68, 46, ex[k], ey[k], RampIndex(Ramp::Magic, 7));
  }
  c.FillRect(40, 86, 56, 14, RampIndex(Ramp::Stone, 3));
  c.FillRect(40, 86, 56, 2, RampIndex(Ramp::Stone, 6));
  c.BlitFoot(things::kJewel, 68, 86, 4);
  Sparkles(c, 68, 40, 44, 6, I('w'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas Fuwafuwa() {
  Canvas c(kW, kH);
  c.Gradient(0, kH, Ramp::Dream, 7, 4);
  Cloud(c, 24, 80, 8, I('w'), I('p'));
  Cloud(c, 116, 84, 9, I('w'), I('p'));
  Cloud(c, 110, 18, 5, I('w'), I('p'));
  // The shadow lies at row 92 but the figure's feet at row 80; that gap of twelve rows is what
  // makes it float.
  c.Ellipse(68, 92, 22, 3, RampIndex(Ramp::Dream, 3));
  c.BlitFoot(things::kFuwa, 68, 80, 3);
  Sparkles(c, 68, 50, 44, 14, I('w'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas Enen() {
  Canvas c(kW, kH);
  c.Gradient(0, 58, Ramp::Dusk, 3, 7);
  Sun(c, 30, 50, 8);
  c.Hills(60, 8, 70, 9, RampIndex(Ramp::Grass, 2));
  c.Gradient(60, kH, Ramp::Grass, 3, 6);
  for (int x = 6; x < kW; x += 11) c.Line(x, 96, x + 2, 90, RampIndex(Ramp::Grass, 2));
  c.Ellipse(68, 92, 20, 3, RampIndex(Ramp::Grass, 2));
  c.BlitFoot(things::kEnen, 68, 92, 4);
  Sparkles(c, 68, 40, 40, 21, I('y'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas MysteryShop() {
  Canvas c(kW, kH);
  c.Gradient(0, kH, Ramp::Violet, 0, 4);
  // The folds of the tent.
  for (int x = 0; x < kW; x += 14) c.GradientRect(x, 0, 7, 70, Ramp::Magic, 1, 3);
  c.Radial(68, 44, 30, Ramp::Magic, 2, 6);
  // Painted before the table, which then covers everything from row 66 down. Store hides its
  // shopkeeper behind the counter in the same way.
  c.BlitOutlined(people::kMerchant, 44, 30, 3, I('k'));
  // The table with a crystal ball and a lantern.
  c.FillRect(10, 66, 117, 34, RampIndex(Ramp::Wood, 1));
  c.FillRect(10, 66, 117, 3, RampIndex(Ramp::Wood, 4));
  c.Disc(68, 58, 9, I('c'));
  c.Disc(66, 56, 5, I('a'));
  c.Set(64, 54, I('w'));
  // The stand covers the ball's lowest rows, 65 to 67, so the ball sits in it.
  c.FillRect(60, 65, 17, 3, I('Y'));
  c.FillRect(106, 48, 9, 14, I('N'));
  c.FillRect(107, 50, 7, 10, I('m'));
  c.FillRect(109, 52, 3, 6, I('p'));
  c.FillRect(108, 44, 5, 4, I('N'));
  c.BlitOutlined(things::kPotionBlue, 24, 59, 1, I('k'));
  c.BlitOutlined(things::kJewel, 34, 53, 1, I('k'));
  Sparkles(c, 68, 40, 36, 15, I('m'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas Store() {
  Canvas c(kW, kH);
  c.Bricks(0, 0, kW, kH, 16, 5, RampIndex(Ramp::Wood, 3), RampIndex(Ramp::Wood, 1));
  // Shelves with potions and bags.
  for (int row = 0; row < 2; ++row) {
    const int y = 14 + row * 20;
    c.FillRect(4, y + 6, 129, 3, RampIndex(Ramp::Wood, 0));
    for (int x = 8; x < kW - 8; x += 12) {
      // Leaves the shelves empty behind the shopkeeper: columns 44 to 92 are skipped, and bottles
      // stay at 8, 20, 32, 104, 116 and 128.
      if (x > 40 && x < 96) continue;
      // x / 12 numbers the places 0, 1, 2 and so on; adding the row makes the two kinds alternate
      // along a shelf and also between the shelves.
      c.Blit(((x / 12 + row) & 1) ? things::kPotion : things::kPotionBlue, x, y, 1);
    }
  }
  c.BlitOutlined(people::kShopkeeper, 47, 30, 3, I('k'));
  // The counter.
  c.FillRect(0, 66, kW, 34, RampIndex(Ramp::Wood, 2));
  c.FillRect(0, 66, kW, 3, RampIndex(Ramp::Wood, 6));
  for (int x = 8; x < kW; x += 24) c.FillRect(x, 72, 16, 22, RampIndex(Ramp::Wood, 1));
  c.BlitOutlined(things::kCoin, 30, 58, 1, I('N'));
  c.BlitOutlined(things::kCoin, 36, 60, 1, I('N'));
  c.BlitOutlined(things::kPotion, 96, 58, 1, I('k'));
  // The shop bell.
  c.Disc(120, 8, 5, I('Y'));
  c.FillRect(115, 8, 11, 3, I('Y'));
  c.Disc(120, 12, 1, I('N'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas DreamCastle() {
  Canvas c(kW, kH);
  c.Gradient(0, kH, Ramp::Dream, 3, 7);
  c.Stars(0, 50, 30, 29, I('w'), I('h'));
  Rainbow(c, 68, 78, 50);
  Castle(c, 68, 76, I('p'), I('P'), I('m'));
  c.FillRect(64, 36, 1, 6, I('Y'));
  c.FillRect(65, 36, 4, 3, I('y'));
  // Each cloud is 37 columns wide but they are only 26 apart, so they overlap into one bank.
  // Coming after the castle, they cover its foot.
  for (int x = 10; x < kW; x += 26) Cloud(c, x, 84, 9, I('w'), I('p'));
  Sparkles(c, 68, 40, 50, 31, I('y'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas FleetingFigure() {
  Canvas c(kW, kH);
  c.Gradient(0, 60, Ramp::Dusk, 2, 7);
  c.Hills(62, 10, 80, 20, RampIndex(Ramp::Magic, 2));
  c.Gradient(60, kH, Ramp::Earth, 2, 5);
  // Mist drifts through the figure: it is half there.
  c.BlitOutlined(people::kFleeting, 44, 36, 3, I('c'));
  // One dithered row in every four, over columns 40 to 95. It has to follow the figure to break it
  // up; the rows between leave it readable.
  for (int y = 36; y < 84; y += 4) c.Checker(40, y, 56, 1, RampIndex(Ramp::Dusk, 6), I('a'));
  const int coins[][2] = {{30, 70}, {22, 84}, {104, 76}, {112, 88}, {92, 90}, {40, 90}, {60, 92}, {78, 88}};
  for (const auto& xy : coins) c.BlitOutlined(things::kCoin, xy[0], xy[1], 1, I('N'));
  Sparkles(c, 68, 44, 44, 33, I('y'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas TimeCastle() {
  Canvas c(kW, kH);
  c.Gradient(0, kH, Ramp::Night, 1, 7);
  // Rings of a time swirl.
  for (int r = 60; r > 8; r -= 10) {
    // The loop must run from large to small, since each pair of ellipses paints over the inside of
    // the last one. The Magic ellipse is slightly larger than the Night one, which leaves a thin
    // bright rim. The remainder cycles the steps: r = 60, 50, 40 give Magic 2, 4, 3.
    c.Ellipse(68, 34, r + 2, r / 2 + 1, RampIndex(Ramp::Magic, 2 + (r / 10) % 3));
    c.Ellipse(68, 34, r, r / 2, RampIndex(Ramp::Night, 3 + (r / 10) % 3));
  }
  c.Stars(0, 80, 40, 37, I('w'), I('c'));
  c.Hills(kH, 12, 60, 0, RampIndex(Ramp::Night, 0));
  Castle(c, 68, 98, I('x'), I('X'), I('B'));
  c.BlitOutlined(things::kClock, 54, 20, 2, I('k'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas Companion() {
  Canvas c(kW, kH);
  Field(c, 50);
  c.Ellipse(44, 94, 16, 3, RampIndex(Ramp::Grass, 2));
  c.Ellipse(94, 94, 16, 3, RampIndex(Ramp::Grass, 2));
  c.BlitFoot(people::kHero, 44, 95, 2);
  // Mirrored, unlike the hero, so the two sprites are turned opposite ways.
  c.BlitFoot(people::kCompanion, 94, 95, 2, true);
  c.BlitOutlined(things::kHeart, 62, 22, 2, I('w'));
  Sparkles(c, 68, 30, 20, 41, I('y'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas Training() {
  Canvas c(kW, kH);
  c.Gradient(0, 50, Ramp::DaySky, 3, 7);
  c.FillRect(0, 34, kW, 16, RampIndex(Ramp::Wood, 3));
  // Planks four pixels wide every six columns, in two alternating tones. The darker strip painted
  // first shows through the gaps as the rail behind them.
  for (int x = 0; x < kW; x += 6) c.FillRect(x, 30, 4, 20, RampIndex(Ramp::Wood, 4 + (x / 6) % 2));
  c.Gradient(50, kH, Ramp::Earth, 4, 7);
  c.BlitFoot(people::kHeroSwing, 40, 94, 3);
  c.BlitFoot(things::kTrainingPost, 106, 94, 3);
  c.BlitOutlined(things::kBarbell, 70, 90, 2, I('k'));
  // The hit.
  c.Twinkle(88, 44, 4, I('w'));
  c.Twinkle(92, 38, 2, I('y'));
  c.Twinkle(86, 52, 2, I('y'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas LevelUp() {
  Canvas c(kW, kH);
  c.Gradient(0, kH, Ramp::Glow, 0, 3);
  c.Radial(68, 50, 56, Ramp::Glow, 1, 7);
  // Columns run from 8 to 123, while the rows repeat as 70, 44, 18, so the arrows climb in two
  // flights of three.
  for (int k = 0; k < 6; ++k) c.BlitOutlined(things::kArrowUp, 8 + k * 23, 70 - (k % 3) * 26, 1, I('O'));
  c.BlitFoot(people::kHeroCheer, 68, 96, 3);
  Sparkles(c, 68, 40, 50, 43, I('w'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas Death() {
  Canvas c(kW, kH);
  c.Gradient(0, 66, Ramp::Fire, 0, 6);
  c.Disc(100, 60, 14, I('R'));
  c.Hills(70, 10, 90, 40, RampIndex(Ramp::Stone, 0));
  c.Gradient(68, kH, Ramp::Stone, 1, 0);
  // A bare tree.
  c.FillRect(18, 34, 4, 40, I('k'));
  c.Line(20, 44, 8, 32, I('k'));
  c.Line(20, 40, 32, 28, I('k'));
  c.Line(26, 34, 30, 24, I('k'));
  c.BlitFoot(things::kGrave, 76, 86, 3);
  c.BlitFoot(people::kHeroFallen, 60, 99, 2);
  // The fallen sword, stuck in the ground.
  c.FillRect(108, 70, 2, 20, I('x'));
  // The guard lies across the top of the blade and the grip above it, so the sword points down.
  c.FillRect(104, 70, 10, 2, I('Y'));
  c.FillRect(108, 64, 2, 6, I('N'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas Angel() {
  Canvas c(kW, kH);
  c.Gradient(0, kH, Ramp::Heaven, 0, 6);
  Cloud(c, 20, 12, 6, I('w'), I('i'));
  Cloud(c, 118, 16, 7, I('w'), I('i'));
  // A column of light onto the fallen hero.
  c.GradientRect(48, 0, 40, 96, Ramp::Glow, 5, 7);
  // The strips on both sides mix the light with a Heaven colour in a checker, which softens the
  // column's hard edges.
  c.Checker(44, 0, 4, 96, RampIndex(Ramp::Glow, 6), RampIndex(Ramp::Heaven, 3));
  c.Checker(88, 0, 4, 96, RampIndex(Ramp::Glow, 6), RampIndex(Ramp::Heaven, 3));
  // The light column reaches row 95; painting the grass afterwards lets the light end on the
  // ground at row 88.
  c.Gradient(88, kH, Ramp::Grass, 5, 3);
  c.BlitOutlined(people::kAngel, 32, 6, 3, I('G'));
  c.BlitFoot(people::kHeroFallen, 68, 97, 2);
  Sparkles(c, 68, 70, 30, 47, I('y'));
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas FinalBoss() {
  Canvas c(kW, kH);
  // No gradient is needed underneath: the farthest corner is about 87.5 pixels from the centre (68
  // across, 55 down), so a radius of 92 covers the whole canvas. A smaller radius or another
  // centre could leave corners in the fill colour.
  c.Radial(68, 44, 92, Ramp::Ember, 0, 6);
  // Cracks of lightning through the void.
  c.Line(4, 0, 14, 20, I('m'));
  c.Line(14, 20, 8, 34, I('m'));
  c.Line(130, 4, 122, 26, I('m'));
  c.Line(122, 26, 132, 42, I('m'));
  c.Stars(0, kH, 40, 53, I('r'), I('m'));
  c.BlitOutlined(monsters::kEraser, 19, 14, 3, I('r'));
  return c.Enlarged(2, kOutW, kOutH);
}

// ---- what lies over the pictures -----------------------------------------------------

// A see-through label the form lays over the picture, in the picture's pixels, with the
// luminance of its text colour.
struct LabelOver {
  // Already clipped to the picture and counted from its top-left corner, so w and h are above
  // zero.
  int x, y, w, h;
  double textLuminance;
};

// The see-through labels drawn over the picture control: those of the form itself (not
// of the new-record box, which is black behind them) listed after the picture, so drawn
// over it. Event pictures are the picture control's size, so its pixels are theirs.
std::vector<LabelOver> LabelsOverThePicture() {
  const zabel::ControlRow& cg = zabel::RowOf(zabel::Ctl::cg);
  std::vector<LabelOver> out;
  bool afterPicture = false;
  // The order of the rows carries the meaning here: the flag turns on at the picture's row, and
  // labels listed earlier are passed over.
  for (const zabel::ControlRow& row : zabel::FormControls()) {
    if (row.ctl == zabel::Ctl::cg) afterPicture = true;
    if (!afterPicture || row.kind != zabel::Kind::Label || row.back != zabel::kClear || row.inBox) continue;
    // Cuts the label down to the part that lies on the picture. With the picture at left 10 and
    // 273 wide, a label at left 270 and 40 wide keeps columns 270 to 283, stored as x = 260, w =
    // 13. A label that only touches the edge comes out empty and is dropped.
    const int x0 = std::max(row.left, cg.left), x1 = std::min(row.left + row.width, cg.left + cg.width);
    const int y0 = std::max(row.top, cg.top), y1 = std::min(row.top + row.height, cg.top + cg.height);
    if (x0 >= x1 || y0 >= y1) continue;
    // Toolkit colours keep red in the low byte.
    const Rgb text{static_cast<std::uint8_t>(row.colour & 0xFF), static_cast<std::uint8_t>((row.colour >> 8) & 0xFF),
                   static_cast<std::uint8_t>((row.colour >> 16) & 0xFF)};
    out.push_back({x0 - cg.left, y0 - cg.top, x1 - x0, y1 - y0, Luminance(text)});
  }
  return out;
}

// Keeps the ground under the see-through labels dark enough for their text: every pixel
// there at a contrast of at least 3:1 against the text colour, about 3.5:1 as a rule.
// Above the labels the shade thins out through a dithered fringe.
Canvas ShadedUnderLabels(Canvas picture) {
  for (const LabelOver& l : LabelsOverThePicture()) {
    // Contrast is (text + 0.05) / (ground + 0.05); solved for the ground at 3:1 this is the
    // brightest luminance allowed. White text gives 1.05 / 3 - 0.05 = 0.30, and the target below
    // comes to 0.25. Both formulas presume light text: under a luminance of 0.1 the ceiling would
    // be negative.
    const double ceiling = (l.textLuminance + 0.05) / 3 - 0.05;
    const double target = (l.textLuminance + 0.05) / 3.5 - 0.05;
    // The picture is already doubled here, so fringe cells of 2 keep the dither at the same pixel
    // size as the painting.
    picture.ShadeRect(l.x, l.y, l.w, l.h, target, ceiling, 12, 2);
  }
  return picture;
}

// ---- the icons ----------------------------------------------------------------------

Canvas ButtonIcon(const Sprite& s) {
  // A bitmap written by WriteBmp has no see-through colour, so the background is filled with the
  // button face. Four copies shifted by one pixel form a black outline, and the coloured sprite
  // must come last to cover their middle.
  Canvas c(24, 24, I('f'));
  c.BlitShape(s, -1, 0, 2, I('k'));
  c.BlitShape(s, 1, 0, 2, I('k'));
  c.BlitShape(s, 0, -1, 2, I('k'));
  c.BlitShape(s, 0, 1, 2, I('k'));
  c.Blit(s, 0, 0, 2);
  return c;
}

// The desktop icon at `size` pixels, see-through around the emblem.
Canvas DesktopIcon(int size) {
  // Must be the same value that WritePictures hands to WritePng and WriteSvg as the clear colour.
  constexpr Index clear = 255;
  // Whole pixels per cell, with the remainder split into margins: size 48 gives cells of 3 and no
  // margin, size 22 cells of 1 and a margin of 3. A size under 16 would give a cell of 0.
  const int cell = size / 16;
  const int margin = (size - cell * 16) / 2;
  Canvas c(size, size, clear);
  // The outline is about a third of a cell thick, but at least one pixel so that small icons keep
  // it: a cell of 1 gives 1, a cell of 8 gives 2. The offsets that follow are limited to a circle,
  // which rounds the outline's corners.
  const int line = std::max(1, cell / 3);
  for (int dy = -line; dy <= line; ++dy)
    for (int dx = -line; dx <= line; ++dx)
      if (dx * dx + dy * dy <= line * line) c.BlitShape(icon::kEmblem, margin + dx, margin + dy, cell, I('k'));
  c.Blit(icon::kEmblem, margin, margin, cell);
  return c;
}

}  // namespace

void WritePictures(const fs::path& dataDir) {
  const fs::path cg = dataDir / "cg", icons = dataDir / "icons";
  // Does nothing if the folder exists, and throws if it cannot be made, which ends the run before
  // anything is painted.
  fs::create_directories(cg);
  fs::create_directories(icons);
  // The table holds functions, not canvases, so each picture is painted only when its turn comes
  // in the loop and freed after writing.
  const std::pair<const char*, std::function<Canvas()>> pictures[] = {
      {"title.bmp", Title},
      {"start.bmp", Start},
      {"black.bmp", Black},
      {"teki.bmp", Enemy},
      {"boss.bmp", Boss},
      {"ex.bmp", ExtraEnemy},
      {"hi.bmp", Nightfall},
      {"ene2.bmp", RareEnemy},
      {"ene3.bmp", Witch},
      {"wana.bmp", Trap},
      {"wana2.bmp", FierceTrap},
      {"kara.bmp", EmptyChest},
      {"takara.bmp", FullChest},
      {"hokora.bmp", Shrine},
      {"megami.bmp", GoddessSpring},
      {"majin.bmp", MajinSpring},
      {"rea.bmp", RareItem},
      {"fuwa.bmp", Fuwafuwa},
      {"enen.bmp", Enen},
      {"shop2.bmp", MysteryShop},
      {"store.bmp", Store},
      {"dm.bmp", DreamCastle},
      {"dm2.bmp", FleetingFigure},
      {"toki.bmp", TimeCastle},
      {"nakama.bmp", Companion},
      {"tokkun.bmp", Training},
      {"lvup.bmp", LevelUp},
      {"die.bmp", Death},
      {"angel.bmp", Angel},
      {"boss2.bmp", FinalBoss},
  };
  for (const auto& [name, paint] : pictures) {
    // The title plays only before the first start, while the labels over it are empty;
    // black is as dark as it gets.
    const std::string file = name;
    // `file` is a std::string so that == compares the text; on the bare pointers it would compare
    // addresses. The shading also relies on a picture of the control's size, which the larger
    // title is not.
    if (file == "title.bmp" || file == "black.bmp") paint().WriteBmp(cg / name);
    else ShadedUnderLabels(paint()).WriteBmp(cg / name);
  }

  ButtonIcon(icon::kSword).WriteBmp(icons / "bouken.bmp");
  ButtonIcon(icon::kSparkle).WriteBmp(icons / "magic.bmp");
  ButtonIcon(icon::kDumbbell).WriteBmp(icons / "tokkun.bmp");
  ButtonIcon(icon::kMoneyBag).WriteBmp(icons / "shop.bmp");
  // The sizes of the desktop's icon theme: the 16-cell emblem at a whole number of
  // pixels a cell (one at 16, 22 and 24, centred in the larger two), and a scalable
  // copy of the 48-pixel one.
  for (int size : kDesktopIconSizes)
    DesktopIcon(size).WritePng(icons / ("zabel2-" + std::to_string(size) + ".png"), 255);
  // At 48 a cell is 3 pixels, the outline 1 and the margin 0, so the scalable copy has an outline
  // of exactly a third of a cell.
  DesktopIcon(48).WriteSvg(icons / "zabel2.svg", 255);
}

}  // namespace contentgen
