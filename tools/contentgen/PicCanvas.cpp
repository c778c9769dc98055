/*
 * Draws indexed-colour pictures in memory and writes them as BMP, PNG or SVG. A canvas holds one
 * palette index per pixel. The drawing methods change pixels through Set, which ignores points
 * outside, so shapes may hang over the edges; the writers read them back through At. Sprites name
 * colours by letter through Ink, while gradients go through RampIndex and mix neighbouring steps
 * with the Bayer matrix. Both rely on the layout of Palette, which is built once on first use and
 * shared by all canvases. The arithmetic for shapes and stars is integer-only, so equal calls give
 * equal pixels.
 */
#include "PicCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace contentgen::pic {
namespace {

// A letter's position in kLetters is its palette index, so moving an entry changes what index it
// stands for. Black has to stay first: At returns 0 outside the canvas, BlitFoot outlines with 0,
// and Shaded starts its search from it.
struct Letter {
  char letter;
  Rgb rgb;
};

// Index 0 is black; the letters follow in this order.
constexpr Letter kLetters[] = {
    {'k', {0x00, 0x00, 0x00}}, {'w', {0xFF, 0xFF, 0xFF}}, {'g', {0xC0, 0xC0, 0xC8}},
    {'G', {0x80, 0x80, 0x8C}}, {'d', {0x40, 0x40, 0x4C}}, {'f', {0xF0, 0xF0, 0xF0}},
    {'r', {0xE8, 0x30, 0x28}}, {'R', {0x90, 0x10, 0x18}}, {'p', {0xF8, 0xB0, 0xC0}},
    {'P', {0xD8, 0x60, 0x90}}, {'o', {0xF8, 0x98, 0x30}}, {'O', {0xC8, 0x58, 0x10}},
    {'y', {0xF8, 0xE8, 0x48}}, {'Y', {0xC8, 0x98, 0x10}}, {'h', {0xFF, 0xF8, 0xC0}},
    {'n', {0x98, 0x60, 0x30}}, {'N', {0x58, 0x34, 0x18}}, {'s', {0xF8, 0xD0, 0xA0}},
    {'S', {0xD0, 0x98, 0x68}}, {'l', {0x90, 0xE8, 0x60}}, {'e', {0x38, 0xA8, 0x38}},
    {'E', {0x18, 0x60, 0x20}}, {'c', {0x60, 0xD8, 0xF8}}, {'a', {0xC8, 0xF4, 0xFF}},
    {'b', {0x30, 0x68, 0xE0}}, {'B', {0x18, 0x30, 0x90}}, {'u', {0x10, 0x14, 0x48}},
    {'v', {0xB0, 0x68, 0xF0}}, {'V', {0x58, 0x28, 0x90}}, {'m', {0xF0, 0x48, 0xD0}},
    {'t', {0xE0, 0xB8, 0x78}}, {'T', {0xA8, 0x80, 0x48}}, {'i', {0xE8, 0xF0, 0xFF}},
    {'x', {0xA0, 0xB0, 0xC8}}, {'X', {0x50, 0x60, 0x78}}, {'z', {0x60, 0x18, 0x10}},
};
// The 36 letters take entries 0 to 35, which leaves 28 entries (36 to 63) below kRampBase for
// their shades. A new letter takes one of those and, if it is bright enough, needs another entry
// for its shade.
constexpr int kLetterCount = sizeof(kLetters) / sizeof(kLetters[0]);
constexpr int kRampBase = 64;

// The colours of the first and last step of a ramp; Palette fills in the steps between with Mix.
struct RampEnds {
  Rgb dark, light;
};
// In the order of enum Ramp.
constexpr RampEnds kRamps[] = {
    {{0x20, 0x48, 0xC8}, {0xB8, 0xE8, 0xFF}},  // DaySky
    {{0x28, 0x18, 0x58}, {0xF8, 0x98, 0x48}},  // Dusk
    {{0x00, 0x00, 0x10}, {0x28, 0x38, 0x80}},  // Night
    {{0x18, 0x50, 0x18}, {0x88, 0xD0, 0x48}},  // Grass
    {{0x18, 0x14, 0x1C}, {0x80, 0x78, 0x80}},  // Stone
    {{0x40, 0x24, 0x10}, {0xC8, 0x98, 0x58}},  // Earth
    {{0x10, 0x00, 0x20}, {0x90, 0x48, 0xD0}},  // Magic
    {{0x08, 0x20, 0x60}, {0x68, 0xD0, 0xF8}},  // Water
    {{0x20, 0x00, 0x00}, {0xD8, 0x28, 0x10}},  // Fire
    {{0x70, 0x48, 0x00}, {0xFF, 0xF8, 0x98}},  // Glow
    {{0x78, 0x88, 0xE8}, {0xFF, 0xFF, 0xFF}},  // Heaven
    {{0x48, 0x18, 0x50}, {0xF8, 0xC0, 0xE8}},  // Dream
    {{0x28, 0x14, 0x08}, {0xB0, 0x70, 0x38}},  // Wood
    {{0x18, 0x00, 0x08}, {0xF0, 0x60, 0x18}},  // Ember
    {{0x08, 0x00, 0x18}, {0x60, 0x20, 0x70}},  // Violet
};
constexpr int kRampCount = sizeof(kRamps) / sizeof(kRamps[0]);
// If the letters grew past kRampBase, the ramps would overwrite the last of them.
static_assert(kRampBase >= kLetterCount);
static_assert(kRampBase + kRampCount * kRampSteps <= 256);

// Holds each threshold from 0 to 15 once, so "density > threshold" picks exactly density pixels
// out of every 4 by 4 block: none at 0, half at 8, all at 16.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Blends linearly from a at step 0 to b at the last step. Adding half the divisor rounds to the
// nearest value instead of down. With 8 steps, 32 and 184 at step 3 give (32 * 4 + 184 * 3 + 3) /
// 7 = 97.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, int step) {
  return static_cast<std::uint8_t>((a * (kRampSteps - 1 - step) + b * step + (kRampSteps - 1) / 2) /
                                   (kRampSteps - 1));
}

