// The pictures that ship in cg/ and icons/, read back byte by byte the way a plain
// bitmap or PNG reader meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "session/FormControls.h"
#include "support/Files.h"

namespace {

using zabel::test::ReadShipped;

namespace fs = std::filesystem;
const fs::path kData = fs::path(ZABEL_TEST_DATA);

// Goes from the highest byte down, so the byte at `at` ends up lowest: 0x11 0x01 reads as 0x0111,
// 273. A read past the end throws from at().
std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b.at(at + i));
  return v;
}
// The byte order of PNG and zlib fields: 00 00 01 00 reads as 256.
std::uint32_t Be32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(b.at(at + i));
  return v;
}

// Pixels are palette indices, and Rgb() looks the colour up. A width of 0 marks a file that could
// not be read, so callers test it before using the rest.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  std::vector<std::uint8_t> pixels;    // top row first
  std::uint32_t Rgb(int x, int y) const { return palette.at(pixels.at(static_cast<std::size_t>(y) * width + x)); }
};

// Reads an uncompressed 8-bit bottom-up bitmap with a 40-byte header, checking every
// field a plain reader relies on. On any fault it adds a failure and returns an empty
// bitmap (width 0).
Bitmap ReadBmp8(const fs::path& file) {
  const std::string b = ReadShipped(file);
  bool ok = true;
  // Records a fault without stopping, so one run can report several bad fields; `ok` stays false
  // from the first fault on.
  const auto check = [&](bool good, const char* what) {
    if (!good) ADD_FAILURE() << file << ": " << what;
    ok = ok && good;
  };
  // The 14-byte file header and the 40-byte info header. This returns at once on failure, because
  // the field reads below would throw on a shorter file.
  check(b.size() >= 54, "shorter than the headers");
  if (!ok) return {};
  check(b.substr(0, 2) == "BM", "signature");
  check(Le(b, 2, 4) == b.size(), "file size field");
  check(Le(b, 14, 4) == 40, "header size");
  // Read as signed because a negative height is how the format marks rows stored top-down.
  const auto width = static_cast<std::int32_t>(Le(b, 18, 4)), height = static_cast<std::int32_t>(Le(b, 22, 4));
  check(width > 0, "width");
  check(height > 0, "rows must run bottom-up (positive height)");
  check(Le(b, 26, 2) == 1, "planes");
  check(Le(b, 28, 2) == 8, "bits per pixel");
  check(Le(b, 30, 4) == 0, "must be uncompressed");
  // A count of 0 in this field stands for the full 256 entries of an 8-bit bitmap.
  const std::uint32_t used = Le(b, 46, 4) == 0 ? 256 : Le(b, 46, 4);
  check(used <= 256, "palette size");
  const std::uint32_t offset = Le(b, 10, 4);
  // Each palette entry takes 4 bytes, so a full palette puts the pixels at 54 + 1024 = 1078.
  check(offset == 54 + used * 4, "palette right after the header");
  // Rounds the row length up to a multiple of 4: 273 pixels take 276 bytes, 24 stay 24.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
  // `ok` comes first so that a bad width or height is not used in the sum. Once this holds, each
  // index read in the pixel loop lies inside the file: 273 by 200 with 256 colours needs 1078 +
  // 276 * 200 = 56278 bytes.
  check(ok && b.size() == offset + stride * static_cast<std::size_t>(height), "rows padded to 4 bytes");
  if (!ok) return {};
  Bitmap bmp;
  // Entries are stored blue, green, red and a spare byte; three bytes read little-endian give
  // 0xRRGGBB.
  for (std::uint32_t i = 0; i < used; ++i) bmp.palette.push_back(Le(b, 54 + i * 4, 3));
  bmp.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Turns the rows over: the top row, y = 0, is the last one in the file.
      const auto index = static_cast<std::uint8_t>(b[offset + (height - 1 - y) * stride + x]);
      if (index >= used) {
        ADD_FAILURE() << file << ": pixel outside the palette";
        return {};
      }
      bmp.pixels[static_cast<std::size_t>(y) * width + x] = index;
    }
  bmp.width = width;
  bmp.height = height;
  return bmp;
}

