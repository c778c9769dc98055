// The picture toolkit of the content generator: one fixed 256-colour palette, an
// indexed canvas with a few drawing primitives, sprites written as character grids,
// and writers for 8-bit BMP and indexed PNG.
//
// Every picture is painted on a low-resolution canvas and doubled on writing, so the
// whole game shares one chunky pixel size.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace contentgen::pic {

using Index = std::uint8_t;

// The sprite colours. Each has one letter; sprites are grids of these letters, and
// '.' (or ' ') is a see-through cell.
//   k black      w white      g light grey  G grey        d dark grey   f button face
//   r red        R dark red   p pink        P rose        o orange      O deep orange
//   y yellow     Y gold       h pale yellow n brown       N dark brown  s skin
//   S shaded skin l light green e green    E dark green  c cyan        a pale aqua
//   b blue       B dark blue  u navy        v violet      V dark violet m magenta
//   t tan        T dark tan   i ice white   x steel       X dark steel  z deep red-brown
Index Ink(char letter);

// Ramps: 8 steps each, from dark (step 0) to light (step 7), laid after the letters.
enum class Ramp {
  DaySky, Dusk, Night, Grass, Stone, Earth, Magic, Water, Fire, Glow, Heaven, Dream,
  Wood, Ember, Violet,
};
constexpr int kRampSteps = 8;
Index RampIndex(Ramp ramp, int step);

struct Rgb {
  std::uint8_t r, g, b;
};
// The whole palette, 256 entries (unused entries are black).
const std::vector<Rgb>& Palette();

// The relative luminance of a colour (sRGB, 0 black to 1 white), as contrast is judged.
double Luminance(Rgb colour);
// The colour a palette colour takes in shade: the palette colour nearest to it darkened
// to about `target` luminance, among those no brighter than `ceiling`. A colour already
// that dark stays as it is.
Index Shaded(Index colour, double target, double ceiling);

// A sprite: rows of letters, all the same length.
using Sprite = std::vector<std::string>;

class Canvas {
 public:
  Canvas(int width, int height, Index fill = 0);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Index At(int x, int y) const;
  void Set(int x, int y, Index colour);  // ignores points outside

  void FillRect(int x, int y, int w, int h, Index colour);
  // Vertical gradient over rows [y0, y1) through a ramp from step s0 to step s1,
  // ordered-dithered between neighbouring steps.
  void Gradient(int y0, int y1, Ramp ramp, int s0, int s1);
  // The same over a rectangle only.
  void GradientRect(int x, int y, int w, int h, Ramp ramp, int s0, int s1);
  // A round glow: from step s1 at the centre out to step s0 at radius r, dithered.
  // Only pixels within the radius are painted.
  void Radial(int cx, int cy, int r, Ramp ramp, int s0, int s1);
  // A dithered halo of one colour: dense at the centre, fading out to nothing at
  // radius r, so it lies over any background.
  void Halo(int cx, int cy, int r, Index colour);
  // A wall of bricks in rows of height bh, each brick bw wide, half-offset per row.
  void Bricks(int x, int y, int w, int h, int bw, int bh, Index brick, Index mortar);
  // Fills a rectangle with a 50% checker of two colours.
  void Checker(int x, int y, int w, int h, Index a, Index b);
  void Disc(int cx, int cy, int r, Index colour);
  void Ellipse(int cx, int cy, int rx, int ry, Index colour);
  // Every pixel of a disc at half density (the checker cells of the canvas).
  void DitherDisc(int cx, int cy, int r, Index colour);
  void Line(int x0, int y0, int x1, int y1, Index colour);
  // A ridge of hills: for each column the top is base - height(x).
  void Hills(int base, int amplitude, int period, int phase, Index colour);
  // A small four-pointed twinkle.
  void Twinkle(int x, int y, int size, Index colour);
  // Scattered single-pixel stars from a fixed seed.
  void Stars(int y0, int y1, int count, unsigned seed, Index a, Index b);

  // Draws a sprite with its top-left at (x, y), each cell scale × scale pixels.
  void Blit(const Sprite& sprite, int x, int y, int scale, bool mirror = false);
  // Draws a sprite's shape in one colour (for outlines and shadows).
  void BlitShape(const Sprite& sprite, int x, int y, int scale, Index colour, bool mirror = false);
  // Draws a sprite with a one-pixel outline of the given colour around its shape.
  void BlitOutlined(const Sprite& sprite, int x, int y, int scale, Index outline, bool mirror = false);
  // Draws an outlined sprite centred on column cx with its bottom on row bottom.
  void BlitFoot(const Sprite& sprite, int cx, int bottom, int scale, bool mirror = false);
  // Swaps one colour for another inside a rectangle.
  void Recolour(int x, int y, int w, int h, Index from, Index to);
  // Puts a rectangle in shade (every pixel Shaded to `target`, none brighter than
  // `ceiling`), with a dithered fringe of `fringe` pixels above and below it where the
  // shade thins out, in cells of `cell` pixels.
  void ShadeRect(int x, int y, int w, int h, double target, double ceiling, int fringe, int cell);

  // The canvas enlarged by an integer factor and cut to width × height.
  Canvas Enlarged(int factor, int width, int height) const;

  // Writes an 8-bit indexed Windows bitmap (bottom-up, rows padded to 4 bytes).
  void WriteBmp(const std::filesystem::path& file) const;
  // Writes an indexed PNG; pixels of the colour `clear` are fully transparent.
  void WritePng(const std::filesystem::path& file, Index clear) const;
  // Writes the pixels as an SVG picture of squares (each row's runs of one colour
  // merged), drawn with crisp edges, so the pixel art scales to any size; pixels of
  // the colour `clear` are left out.
  void WriteSvg(const std::filesystem::path& file, Index clear) const;

 private:
  int width_, height_;
  std::vector<Index> px_;
};

int SpriteWidth(const Sprite& sprite);
int SpriteHeight(const Sprite& sprite);

}  // namespace contentgen::pic