// Low byte first, the order that BMP fields and the lengths of stored deflate blocks use.
void Put16(std::string& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// High byte first, the order of PNG's numbers and of the checksum that ends a zlib stream.
void PutBe32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Replaces an existing file but creates no folder. A failed open also leaves the stream in a
// failed state, so the one test after the write catches it too.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// The CRC-32 that PNG prescribes, over data from the offset to the end. The offset lets PngChunk
// checksum a chunk that already stands in the output, without copying it.
std::uint32_t Crc32(const std::string& data, std::size_t from) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < data.size(); ++i)
    c = table[(c ^ static_cast<std::uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The length counts the body alone, while the checksum covers type and body; that is why start is
// taken after the length has been written. The type must have four characters.
void PngChunk(std::string& out, const char* type, const std::string& body) {
  PutBe32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t start = out.size();
  out.append(type, 4);
  out += body;
  PutBe32(out, Crc32(out, start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string ZlibStored(const std::string& raw) {
  // The two header bytes, read as one big-endian number, must be divisible by 31, so they can only
  // be changed together: 0x7801 is 30721, or 31 * 991.
  std::string z;
  z.push_back(0x78);
  z.push_back(0x01);
  std::size_t pos = 0;
  do {
    // A stored block's length field has 16 bits, so longer data is split: 70000 bytes become
    // blocks of 65535 and 4465. The loop tests at its end so that empty input still gets the final
    // block a deflate stream needs.
    const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + len == raw.size();
    z.push_back(last ? 1 : 0);
    Put16(z, static_cast<unsigned>(len));
    // The length is repeated with its bits inverted, which decoders check before they copy the
    // block.
    Put16(z, static_cast<unsigned>(~len & 0xFFFF));
    z.append(raw, pos, len);
    pos += len;
  } while (pos < raw.size());
  // Adler-32 of the uncompressed bytes: a is the running sum, b the sum of all values of a. The
  // remainder is taken at each byte, so neither can overflow.
  std::uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) {
    a = (a + ch) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(z, (b << 16) | a);
  return z;
}

}  // namespace

// An unknown letter throws, so a typing error in a sprite stops the drawing. The clear characters
// '.' and space are no colours; Blit skips them before it asks here.
Index Ink(char letter) {
  for (int i = 0; i < kLetterCount; ++i)
    if (kLetters[i].letter == letter) return static_cast<Index>(i);
  throw std::runtime_error(std::string("unknown sprite colour '") + letter + "'");
}

// Steps outside the ramp are clamped to its ends. Without that, a gradient asked to go past the
// last step would continue in the colours of the next ramp.
Index RampIndex(Ramp ramp, int step) {
  step = std::clamp(step, 0, kRampSteps - 1);
  return static_cast<Index>(kRampBase + static_cast<int>(ramp) * kRampSteps + step);
}

// Relative luminance from 0 (black) to 1 (white). The sRGB values are made linear first, because
// the weights hold for amounts of light and not for the stored bytes.
double Luminance(Rgb colour) {
  auto linear = [](std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

// The shades: colours of the palette darkened to one luminance with their hue kept,
// for what lies in shade. Every ramp gets four, of its steps 1, 3, 5 and 7 (after the
// ramps), and each brighter letter one (in the free entries after the letters, then
// after the ramps' shades). Entry 255 stays free.
constexpr double kShadeLuminance = 0.045;
constexpr int kLetterShadeBase = kLetterCount;
constexpr int kRampShadeBase = kRampBase + kRampCount * kRampSteps;
constexpr int kRampShadeSteps[] = {1, 3, 5, 7};
// Four shades for each ramp must end at or before entry 255. With 8 steps the ramps end at 183 and
// their shades at 243, which leaves 244 to 254 for letter shades that do not fit in the gap.
static_assert(kRampShadeBase + kRampCount * 4 <= 255);

// A colour scaled down to a luminance (or kept, if it is darker already).
Rgb DarkenedTo(Rgb c, double luminance) {
  // Halves the interval of scale factors 30 times. lo starts at 0, which is black, and moves up
  // only to factors whose colour is not above the limit, so the result never exceeds it. Scaling
  // all three parts by one factor keeps the hue, apart from rounding down to whole bytes.
  if (Luminance(c) <= luminance) return c;
  double lo = 0, hi = 1;
  auto scaled = [&](double k) {
    return Rgb{static_cast<std::uint8_t>(c.r * k), static_cast<std::uint8_t>(c.g * k), static_cast<std::uint8_t>(c.b * k)};
  };
  for (int i = 0; i < 30; ++i) {
    const double k = (lo + hi) / 2;
    (Luminance(scaled(k)) > luminance ? hi : lo) = k;
  }
  return scaled(lo);
}

// The order of filling matters: the shades are computed from letters and ramps that must already
// be in place. Entries that nothing fills stay black. The finished list never changes, so indices
// stored in a canvas keep their colours.
const std::vector<Rgb>& Palette() {
  static const std::vector<Rgb> palette = [] {
    std::vector<Rgb> p(256, Rgb{0, 0, 0});
    for (int i = 0; i < kLetterCount; ++i) p[i] = kLetters[i].rgb;
    for (int r = 0; r < kRampCount; ++r)
      for (int s = 0; s < kRampSteps; ++s) {
        const RampEnds& e = kRamps[r];
        p[kRampBase + r * kRampSteps + s] = {Mix(e.dark.r, e.light.r, s), Mix(e.dark.g, e.light.g, s),
                                             Mix(e.dark.b, e.light.b, s)};
      }
    for (int r = 0; r < kRampCount; ++r)
      for (int k = 0; k < 4; ++k)
        p[kRampShadeBase + r * 4 + k] = DarkenedTo(p[kRampBase + r * kRampSteps + kRampShadeSteps[k]], kShadeLuminance);
    // The letters' shades fill the gap before the ramps, then go on after the ramps' shades.
    int next = kLetterShadeBase;
    for (int i = 0; i < kLetterCount; ++i) {
      if (Luminance(p[i]) <= kShadeLuminance) continue;
      // The gap ends where the ramps begin, so the next shade jumps over the ramps and their
      // shades. This happens at most once, as next is beyond kRampBase from then on.
      if (next == kRampBase) next = kRampShadeBase + kRampCount * 4;
      // How many letters need a shade depends on their colours, so this can be checked only while
      // the palette is built and not by the static_asserts above.
      if (next >= 255) throw std::logic_error("no room in the palette for the shades");
      p[next++] = DarkenedTo(p[i], kShadeLuminance);
    }
    return p;
  }();
  return palette;
}

// Finds an existing palette entry to stand for the colour in shade, since a canvas can hold no
// colours outside the palette. A colour at or below target comes back unchanged. The result may be
// a little brighter than target, but not brighter than ceiling. On equal distances the lowest
// index wins.
Index Shaded(Index colour, double target, double ceiling) {
  const std::vector<Rgb>& p = Palette();
  if (Luminance(p[colour]) <= target) return colour;
  const Rgb want = DarkenedTo(p[colour], target);
  // The nearest entry by a weighted distance (the eye tells green best, blue least),
  // among those no brighter than the ceiling; entry 255 is kept free.
  Index best = 0;
  int bestDistance = -1;
  for (int i = 0; i < 255; ++i) {
    if (Luminance(p[i]) > ceiling) continue;
    const int dr = p[i].r - want.r, dg = p[i].g - want.g, db = p[i].b - want.b;
    const int distance = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<Index>(i);
    }
  }
  return best;
}

// The first row decides the width; Blit throws if another row differs from it.
int SpriteWidth(const Sprite& sprite) { return sprite.empty() ? 0 : static_cast<int>(sprite[0].size()); }
int SpriteHeight(const Sprite& sprite) { return static_cast<int>(sprite.size()); }

Canvas::Canvas(int width, int height, Index fill)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width) * height, fill) {}

// Outside the canvas this gives 0, which a caller cannot tell from a black pixel. Enlarged relies
// on it to fill the area beyond the picture.
Index Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return px_[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::Set(int x, int y, Index colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  px_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

void Canvas::FillRect(int x, int y, int w, int h, Index colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, colour);
}

// The rows run from y0 up to but not including y1, over the full width.
void Canvas::Gradient(int y0, int y1, Ramp ramp, int s0, int s1) { GradientRect(0, y0, width_, y1 - y0, ramp, s0, s1); }

void Canvas::GradientRect(int x, int y, int w, int h, Ramp ramp, int s0, int s1) {
  if (h <= 0) return;
  for (int j = 0; j < h; ++j) {
    // Position along the ramp in sixteenths of a step.
    const int span = (s1 - s0) * 16;
    const int pos = h == 1 ? 0 : span * j / (h - 1);
    // Rounds down for falling ramps too, where plain division would round towards zero. A pos of
    // -8 gives whole -1 and frac 8; frac must stay within 0 to 15 to be compared with the
    // thresholds.
    const int whole = pos >= 0 ? pos / 16 : -((-pos + 15) / 16);
    const int frac = pos - whole * 16;
    for (int i = 0; i < w; ++i) {
      const int px = x + i, py = y + j;
      int step = s0 + whole;
      // The pattern follows canvas coordinates and not those of the rectangle, so areas drawn side
      // by side join without a break in the dither.
      if (frac > kBayer[py & 3][px & 3]) step += 1;
      Set(px, py, RampIndex(ramp, step));
    }
  }
}

// The centre gets s1 and the rim s0, the reverse of what the order of the arguments may suggest.
// Pixels outside the circle stay as they are.
void Canvas::Radial(int cx, int cy, int r, Ramp ramp, int s0, int s1) {
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i) {
      const int d2 = i * i + j * j;
      if (d2 > r * r) continue;
      // Integer square root of d2, in sixteenths.
      int d = 0;
      while ((d + 1) * (d + 1) <= d2 * 256) ++d;
      // r is the divisor and must be positive. With r 10, s0 0 and s1 7, a pixel 5 from the centre
      // has d 80 and pos 7 * 80 / 10 = 56, which is step 3 and a half.
      const int pos = (s1 - s0) * (r * 16 - d) / r;  // sixteenths of a step from s0
      const int whole = pos >= 0 ? pos / 16 : -((-pos + 15) / 16);
      const int frac = pos - whole * 16;
      const int px = cx + i, py = cy + j;
      int step = s0 + whole;
      if (frac > kBayer[py & 3][px & 3]) step += 1;
      Set(px, py, RampIndex(ramp, step));
    }
}

void Canvas::Halo(int cx, int cy, int r, Index colour) {
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i) {
      const int d2 = i * i + j * j;
      if (d2 > r * r) continue;
      int d = 0;
      while ((d + 1) * (d + 1) <= d2 * 256) ++d;
      // Full at the centre and zero at the rim. With r 8, a pixel at distance 4 has d 64 and
      // density 8, so about half the pixels there are set; the others keep the background.
      const int density = 16 * (r * 16 - d) / (r * 16);  // 0..16
      const int px = cx + i, py = cy + j;
      if (density > kBayer[py & 3][px & 3]) Set(px, py, colour);
    }
}

// The joints are painted over a plain brick area: a line on top of each course and upright ones
// every bw pixels, moved by half a brick in odd courses. bw and bh are loop steps and must be
// positive.
void Canvas::Bricks(int x, int y, int w, int h, int bw, int bh, Index brick, Index mortar) {
  FillRect(x, y, w, h, brick);
  for (int row = 0; row * bh < h; ++row) {
    FillRect(x, y + row * bh, w, 1, mortar);
    const int shift = (row & 1) ? bw / 2 : 0;
    // The last course may be cut off: with h 20 and bh 8, its joints are 4 pixels tall and do not
    // run out of the area.
    for (int i = shift; i < w; i += bw) FillRect(x + i, y + row * bh, 1, std::min(bh, h - row * bh), mortar);
  }
}

// The colour depends on the canvas position, so neighbouring checkers fit together.
void Canvas::Checker(int x, int y, int w, int h, Index a, Index b) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, ((i + j) & 1) ? b : a);
}

