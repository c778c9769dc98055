// The data that ships in dat/: the four name tables, the first save and achievement
// files and the sound effects, checked as the game will meet them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Sounds.h"
#include "records/CodePage.h"
#include "support/Files.h"

namespace {

using zabel::test::ReadShipped;

const std::filesystem::path kDat = std::filesystem::path(ZABEL_TEST_DATA) / "dat";

// Splits at CR LF; every line must end with one and no other CR or LF may appear.
std::vector<std::string> CrLfLines(const std::string& bytes, const std::string& what) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t cr = bytes.find('\r', start);
    if (cr == std::string::npos || cr + 1 >= bytes.size() || bytes[cr + 1] != '\n') {
      ADD_FAILURE() << what << ": line " << lines.size() + 1 << " does not end with CR LF";
      break;
    }
    lines.push_back(bytes.substr(start, cr - start));
    start = cr + 2;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].find_first_of(std::string("\n\x1A", 2)), std::string::npos)
        << what << ": line " << i + 1 << " holds a line feed or an end-of-file byte";
  }
  return lines;
}

TEST(ShippedTables, EachHolds256DistinctNamesThatSurviveTheCodePage) {
  for (const char* file : {"item.dat", "nakama.dat", "reaitem.dat", "name.dat"}) {
    SCOPED_TRACE(file);
    const std::vector<std::string> lines = CrLfLines(ReadShipped(kDat / file), file);
    ASSERT_EQ(lines.size(), 256u);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& name = lines[i];
      EXPECT_FALSE(name.empty()) << "line " << i + 1;
      EXPECT_TRUE(seen.insert(name).second) << "line " << i + 1 << " repeats " << zabel::ToUtf8(name);
      // Decoding and encoding again gives the same bytes: no broken two-byte character,
      // nothing the code page cannot hold.
      const std::string utf8 = zabel::ToUtf8(name);
      EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << "line " << i + 1 << " does not decode";
      std::string back;
      EXPECT_TRUE(zabel::TryToCp932(utf8, back)) << "line " << i + 1;
      EXPECT_EQ(back, name) << "line " << i + 1 << ": " << utf8;
    }
  }
}

TEST(ShippedTables, FirstMapNameReadsAsAShrine) {
  const std::vector<std::string> lines = CrLfLines(ReadShipped(kDat / "name.dat"), "name.dat");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(zabel::ToUtf8(lines[0]) + "のほこら", "はじまりのほこら");
}

TEST(ShippedRecords, FreshSaveAndAchievementFiles) {
  std::string save = zabel::sj("？？？？") + "\r\n";
  for (int i = 0; i < 18; ++i) save += "0\r\n";
  EXPECT_EQ(ReadShipped(kDat / "my.dat"), save);
  std::string ex;
  for (int i = 0; i < 9; ++i) ex += "0\r\n";
  EXPECT_EQ(ReadShipped(kDat / "ex.dat"), ex);
}

// A wave file as the sound layer expects it: RIFF, PCM, 16 bits, mono, 22050 Hz.
struct WaveFile {
  std::vector<int16_t> samples;
  bool ok = false;
};

uint32_t Le(const std::string& b, std::size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

WaveFile ReadWave(const std::filesystem::path& file) {
  WaveFile w;
  const std::string b = ReadShipped(file);
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0) return w;
  if (Le(b, 4, 4) != b.size() - 8 || Le(b, 16, 4) != 16) return w;
  if (Le(b, 20, 2) != 1 || Le(b, 22, 2) != 1 || Le(b, 24, 4) != 22050 || Le(b, 28, 4) != 44100 ||
      Le(b, 32, 2) != 2 || Le(b, 34, 2) != 16 || b.compare(36, 4, "data") != 0 || Le(b, 40, 4) != b.size() - 44) {
    return w;
  }
  for (std::size_t i = 44; i + 1 < b.size(); i += 2) w.samples.push_back(static_cast<int16_t>(Le(b, i, 2)));
  w.ok = !w.samples.empty();
  return w;
}

TEST(ShippedSounds, ShortQuietAtBothEndsAndBelowFullScale) {
  struct Case {
    const char* file;
    int maxMs;
  };
  const Case cases[] = {{"1.wav", 1000},     {"start.wav", 1000}, {"teki.wav", 1000},   {"boss.wav", 1000},
                        {"ex.wav", 1000},    {"hi.wav", 1000},    {"wana.wav", 1000},   {"takara.wav", 1000},
                        {"hakken.wav", 1000}, {"hp.wav", 1000},   {"2.wav", 1000},      {"dm.wav", 1000},
                        {"nakama.wav", 1000}, {"toki.wav", 1000}, {"sorin.wav", 1000},  {"store.wav", 1000},
                        {"lv.wav", 1600},    {"die.wav", 1600},   {"on.wav", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const WaveFile w = ReadWave(kDat / c.file);
    ASSERT_TRUE(w.ok) << "not a 16-bit mono 22050 Hz PCM wave file";
    EXPECT_LE(w.samples.size(), static_cast<std::size_t>(22050 * c.maxMs / 1000));
    EXPECT_EQ(w.samples.front(), 0);
    EXPECT_EQ(w.samples.back(), 0);
    int peak = 0;
    for (int16_t s : w.samples) peak = std::max(peak, s < 0 ? -static_cast<int>(s) : static_cast<int>(s));
    EXPECT_LT(peak, 32767) << "clips";
    EXPECT_GT(peak, 3000) << "next to silent";
    // No click at the ends: within the first and last 2 ms the level grows from and falls
    // to silence no faster than a 2 ms ramp to full scale.
    const std::size_t edge = 44;
    ASSERT_GT(w.samples.size(), 2 * edge);
    for (std::size_t i = 0; i < edge; ++i) {
      const int limit = static_cast<int>(32767 * i / edge);
      EXPECT_LE(std::abs(w.samples[i]), limit) << "sample " << i;
      EXPECT_LE(std::abs(w.samples[w.samples.size() - 1 - i]), limit) << i << " samples before the end";
    }
  }
}

// All sounds play one after another on one channel, so a silent tail holds back the
// next sound. Every effect of the score ends at most 10 ms after its last audible
// sample, audible meaning the generator's own level (-60 dB of full scale).
TEST(ShippedSounds, EachEndsWithinTenMillisecondsOfItsLastAudibleSample) {
  namespace snd = contentgen::sounds;
  ASSERT_EQ(snd::AllSounds().size(), 19u);
  for (const snd::Sound& sound : snd::AllSounds()) {
    SCOPED_TRACE(sound.file);
    const WaveFile w = ReadWave(kDat / sound.file);
    ASSERT_TRUE(w.ok);
    std::size_t last = 0;
    bool audible = false;
    for (std::size_t i = 0; i < w.samples.size(); ++i) {
      if (std::abs(static_cast<int>(w.samples[i])) >= snd::kAudibleLevel) {
        last = i;
        audible = true;
      }
    }
    ASSERT_TRUE(audible);
    const std::size_t tail = w.samples.size() - 1 - last;
    EXPECT_LE(tail, std::size_t{22050 * 10 / 1000}) << "silent for the last " << tail * 1000.0 / 22050 << " ms";
  }
}

}  // namespace
