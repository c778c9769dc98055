// The game's pictures (cg/) and icons (icons/). Each scene is painted on a canvas of
// half the final size and doubled on writing, so every picture has the same chunky
// pixels. The sprites are character grids in pictures/*.h.
#include <filesystem>
#include <functional>
#include <string>

#include "Content.h"
#include "PicCanvas.h"
#include "pictures/Glyphs.h"
#include "pictures/Icons.h"
#include "pictures/People.h"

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
  c.Disc(x, y, r + 2, RampIndex(Ramp::Glow, 6));
  c.Disc(x, y, r, I('h'));
}

void Moon(Canvas& c, int x, int y, int r) {
  c.Disc(x, y, r, I('h'));
  c.Disc(x + r / 2, y - r / 3, r - 1, RampIndex(Ramp::Night, 3));
}

void Cloud(Canvas& c, int x, int y, int size, Index colour, Index shade) {
  c.Ellipse(x, y + 1, size * 2, size - 1, shade);
  c.Ellipse(x, y, size * 2, size - 1, colour);
  c.Disc(x - size, y - 1, size, colour);
  c.Disc(x + size / 2, y - size / 2, size + 1, colour);
}

// A small house: wall, roof and door.
void House(Canvas& c, int x, int ground, int w, Index wall, Index roof) {
  const int h = w * 2 / 3;
  c.FillRect(x, ground - h, w, h, wall);
  for (int j = 0; j <= w / 2; ++j) c.FillRect(x - 1 + j, ground - h - w / 2 + j - 1 + 0, w + 2 - 2 * j, 1, roof);
  for (int j = 0; j <= w / 2; ++j) c.FillRect(x - 1 + (w / 2 - j), ground - h - j, 2 * j + 2, 1, roof);
  c.FillRect(x + w / 2 - 1, ground - h / 2, 3, h / 2, I('N'));
  c.FillRect(x + 2, ground - h + 2, 2, 2, I('h'));
}

// A tower with battlements.
void Tower(Canvas& c, int x, int ground, int w, int h, Index wall, Index dark) {
  c.FillRect(x, ground - h, w, h, wall);
  for (int i = 0; i < w; i += 2) c.FillRect(x + i, ground - h - 2, 1, 2, wall);
  c.FillRect(x + w - 1, ground - h, 1, h, dark);
  c.FillRect(x + w / 2 - 1, ground - h + 4, 2, 3, dark);
}

// A castle: keep, two towers, a gate; rooftops in `roof`.
void Castle(Canvas& c, int cx, int ground, Index wall, Index dark, Index roof) {
  Tower(c, cx - 22, ground, 10, 30, wall, dark);
  Tower(c, cx + 12, ground, 10, 30, wall, dark);
  c.FillRect(cx - 12, ground - 22, 24, 22, wall);
  for (int i = 0; i < 24; i += 3) c.FillRect(cx - 12 + i, ground - 24, 2, 2, wall);
  Tower(c, cx - 6, ground - 22, 12, 16, wall, dark);
  for (int j = 0; j < 8; ++j) {
    c.FillRect(cx - 23 + j / 2, ground - 33 - j, 12 - j, 1, roof);
    c.FillRect(cx + 11 + j / 2, ground - 33 - j, 12 - j, 1, roof);
    c.FillRect(cx - 7 + j / 2 + 0, ground - 41 - j, 14 - j, 1, roof);
  }
  c.Ellipse(cx, ground - 6, 5, 6, dark);
  c.FillRect(cx - 5, ground - 6, 11, 6, dark);
  c.Set(cx, ground - 49, roof);
}

// ---- the title ----------------------------------------------------------------------