void Canvas::Disc(int cx, int cy, int r, Index colour) { Ellipse(cx, cy, r, r, colour); }

// Compares without dividing, by multiplying the ellipse equation with both squared radii. The
// extra rx * ry widens the outline slightly: for a disc of radius r it admits i * i + j * j up to
// r * r + 1, so the single pixels at the four tips become three wide.
void Canvas::Ellipse(int cx, int cy, int rx, int ry, Index colour) {
  if (rx <= 0 || ry <= 0) return;
  for (int j = -ry; j <= ry; ++j)
    for (int i = -rx; i <= rx; ++i)
      if (i * i * ry * ry + j * j * rx * rx <= rx * rx * ry * ry + (rx * ry)) Set(cx + i, cy + j, colour);
}

// Sets every other pixel in a checkerboard tied to the canvas. Its edge allows r * r + r, so from
// radius 4 on it reaches a little further than Disc.
void Canvas::DitherDisc(int cx, int cy, int r, Index colour) {
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i)
      if (i * i + j * j <= r * r + r && ((cx + i + cy + j) & 1) == 0) Set(cx + i, cy + j, colour);
}

// Bresenham's line, with both end points drawn. dy is kept negative so that one error term serves
// both axes.
void Canvas::Line(int x0, int y0, int x1, int y1, Index colour) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    // Saved before err changes, since both tests must judge the same error; when both hold, the
    // step is diagonal. From (0,0) to (3,1) the points are (0,0), (1,0), (2,1) and (3,1).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Each column is filled from the ridge down to the bottom of the canvas, so distant hills must be