// Shared by the test of size and content and the test of label contrast, so a name added here has
// to pass both.
const std::vector<std::string> kEventPictures = {
    "start.bmp", "teki.bmp",  "boss.bmp",   "ex.bmp",     "hi.bmp",    "ene2.bmp",  "ene3.bmp",  "wana.bmp",
    "wana2.bmp", "kara.bmp",  "takara.bmp", "hokora.bmp", "megami.bmp", "majin.bmp", "rea.bmp",   "fuwa.bmp",
    "enen.bmp",  "shop2.bmp", "store.bmp",  "dm.bmp",     "dm2.bmp",   "toki.bmp",  "nakama.bmp", "tokkun.bmp",
    "lvup.bmp",  "die.bmp",   "angel.bmp",  "boss2.bmp",
};

TEST(ShippedPictures, EveryEventPictureIsAPlain273By200BitmapOfItsOwn) {
  ASSERT_EQ(kEventPictures.size(), 28u);
  std::map<std::vector<std::uint8_t>, std::string> seen;
  for (const std::string& name : kEventPictures) {
    SCOPED_TRACE(name);
    const Bitmap bmp = ReadBmp8(kData / "cg" / name);
    // ReadBmp8 has already reported the fault; the remaining pictures are still checked.
    if (bmp.width == 0) continue;
    EXPECT_EQ(bmp.width, 273);
    EXPECT_EQ(bmp.height, 200);
    // A real scene, not a flat fill or a copy of another picture.
    const std::set<std::uint8_t> colours(bmp.pixels.begin(), bmp.pixels.end());
    EXPECT_GE(colours.size(), 6u);
    // emplace keeps the earlier entry when the pixels are already there, so `it` names the picture
    // that this one repeats.
    const auto [it, fresh] = seen.emplace(bmp.pixels, name);
    EXPECT_TRUE(fresh) << "same pixels as " << it->second;
  }
}

// Relative luminance of an sRGB colour (0xRRGGBB), as contrast is judged.
double Luminance(std::uint32_t rgb) {
  // Undoes the sRGB curve for one channel, 0 to 255 in and 0 to 1 out; the darkest values lie on
  // its straight part.
  const auto linear = [](std::uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}
// The order of the arguments does not matter. Equal luminances give 1, black against white gives
// 1.05 / 0.05 = 21.
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The days and map labels are see-through and lie over the picture: their text stays
// readable over every event picture, at a contrast of at least 3:1 with every pixel
// under the label. The labels are those of the form's layout that are transparent,
// not in the new-record box (black behind them) and drawn after the picture.
TEST(ShippedPictures, TransparentLabelsOverThePictureStayReadable) {
  const zabel::ControlRow& cg = zabel::RowOf(zabel::Ctl::cg);
  struct Over {
    const char* name;
    int x0, y0, x1, y1;  // in the picture's pixels
    double text;         // luminance of the text colour
  };
  std::vector<Over> labels;
  bool afterPicture = false;
  for (const zabel::ControlRow& row : zabel::FormControls()) {
    if (row.ctl == zabel::Ctl::cg) afterPicture = true;
    if (!afterPicture || row.kind != zabel::Kind::Label || row.back != zabel::kClear || row.inBox) continue;
    // Clips the label to the picture, then counts from the picture's corner; the right and bottom
    // ends are exclusive. With a picture at left 10, 273 wide, and a label at left 5, 50 wide, x
    // runs from 0 up to 45.
    const int x0 = std::max(row.left, cg.left) - cg.left, x1 = std::min(row.left + row.width, cg.left + cg.width) - cg.left;
    const int y0 = std::max(row.top, cg.top) - cg.top, y1 = std::min(row.top + row.height, cg.top + cg.height) - cg.top;
    // No part of this label lies over the picture.
    if (x0 >= x1 || y0 >= y1) continue;
    // Luminance takes 0xRRGGBB, so red and blue change places below: 0x0000FF becomes 0xFF0000.
    const auto c = static_cast<std::uint32_t>(row.colour);  // red in the low byte
    labels.push_back({zabel::CtlName(row.ctl), x0, y0, x1, y1,
                      Luminance(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF))});
  }
  // Without this, an empty list would let the loops below pass with nothing compared.
  ASSERT_EQ(labels.size(), 2u) << "the days and the map label";

  for (const std::string& name : kEventPictures) {
    const Bitmap bmp = ReadBmp8(kData / "cg" / name);
    // The label rectangles are clipped to the form's picture size, so a bitmap of another size, or
    // one that failed to read, must stop the test before pixels are looked up.
    ASSERT_EQ(bmp.width, cg.width) << name;
    ASSERT_EQ(bmp.height, cg.height) << name;
    for (const Over& l : labels) {
      // Above the highest possible contrast of 21, so the first pixel replaces it.
      double worst = 100;
      int wx = 0, wy = 0, below = 0;
      for (int y = l.y0; y < l.y1; ++y)
        for (int x = l.x0; x < l.x1; ++x) {
          const double c = Contrast(l.text, Luminance(bmp.Rgb(x, y)));
          if (c < 3) ++below;
          if (c < worst) {
            worst = c;
            wx = x;
            wy = y;
          }
        }
      EXPECT_GE(worst, 3.0) << name << " under " << l.name << ": " << below << " pixels below 3:1, the worst "
                            << worst << ":1 at " << wx << "," << wy;
    }
  }
}