// Draws one title letter: a dark outline, then the ink in two bands.
void Letter(Canvas& c, const Sprite& g, int x, int y, int scale, Index top, Index bottom, Index edge) {
  Sprite shape = g;
  for (std::size_t r = 0; r < shape.size(); ++r)
    for (char& ch : shape[r]) ch = ch == '#' ? 'k' : '.';
  for (int dy = -1; dy <= 2; ++dy)
    for (int dx = -1; dx <= 2; ++dx) c.BlitShape(shape, x + dx, y + dy, scale, edge);
  for (int r = 0; r < static_cast<int>(g.size()); ++r)
    for (int i = 0; i < static_cast<int>(g[r].size()); ++i)
      if (g[r][i] == '#')
        c.FillRect(x + i * scale, y + r * scale, scale, scale, r * 2 < static_cast<int>(g.size()) ? top : bottom);
  // A glint along the top edge of each stroke.
  for (int r = 0; r < static_cast<int>(g.size()); ++r)
    for (int i = 0; i < static_cast<int>(g[r].size()); ++i)
      if (g[r][i] == '#' && (r == 0 || g[r - 1][i] != '#')) c.FillRect(x + i * scale, y + r * scale, scale, 1, I('w'));
}

Canvas Title() {
  constexpr int w = 159, h = 127;
  Canvas c(w, h);
  c.Gradient(0, 70, Ramp::Night, 0, 5);
  c.Gradient(70, 96, Ramp::Dusk, 2, 7);
  c.Stars(0, 60, 70, 7, I('w'), I('g'));
  Moon(c, 130, 16, 8);
  c.Hills(100, 14, 70, 10, RampIndex(Ramp::Magic, 1));
  c.Hills(108, 9, 46, 30, RampIndex(Ramp::Violet, 2));
  Castle(c, 122, 100, RampIndex(Ramp::Violet, 1), RampIndex(Ramp::Violet, 0), RampIndex(Ramp::Violet, 1));
  c.Gradient(108, h, Ramp::Violet, 2, 0);
  // The cliff the hero stands on.
  c.Hills(118, 14, 120, 60, RampIndex(Ramp::Stone, 0));
  c.BlitFoot(people::kHero, 30, 121, 2);

  const Index top = I('y'), bottom = I('o'), edge = I('R');
  const Sprite* line1[] = {&glyph::kZa, &glyph::kBe, &glyph::kRu, &glyph::kZa, &glyph::kBe, &glyph::kRu};
  for (int n = 0; n < 6; ++n) Letter(c, *line1[n], 6 + n * 25, 8, 2, top, bottom, edge);
  const Sprite* line2[] = {&glyph::kMi, &glyph::kRu, &glyph::kTo, &glyph::kTwo};
  for (int n = 0; n < 4; ++n) Letter(c, *line2[n], 8 + n * 37, 38, 3, top, bottom, edge);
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
    const int half = 2 + (y - 60) * 26 / 40;
    const int cx = 100 - (y - 60) * 40 / 40;
    c.FillRect(cx - half, y, 2 * half, 1, RampIndex(Ramp::Earth, 4 + (y - 60) * 3 / 40));
  }
  c.BlitFoot(people::kHeroBack, 66, 96, 2);
  return c.Enlarged(2, kOutW, kOutH);
}

Canvas Black() { return Canvas(kOutW, kOutH, I('k')); }

// ---- the icons ----------------------------------------------------------------------

Canvas ButtonIcon(const Sprite& s) {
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
  constexpr Index clear = 255;
  const int cell = size / 16;
  const int margin = (size - cell * 16) / 2;
  Canvas c(size, size, clear);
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
  fs::create_directories(cg);
  fs::create_directories(icons);
  const std::pair<const char*, std::function<Canvas()>> pictures[] = {
      {"title.bmp", Title},
      {"start.bmp", Start},
      {"black.bmp", Black},
  };
  for (const auto& [name, paint] : pictures) paint().WriteBmp(cg / name);

  ButtonIcon(icon::kSword).WriteBmp(icons / "bouken.bmp");
  ButtonIcon(icon::kSparkle).WriteBmp(icons / "magic.bmp");
  ButtonIcon(icon::kDumbbell).WriteBmp(icons / "tokkun.bmp");
  ButtonIcon(icon::kMoneyBag).WriteBmp(icons / "shop.bmp");
  DesktopIcon(48).WritePng(icons / "zabel2-48.png", 255);
  DesktopIcon(256).WritePng(icons / "zabel2-256.png", 255);
}

}  // namespace contentgen