// drawn before nearer ones. The period must be at least 2, because half of it is a divisor.
void Canvas::Hills(int base, int amplitude, int period, int phase, Index colour) {
  for (int x = 0; x < width_; ++x) {
    // A triangle wave softened into a rounded ridge, integer-only.
    const int t = ((x + phase) % period + period) % period;
    const int half = period / 2;
    const int tri = t < half ? t : period - t;  // 0..half
    // A parabola instead of a straight slope. With amplitude 20 and half 40, tri 20 gives 20 * (20
    // * 60) / 1600 = 15, where a straight slope would give 10.
    const int h = amplitude * (tri * (2 * half - tri)) / (half * half);
    for (int y = base - h; y < height_; ++y) Set(x, y, colour);
  }
}

void Canvas::Twinkle(int x, int y, int size, Index colour) {
  Set(x, y, colour);
  for (int d = 1; d <= size; ++d) {
    Set(x + d, y, colour);
    Set(x - d, y, colour);
    Set(x, y + d, colour);
    Set(x, y - d, colour);
  }
}

// The seed alone fixes the positions, through a generator that relies on unsigned wrap-around. The
// low 8 bits are dropped because they repeat after short periods. Stars may fall on one another,
// so count is an upper limit.
void Canvas::Stars(int y0, int y1, int count, unsigned seed, Index a, Index b) {
  unsigned s = seed * 2654435761u + 12345u;
  for (int n = 0; n < count; ++n) {
    s = s * 1103515245u + 12345u;
    const int x = static_cast<int>((s >> 8) % static_cast<unsigned>(width_));
    s = s * 1103515245u + 12345u;
    // An empty or reversed range puts all stars on row y0 instead of dividing by zero.
    const int y = y0 + static_cast<int>((s >> 8) % static_cast<unsigned>(std::max(1, y1 - y0)));
    Set(x, y, (n % 3 == 0) ? a : b);
  }
}