TEST(ShippedPictures, BlackIsAllBlackAndTheTitleCoversTheAnimationsRectangle) {
  const Bitmap black = ReadBmp8(kData / "cg" / "black.bmp");
  ASSERT_GT(black.width, 0);
  EXPECT_EQ(black.width, 273);
  EXPECT_EQ(black.height, 200);
  // Compares colours, not indices, so any palette entry that is black will do. The first other
  // pixel ends the test.
  for (int y = 0; y < black.height; ++y)
    for (int x = 0; x < black.width; ++x) ASSERT_EQ(black.Rgb(x, y), 0u) << x << "," << y;

  const Bitmap title = ReadBmp8(kData / "cg" / "title.bmp");
  ASSERT_GT(title.width, 0);
  EXPECT_GE(title.width, 318);
  EXPECT_GE(title.height, 253);
  const std::set<std::uint8_t> colours(title.pixels.begin(), title.pixels.end());
  EXPECT_GE(colours.size(), 12u);
}

TEST(ShippedPictures, ButtonPicturesAre24By24With256Colours) {
  for (const char* name : {"bouken.bmp", "magic.bmp", "tokkun.bmp", "shop.bmp"}) {
    SCOPED_TRACE(name);
    const Bitmap bmp = ReadBmp8(kData / "icons" / name);
    if (bmp.width == 0) continue;
    EXPECT_EQ(bmp.width, 24);
    EXPECT_EQ(bmp.height, 24);
    // The picture stands on one background colour, the one in its corners.
    const std::uint32_t back = bmp.Rgb(0, 0);
    EXPECT_EQ(bmp.Rgb(23, 0), back);
    EXPECT_EQ(bmp.Rgb(0, 23), back);
    EXPECT_EQ(bmp.Rgb(23, 23), back);
    const std::set<std::uint8_t> colours(bmp.pixels.begin(), bmp.pixels.end());
    EXPECT_GE(colours.size(), 4u);
  }
}

// The CRC-32 that PNG uses, worked bit by bit from the low end. The register starts as all ones
// and is inverted at the end, so empty data gives 0.
std::uint32_t Crc32(const std::string& data) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : data) {
    c ^= ch;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// Inflates a zlib stream made of stored blocks (the only kind the icon writer emits),
// checking the header and the Adler-32 trailer.
std::string InflateStored(const std::string& z) {
  std::string out;
  EXPECT_GE(z.size(), 6u);
  // Two header bytes and four of checksum are the least a stream can have; the EXPECT above does
  // not stop the function.
  if (z.size() < 6) return out;
  // The two bytes, read as one big-endian number, must divide by 31: 0x78 0x01 is 30721 = 31 *
  // 991.
  EXPECT_EQ((static_cast<std::uint8_t>(z[0]) * 256 + static_cast<std::uint8_t>(z[1])) % 31, 0) << "zlib header check";
  EXPECT_EQ(static_cast<std::uint8_t>(z[0]) & 0x0F, 8) << "deflate method";
  std::size_t pos = 2;
  bool last = false;
  // A stored block starts on a byte boundary with a 5-byte head: flags, length and the length's
  // complement. A whole-byte position is therefore enough.
  while (!last && pos + 5 <= z.size()) {
    const auto head = static_cast<std::uint8_t>(z[pos]);
    last = head & 1;
    const std::uint32_t len = Le(z, pos + 1, 2), nlen = Le(z, pos + 3, 2);
    pos += 5;
    // Type 0 is a stored block. The second length must be the first with its bits inverted: 0x0005
    // pairs with 0xFFFA.
    if (((head >> 1) & 3) != 0 || (len ^ 0xFFFF) != nlen || pos + len > z.size()) {
      ADD_FAILURE() << "not a well-formed stored block at " << pos - 5;
      return {};
    }
    out.append(z, pos, len);
    pos += len;
  }
  // Fails when the data ran out before a block marked as the last.
  EXPECT_TRUE(last);
  // Adler-32 over the inflated bytes: `a` sums them from 1, `b` sums the values of `a`. The single
  // byte 97 gives 98 in both, so 0x00620062.
  std::uint32_t a = 1, b = 0;
  for (unsigned char ch : out) {
    a = (a + ch) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(pos + 4, z.size());
  if (pos + 4 <= z.size()) {
    EXPECT_EQ(Be32(z, pos), (b << 16) | a) << "Adler-32";
  }
  return out;
}

TEST(ShippedPictures, DesktopIconsAreValidPngsSeeThroughAtTheCorners) {
  for (const std::uint32_t size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
    const std::string name = "zabel2-" + std::to_string(size) + ".png";
    SCOPED_TRACE(name);
    const std::string b = ReadShipped(kData / "icons" / name);
    ASSERT_GE(b.size(), 8u);
    ASSERT_EQ(b.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::map<std::string, std::string> chunks;
    std::string idat;
    std::size_t pos = 8;
    std::string lastType;
    // A chunk is 12 bytes besides its body: length, type and CRC.
    while (pos + 12 <= b.size()) {
      const std::uint32_t len = Be32(b, pos);
      ASSERT_LE(pos + 12 + len, b.size());
      const std::string type = b.substr(pos + 4, 4), body = b.substr(pos + 8, len);
      // The CRC covers the type and the body but not the length.
      EXPECT_EQ(Be32(b, pos + 8 + len), Crc32(type + body)) << type << " CRC";
      // Image data may be split over several chunks that form one zlib stream, so it is joined
      // before inflating.
      if (type == "IDAT") idat += body;
      chunks[type] = body;
      lastType = type;
      pos += 12 + len;
    }
    EXPECT_EQ(pos, b.size());
    EXPECT_EQ(lastType, "IEND");
    ASSERT_TRUE(chunks.count("IHDR"));
    const std::string& ihdr = chunks["IHDR"];
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(Be32(ihdr, 0), size);
    EXPECT_EQ(Be32(ihdr, 4), size);
    EXPECT_EQ(ihdr[8], 8);  // bit depth
    EXPECT_EQ(ihdr[9], 3);  // indexed colour
    EXPECT_EQ(ihdr[12], 0);  // no interlace
    ASSERT_TRUE(chunks.count("PLTE"));
    const std::string raw = InflateStored(idat);
    // Each row is a filter byte and then one index per pixel: 16 * 17 = 272 bytes at size 16.
    ASSERT_EQ(raw.size(), size * (1 + size));
    const auto pixel = [&](std::uint32_t x, std::uint32_t y) {
      // Only filter 0 leaves the indices as they are, which lets the next line read one directly.
      EXPECT_EQ(raw[y * (1 + size)], 0) << "filter type of row " << y;
      return static_cast<std::uint8_t>(raw[y * (1 + size) + 1 + x]);
    };
    // A file without this chunk gives an empty string here, which makes every index opaque, and
    // the corner checks then fail.
    const std::string& trns = chunks["tRNS"];
    const auto alpha = [&](std::uint8_t index) {
      // The chunk may be shorter than the palette; indices beyond its end are fully opaque.
      return index < trns.size() ? static_cast<std::uint8_t>(trns[index]) : 0xFF;
    };
    EXPECT_EQ(alpha(pixel(0, 0)), 0);
    EXPECT_EQ(alpha(pixel(size - 1, size - 1)), 0);
    EXPECT_EQ(alpha(pixel(size / 2, size / 2)), 0xFF);
  }
}

}  // namespace