// Each letter becomes a square of scale by scale pixels, and mirror reads the columns from the
// right. Rows are checked as they are reached, so a bad one throws after those above it are drawn.
void Canvas::Blit(const Sprite& sprite, int x, int y, int scale, bool mirror) {
  const int w = SpriteWidth(sprite);
  for (int j = 0; j < SpriteHeight(sprite); ++j) {
    if (static_cast<int>(sprite[j].size()) != w) throw std::runtime_error("ragged sprite row: " + sprite[j]);
    for (int i = 0; i < w; ++i) {
      const char c = sprite[j][mirror ? w - 1 - i : i];
      if (c == '.' || c == ' ') continue;
      FillRect(x + i * scale, y + j * scale, scale, scale, Ink(c));
    }
  }
}

void Canvas::BlitShape(const Sprite& sprite, int x, int y, int scale, Index colour, bool mirror) {
  const int w = SpriteWidth(sprite);
  for (int j = 0; j < SpriteHeight(sprite); ++j)
    for (int i = 0; i < w; ++i) {
      const char c = sprite[j][mirror ? w - 1 - i : i];
      if (c == '.' || c == ' ') continue;
      FillRect(x + i * scale, y + j * scale, scale, scale, colour);
    }
}

// The silhouette is drawn one pixel to each side, whatever the scale, and then covered by the
// sprite, which must come last. The outline reaches one pixel beyond the sprite's box and also
// shows in its clear holes.
void Canvas::BlitOutlined(const Sprite& sprite, int x, int y, int scale, Index outline, bool mirror) {
  BlitShape(sprite, x - 1, y, scale, outline, mirror);
  BlitShape(sprite, x + 1, y, scale, outline, mirror);
  BlitShape(sprite, x, y - 1, scale, outline, mirror);
  BlitShape(sprite, x, y + 1, scale, outline, mirror);
  Blit(sprite, x, y, scale, mirror);
}

// Places a sprite by the middle of its feet. At scale 2, a 16 by 20 sprite with cx 100 and bottom
// 200 starts at (84, 160); its last row is 199 and the outline lies on row 200.
void Canvas::BlitFoot(const Sprite& sprite, int cx, int bottom, int scale, bool mirror) {
  BlitOutlined(sprite, cx - SpriteWidth(sprite) * scale / 2, bottom - SpriteHeight(sprite) * scale, scale, 0, mirror);
}

// To swap two colours, move one of them to an unused index first; otherwise the second call would
// also catch what the first has changed.
void Canvas::Recolour(int x, int y, int w, int h, Index from, Index to) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (i >= 0 && j >= 0 && i < width_ && j < height_ && At(i, j) == from) Set(i, j, to);
}

// The fringe lies above and below only; the sides end sharply. cell is the size of one dot of the
// pattern, to match enlarged pixels, and must be positive.
void Canvas::ShadeRect(int x, int y, int w, int h, double target, double ceiling, int fringe, int cell) {
  for (int py = std::max(0, y - fringe); py < std::min(height_, y + h + fringe); ++py) {
    // Outside the rectangle the shade thins out with the distance from it: a cell is
    // shaded when its Bayer threshold lies below what is left of the shade there.
    const int away = py < y ? y - py : py >= y + h ? py - (y + h - 1) : 0;
    for (int px = std::max(0, x); px < std::min(width_, x + w); ++px) {
      if (away > 0) {
        // With a fringe of 3, the rows at distance 1, 2 and 3 get 12, 8 and 4, so three quarters,
        // half and a quarter of their cells are shaded.
        const int left = 16 * (fringe + 1 - away) / (fringe + 1);  // 1..15 of 16
        if (kBayer[(py / cell) & 3][(px / cell) & 3] >= left) continue;
      }
      Set(px, py, Shaded(At(px, py), target, ceiling));
    }
  }
}

// The output size is independent of the factor: a smaller one cuts the picture off, and a larger
// one is filled up with index 0.
Canvas Canvas::Enlarged(int factor, int width, int height) const {
  Canvas out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.Set(x, y, At(x / factor, y / factor));
  return out;
}

void Canvas::WriteBmp(const std::filesystem::path& file) const {
  // BMP rows are padded to a multiple of four bytes: width 50 gives (50 + 3) & ~3 = 52, so two
  // zero bytes follow each row.
  const std::uint32_t stride = static_cast<std::uint32_t>((width_ + 3) & ~3);
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height_);
  const std::uint32_t offset = 14 + 40 + 256 * 4;
  std::string out;
  out += "BM";
  Put32(out, offset + imageSize);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);  // BITMAPINFOHEADER
  Put32(out, static_cast<std::uint32_t>(width_));
  Put32(out, static_cast<std::uint32_t>(height_));  // positive: bottom-up
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);  // BI_RGB
  Put32(out, imageSize);
  Put32(out, 3780);  // 96 dots per inch
  Put32(out, 3780);
  Put32(out, 256);
  Put32(out, 0);
  // BMP stores colours as blue, green, red and a reserved zero, unlike the PNG palette below.
  for (const Rgb& c : Palette()) {
    out.push_back(static_cast<char>(c.b));
    out.push_back(static_cast<char>(c.g));
    out.push_back(static_cast<char>(c.r));
    out.push_back(0);
  }
  for (int y = height_ - 1; y >= 0; --y) {
    for (int x = 0; x < width_; ++x) out.push_back(static_cast<char>(At(x, y)));
    for (std::uint32_t pad = static_cast<std::uint32_t>(width_); pad < stride; ++pad) out.push_back(0);
  }
  WriteFile(file, out);
}

void Canvas::WritePng(const std::filesystem::path& file, Index clear) const {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  PutBe32(ihdr, static_cast<std::uint32_t>(width_));
  PutBe32(ihdr, static_cast<std::uint32_t>(height_));
  ihdr += std::string{8, 3, 0, 0, 0};  // 8-bit, indexed, deflate, adaptive filter, no interlace
  PngChunk(out, "IHDR", ihdr);
  std::string plte, trns;
  for (const Rgb& c : Palette()) {
    plte.push_back(static_cast<char>(c.r));
    plte.push_back(static_cast<char>(c.g));
    plte.push_back(static_cast<char>(c.b));
  }
  PngChunk(out, "PLTE", plte);
  // Lists the opacity of entries 0 to clear only, as PNG takes later entries as opaque. For clear
  // 5 that is five bytes of 0xFF and a 0.
  trns.assign(static_cast<std::size_t>(clear) + 1, static_cast<char>(0xFF));
  trns[clear] = 0;
  PngChunk(out, "tRNS", trns);
  std::string raw;
  for (int y = 0; y < height_; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < width_; ++x) raw.push_back(static_cast<char>(At(x, y)));
  }
  // Each row has one extra filter byte, so a 256 by 256 picture is 257 * 256 = 65792 bytes and
  // already needs two stored blocks.
  PngChunk(out, "IDAT", ZlibStored(raw));
  PngChunk(out, "IEND", "");
  WriteFile(file, out);
}

// Each stretch of equal pixels in a row becomes one rectangle, which keeps the file smaller than
// one per pixel. Clear stretches are skipped and so stay transparent.
void Canvas::WriteSvg(const std::filesystem::path& file, Index clear) const {
  const std::string w = std::to_string(width_), h = std::to_string(height_);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
                    "\" viewBox=\"0 0 " + w + " " + h + "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_;) {
      const Index colour = At(x, y);
      int end = x + 1;
      while (end < width_ && At(end, y) == colour) ++end;
      if (colour != clear) {
        const Rgb& c = Palette()[colour];
        // Just enough for '#', six hex digits and the closing zero.
        char fill[8];
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", c.r, c.g, c.b);
        out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(end - x) + "\" height=\"1\" fill=\"" + fill + "\"/>\n";
      }
      x = end;
    }
  }
  out += "</svg>\n";
  WriteFile(file, out);
}

}  // namespace contentgen::pic
