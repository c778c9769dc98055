// The sound effects: small chiptune pieces played by pulse, triangle and noise voices.
//
// Each sound is a list of voices; each voice has one wave shape, one envelope and a
// list of notes (start and length in milliseconds, a pitch such as "C5" or "F#4",
// a level in percent of full scale, optionally a pitch to slide to). Everything is
// integer arithmetic, so the same lists always give the same bytes on every machine.
//
// The voices are drawn at 8 times the file's rate with band-limited edges (each jump
// of a pulse, of the triangle's 32 steps and of the shift registers is smoothed over
// two samples at its exact sub-sample time), then decimated through a fixed
// windowed-sinc low-pass: what the file holds is the voices' content below 10.5 kHz,
// with no partials folded back from above half the rate. Each file is then scaled to
// one K-weighted loudness over its loudest 400 ms, under a peak ceiling.
//
// Written as PCM wave files: 16 bits, mono, 22050 Hz. Every file starts and ends on
// a zero sample with a few milliseconds of fade, and stays below full scale.
#include "Sounds.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Content.h"

namespace contentgen::sounds {
namespace {

// ---------------------------------------------------------------------------------
// The sounds. Times in milliseconds from the start of the file.

// Envelopes shared by several sounds.
constexpr Envelope kPluck{2, 60, 40, 40};    // a short plucked note
constexpr Envelope kBlip{2, 30, 0, 10};      // a click
constexpr Envelope kChime{2, 300, 0, 30};    // a struck bell, fading
constexpr Envelope kBrass{8, 40, 75, 50};    // a held fanfare note
constexpr Envelope kHit{1, 120, 0, 20};      // a noise hit
constexpr Envelope kCrash{2, 350, 0, 40};    // a long noise crash

// The button click plays on every press of a button: it sits 12 dB below the other
// sounds' loudness, so that it marks the press without tiring the ear (and without
// covering the sound the press starts). A 45 ms click reads lower over 400 ms than the
// ear hears it, so it still sounds clearly; it is about as loud as it always was.
constexpr int kClickOffsetDeciDb = -120;

std::vector<Sound> MakeSounds() {
  return {
      // The button click: one high blip with a speck of noise.
      {"1.wav", 1000,
       {{Wave::Pulse25, kBlip, {{0, 25, "E6", 30}}},
        {Wave::Noise, {1, 12, 0, 5}, {{0, 8, "C8", 10}}}},
       kClickOffsetDeciDb},

      // A journey begins: a rising arpeggio over a triangle bass.
      {"start.wav", 1000,
       {{Wave::Pulse25, kPluck,
         {{0, 90, "C5", 22}, {100, 90, "E5", 22}, {200, 90, "G5", 22}, {300, 380, "C6", 24}}},
        {Wave::Pulse12, kPluck,
         {{300, 380, "G5", 12}}},
        {Wave::Triangle, {4, 80, 80, 80},
         {{0, 280, "C3", 40}, {300, 380, "G3", 40}}}}},

      // An enemy: a nervous minor stab, then the slash of the attack.
      {"teki.wav", 1000,
       {{Wave::Pulse50, {2, 30, 70, 20},
         {{0, 50, "A4", 20}, {60, 50, "Bb4", 20}, {120, 50, "A4", 20}, {180, 50, "Bb4", 20}}},
        {Wave::Triangle, {2, 40, 80, 30},
         {{0, 230, "A2", 40}}},
        {Wave::Noise, kHit,
         {{300, 140, "C7", 30, "C5"}}},
        {Wave::Pulse12, {1, 60, 0, 20},
         {{300, 90, "C6", 18, "C4"}}}}},

      // The boss: a heavy tritone in the deep, with a rumble under it.
      {"boss.wav", 1000,
       {{Wave::Pulse50, {6, 100, 70, 120},
         {{0, 300, "C3", 20}, {340, 420, "F#3", 20}}},
        {Wave::Pulse12, {6, 100, 70, 120},
         {{0, 300, "C4", 9}, {340, 420, "F#4", 9}}},
        {Wave::Triangle, {6, 100, 80, 120},
         {{0, 300, "C2", 38}, {340, 420, "F#2", 38}}},
        {Wave::Noise, {20, 200, 30, 150},
         {{0, 700, "C4", 16}}}}},

      // The extra enemy: a strange wobbling climb, then a hit.
      {"ex.wav", 1000,
       {{Wave::Pulse25, {2, 30, 80, 20},
         {{0, 70, "E4", 20}, {80, 70, "G#4", 20}, {160, 70, "C5", 20}, {240, 70, "E5", 20},
          {320, 70, "G#5", 20}, {400, 180, "C6", 20}},
         30, 1200},
        {Wave::Triangle, {2, 30, 80, 40},
         {{0, 580, "E2", 40, "E3"}}},
        {Wave::Noise, kHit,
         {{620, 150, "C7", 30, "C5"}}},
        {Wave::Pulse50, {1, 100, 0, 30},
         {{620, 140, "E5", 16, "E3"}}}}},

      // Nightfall: a slow, soft fall of triangle notes with a faint echo.
      {"hi.wav", 1000,
       {{Wave::Triangle, {10, 150, 50, 120},
         {{0, 180, "G5", 45}, {200, 180, "E5", 45}, {400, 180, "C5", 45}, {600, 220, "G4", 45}}},
        {Wave::Pulse12, {10, 150, 40, 100},
         {{60, 160, "G5", 7}, {260, 160, "E5", 7}, {460, 160, "C5", 7}, {660, 200, "G4", 7}}}}},

      // A trap: a falling whoop and a crash.
      {"wana.wav", 1000,
       {{Wave::Pulse50, {2, 50, 80, 30},
         {{0, 300, "C6", 22, "C3"}}},
        {Wave::Noise, kCrash,
         {{300, 380, "C6", 34, "C4"}}},
        {Wave::Triangle, {2, 200, 0, 40},
         {{300, 300, "C2", 45, "G1"}}}}},

      // A chest: a quick bright sparkle up the chord, then a shimmer.
      {"takara.wav", 1000,
       {{Wave::Pulse25, kPluck,
         {{0, 60, "C6", 20}, {60, 60, "E6", 20}, {120, 60, "G6", 20}, {180, 300, "C7", 20}}},
        {Wave::Pulse12, {2, 200, 0, 40},
         {{240, 60, "G7", 9}, {320, 60, "E7", 8}, {400, 60, "C7", 7}, {480, 60, "G7", 6}}},
        {Wave::Triangle, {2, 100, 60, 80},
         {{0, 180, "C4", 35}, {180, 300, "G4", 35}}}}},

      // A discovery: a two-note chime that rings out.
      {"hakken.wav", 1000,
       {{Wave::Triangle, kChime,
         {{0, 400, "E6", 45}, {180, 600, "B6", 45}}},
        {Wave::Pulse12, kChime,
         {{0, 300, "E7", 8}, {180, 500, "B7", 8}}},
        {Wave::Triangle, {20, 200, 50, 200},
         {{0, 550, "E4", 30}}}}},

      // Healing: a gentle rising arpeggio with a little shimmer.
      {"hp.wav", 1000,
       {{Wave::Triangle, {6, 120, 60, 100},
         {{0, 120, "C5", 40}, {110, 120, "E5", 40}, {220, 120, "G5", 40}, {330, 120, "B5", 40},
          {440, 300, "D6", 40}}},
        {Wave::Pulse25, {10, 150, 40, 120},
         {{440, 300, "D7", 8}},
         8, 700},
        {Wave::Pulse12, {6, 120, 30, 100},
         {{55, 120, "C6", 6}, {165, 120, "E6", 6}, {275, 120, "G6", 6}, {385, 120, "B6", 6}}}}},

      // The little creature: two springy hops.
      {"2.wav", 1000,
       {{Wave::Pulse50, {2, 40, 70, 30},
         {{0, 100, "C5", 22, "C6"}, {110, 90, "C6", 22, "G5"},
          {260, 100, "E5", 22, "E6"}, {370, 120, "E6", 22, "C6"}}},
        {Wave::Triangle, {2, 40, 70, 30},
         {{0, 100, "C4", 30, "C5"}, {260, 100, "E4", 30, "E5"}}}}},

      // The castle: a trumpet fanfare over a marching bass.
      {"dm.wav", 1000,
       {{Wave::Pulse50, kBrass,
         {{0, 80, "G4", 18}, {100, 80, "G4", 18}, {200, 80, "G4", 18}, {300, 450, "C5", 18}}},
        {Wave::Pulse25, kBrass,
         {{0, 80, "D4", 12}, {100, 80, "D4", 12}, {200, 80, "D4", 12}, {300, 450, "E5", 12}}},
        {Wave::Triangle, {4, 60, 70, 60},
         {{0, 180, "G2", 40}, {200, 80, "B2", 40}, {300, 450, "C3", 40}}},
        {Wave::Noise, {1, 40, 0, 10},
         {{0, 30, "C7", 12}, {100, 30, "C7", 8}, {200, 30, "C7", 8}, {300, 30, "C7", 14}}}}},

      // A companion joins: a happy little tune.
      {"nakama.wav", 1000,
       {{Wave::Pulse25, {3, 50, 60, 40},
         {{0, 90, "C5", 22}, {100, 90, "D5", 22}, {200, 90, "E5", 22}, {300, 90, "G5", 22},
          {400, 90, "E5", 22}, {500, 90, "G5", 22}, {600, 280, "C6", 22}}},
        {Wave::Triangle, {4, 80, 70, 60},
         {{0, 190, "C3", 40}, {200, 190, "G3", 40}, {400, 190, "E3", 40}, {600, 280, "C3", 40}}}}},

      // The time castle: a warbling sweep down and back up.
      {"toki.wav", 1000,
       {{Wave::Triangle, {40, 100, 90, 150},
         {{0, 400, "C6", 40, "C4"}, {400, 300, "C4", 40, "G5"}},
         60, 1400},
        {Wave::Pulse12, {40, 100, 90, 150},
         {{0, 400, "G6", 10, "G4"}, {400, 300, "G4", 10, "D6"}},
         60, 1700},
        {Wave::Metal, {60, 200, 40, 150},
         {{100, 550, "C5", 8, "C6"}}}}},

      // Training: two clangs of metal on metal (tritones, so they ring rather than sing).
      {"sorin.wav", 1000,
       {{Wave::Metal, {1, 150, 0, 30},
         {{0, 170, "A6", 14}, {280, 220, "F6", 16}}},
        {Wave::Pulse50, {1, 220, 0, 40},
         {{0, 240, "F#6", 16}, {280, 260, "D6", 16}}},
        {Wave::Pulse25, {1, 160, 0, 30},
         {{0, 180, "C7", 11}, {280, 220, "G#6", 11}}},
        {Wave::Noise, kHit,
         {{0, 60, "C8", 18}, {280, 60, "C8", 20}}}}},

      // The shop: a little bell, ding-dong.
      {"store.wav", 1000,
       {{Wave::Triangle, kChime,
         {{0, 300, "B6", 45}, {240, 450, "G6", 45}}},
        {Wave::Pulse12, kChime,
         {{0, 240, "B7", 7}, {240, 380, "G7", 7}}}}},

      // Level up: a fast climb, then a bright held chord.
      {"lv.wav", 1600,
       {{Wave::Pulse25, {3, 50, 70, 50},
         {{0, 70, "C5", 20}, {80, 70, "E5", 20}, {160, 70, "G5", 20}, {240, 70, "C6", 20},
          {400, 120, "G5", 20}, {560, 700, "C6", 20}}},
        {Wave::Pulse50, kBrass,
         {{400, 120, "E5", 12}, {560, 700, "E5", 12}}},
        {Wave::Triangle, {4, 80, 80, 100},
         {{0, 320, "C3", 40}, {400, 120, "G2", 40}, {560, 700, "C3", 40}}},
        {Wave::Pulse12, {10, 200, 50, 150},
         {{560, 700, "G6", 6}},
         10, 600}}},

      // Death: a slow chromatic sinking that ends low and alone.
      {"die.wav", 1600,
       {{Wave::Pulse50, {10, 100, 70, 80},
         {{0, 220, "E5", 18}, {250, 220, "D#5", 18}, {500, 220, "D5", 18}, {750, 600, "C#5", 18, "A4"}},
         12, 500},
        {Wave::Triangle, {10, 150, 80, 150},
         {{0, 470, "A3", 40}, {500, 470, "F3", 40}, {1000, 400, "A2", 45}}},
        {Wave::Pulse12, {10, 100, 60, 80},
         {{0, 470, "C5", 7}, {500, 470, "A4", 7}}}}},

      // OK: a short confirming up-step.
      {"on.wav", 1000,
       {{Wave::Pulse25, kPluck,
         {{0, 60, "G5", 24}, {70, 160, "C6", 24}}},
        {Wave::Triangle, kPluck,
         {{0, 60, "G4", 30}, {70, 160, "C5", 30}}}}},
  };
}

// ---------------------------------------------------------------------------------
// Fixed-point helpers. Q30: 1.0 is 2^30.

constexpr int64_t kOneQ30 = int64_t{1} << 30;
constexpr int64_t kPiQ30 = 3373259426;      // pi * 2^30
constexpr int64_t kTwoPiQ30 = 6746518852;   // 2 pi * 2^30

int64_t MulQ30(int64_t a, int64_t b) { return (a * b) >> 30; }

// sin and cos of x radians (Q30, |x| <= pi/4) by their Taylor series.
int64_t SinSmall(int64_t x) {
  const int64_t x2 = MulQ30(x, x);
  int64_t term = kOneQ30;
  for (int k : {210, 156, 110, 72, 42, 20, 6}) term = kOneQ30 - MulQ30(x2, term) / k;
  return MulQ30(x, term);
}
int64_t CosSmall(int64_t x) {
  const int64_t x2 = MulQ30(x, x);
  int64_t term = kOneQ30;
  for (int k : {182, 132, 90, 56, 30, 12, 2}) term = kOneQ30 - MulQ30(x2, term) / k;
  return term;
}

// sin(2 pi num / den), Q30, for num >= 0 and 0 < den < 2^31.
int64_t SinTurns(int64_t num, int64_t den) {
  const uint64_t turn = (static_cast<uint64_t>(num % den) << 32) / static_cast<uint64_t>(den);  // Q32 turns
  const int quarter = static_cast<int>(turn >> 30);
  uint64_t r = turn & ((uint64_t{1} << 30) - 1);  // within the quarter, < 1/4 turn
  auto radians = [](uint64_t q32) { return static_cast<int64_t>((q32 * static_cast<uint64_t>(kTwoPiQ30)) >> 32); };
  int64_t s;  // sin of r within the quarter
  int64_t c;  // cos of r
  if (r <= (uint64_t{1} << 29)) {
    s = SinSmall(radians(r));
    c = CosSmall(radians(r));
  } else {
    r = (uint64_t{1} << 30) - r;
    s = CosSmall(radians(r));
    c = SinSmall(radians(r));
  }
  switch (quarter) {
    case 0: return s;
    case 1: return c;
    case 2: return -s;
    default: return -c;
  }
}
// cos(2 pi num / den) = sin(2 pi (num / den + 1 / 4)).
int64_t CosTurns(int64_t num, int64_t den) { return SinTurns((num % den) * 4 + den, den * 4); }

// Floor division for a positive divisor.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

uint64_t ISqrt(uint64_t v) {
  uint64_t r = 0;
  for (uint64_t bit = uint64_t{1} << 62; bit != 0; bit >>= 2) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
  }
  return r;
}

// ---------------------------------------------------------------------------------
// The decimation low-pass: a windowed sinc at 8 times the rate, cut off at 10.5 kHz,
// 4 ms either side, in a 4-term Blackman-Harris window (sidelobes below -92 dB), so
// that from 11 kHz up nothing comes through. Taps in 1/2^24, summing to exactly 1.

constexpr int kDecimationHalfTaps = 705;
constexpr int kCutoffHz = 10500;
constexpr int kTapShift = 24;

const std::vector<int64_t>& DecimationTaps() {  // taps[j] for offsets -j and +j
  static const std::vector<int64_t> taps = [] {
    const int64_t rateOs = int64_t{kRate} * kOversample;
    const int64_t m = kDecimationHalfTaps;
    std::vector<int64_t> raw(static_cast<std::size_t>(m + 1));
    for (int64_t n = 0; n <= m; ++n) {
      // sin(2 pi fc n / rate) / (pi n); at n = 0 its limit 2 fc / rate.
      const int64_t sinc = n == 0 ? (int64_t{2} * kCutoffHz << 30) / rateOs
                                  : (SinTurns(kCutoffHz * n, rateOs) << 30) / (kPiQ30 * n);
      const int64_t window = (35875 * kOneQ30 + 48829 * CosTurns(n, 2 * m) + 14128 * CosTurns(2 * n, 2 * m) +
                              1168 * CosTurns(3 * n, 2 * m)) / 100000;
      raw[static_cast<std::size_t>(n)] = MulQ30(sinc, window);
    }
    int64_t sum = raw[0];
    for (int64_t n = 1; n <= m; ++n) sum += 2 * raw[static_cast<std::size_t>(n)];
    std::vector<int64_t> out(raw.size());
    int64_t outSum = 0;
    for (int64_t n = 1; n <= m; ++n) {
      out[static_cast<std::size_t>(n)] = FloorDiv((raw[static_cast<std::size_t>(n)] << kTapShift) + sum / 2, sum);
      outSum += 2 * out[static_cast<std::size_t>(n)];
    }
    out[0] = (int64_t{1} << kTapShift) - outSum;
    return out;
  }();
  return taps;
}

// ---------------------------------------------------------------------------------
// The voices at 8 times the rate. Levels carry 8 bits below one step of the file.

constexpr int kFrac = 8;
constexpr int kPhaseShiftOs = 3;  // the phase at 8x counts 1/2^35 of a cycle: the step per
                                  // output sample, added once per 1/8 of a sample
static_assert(kOversample == 1 << kPhaseShiftOs);
constexpr uint64_t kCycleOs = uint64_t{1} << (32 + kPhaseShiftOs);

// The next jump of a wave after phase x (1/2^35 of a cycle).
uint64_t NextEdge(Wave wave, uint64_t x) {
  switch (wave) {
    case Wave::Pulse12:
    case Wave::Pulse25:
    case Wave::Pulse50: {
      const uint64_t duty8 = wave == Wave::Pulse12 ? 1 : wave == Wave::Pulse25 ? 2 : 4;
      const uint64_t cycle = x & ~(kCycleOs - 1);
      const uint64_t fall = cycle + (duty8 << (29 + kPhaseShiftOs));
      return x < fall ? fall : cycle + kCycleOs;
    }
    case Wave::Triangle: {
      const uint64_t stepLen = kCycleOs / 32;
      return (x / stepLen + 1) * stepLen;
    }
    case Wave::Noise:
    case Wave::Metal: {
      const uint64_t stepLen = kCycleOs / kRegisterStepsPerCycle;
      return (x / stepLen + 1) * stepLen;
    }
  }
  return x + kCycleOs;
}

int64_t RegisterLevel(uint32_t lfsr) { return (lfsr & 1u) ? kFull : -kFull; }

void RenderNote(const Voice& voice, const Note& note, std::vector<int64_t>& mixOs) {
  const int64_t startOs = int64_t{MsToSamples(note.startMs)} * kOversample;
  const int length = MsToSamples(note.lengthMs);
  const int total = NoteSamples(voice, note);
  const int64_t totalOs = int64_t{total} * kOversample;
  const bool noise = voice.wave == Wave::Noise || voice.wave == Wave::Metal;
  if (startOs + totalOs > static_cast<int64_t>(mixOs.size())) mixOs.resize(static_cast<std::size_t>(startOs + totalOs), 0);

  // The wave with its jumps smoothed: each jump of height h at d (0..1) of a sample
  // before sample k is spread as a step through a two-sample triangle: sample k - 1
  // gets h d^2 / 2 of it early, sample k misses h (1 - d)^2 / 2 of it.
  std::vector<int64_t> wave(static_cast<std::size_t>(totalOs), 0);
  // Sample t of the note sounds the phase reached after t + 1 steps: the voice starts a
  // step into its cycle, and over output sample t grows by the step of sample t + 1.
  uint32_t lfsr = RegisterSeed(voice.wave);
  uint64_t phase = static_cast<uint64_t>(StepAt(voice, note, 0)) << kPhaseShiftOs;
  if (noise) {
    for (uint64_t edge = NextEdge(voice.wave, 0); edge <= phase; edge = NextEdge(voice.wave, edge)) lfsr = RegisterStep(voice.wave, lfsr);
  }
  int64_t level = (noise ? RegisterLevel(lfsr) : ToneLevel(voice.wave, static_cast<uint32_t>(phase >> kPhaseShiftOs))) << kFrac;
  wave[0] = level;
  int64_t step = 0;
  for (int64_t k = 1; k < totalOs; ++k) {
    if ((k - 1) % kOversample == 0) step = StepAt(voice, note, static_cast<int>((k - 1) / kOversample) + 1);
    const uint64_t before = phase;
    phase += static_cast<uint64_t>(step);
    for (uint64_t edge = NextEdge(voice.wave, before); edge <= phase; edge = NextEdge(voice.wave, edge)) {
      int64_t next;
      if (noise) {
        lfsr = RegisterStep(voice.wave, lfsr);
        next = RegisterLevel(lfsr) << kFrac;
      } else {
        next = int64_t{ToneLevel(voice.wave, static_cast<uint32_t>(edge >> kPhaseShiftOs))} << kFrac;
      }
      const int64_t jump = next - level;
      level = next;
      if (jump == 0) continue;
      const int64_t d = static_cast<int64_t>(((phase - edge) << 16) / static_cast<uint64_t>(step));  // Q16
      wave[static_cast<std::size_t>(k - 1)] += (jump * d * d) >> 33;
      wave[static_cast<std::size_t>(k)] -= (jump * (65536 - d) * (65536 - d)) >> 33;
    }
    wave[static_cast<std::size_t>(k)] += level;
  }
  for (int64_t k = 0; k < totalOs; ++k) {
    const int64_t env = EnvelopeAt(voice.env, k, length, kOversample);
    mixOs[static_cast<std::size_t>(startOs + k)] += wave[static_cast<std::size_t>(k)] * env / kFull * note.volumePct / 100;
  }
}

// The K-weighting of loudness measurement (a high shelf of +4 dB above 1.7 kHz, then a
// high-pass at 38 Hz), as biquads for 22050 Hz with coefficients in Q30: b0 b1 b2 a1 a2.
// They are the standard analogue filters taken to this rate by the bilinear transform.
constexpr int64_t kShelfQ30[5] = {1588950372, -2330802100, 924322580, -1436994413, 545723440};
constexpr int64_t kHighPassQ30[5] = {1073741824, -2147483648, 1073741824, -2124288250, 1050671858};

void Biquad(std::vector<int64_t>& x, const int64_t (&c)[5]) {
  int64_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (int64_t& v : x) {
    const int64_t y = (c[0] * v + c[1] * x1 + c[2] * x2 - c[3] * y1 - c[4] * y2) >> 30;
    x2 = x1;
    x1 = v;
    y2 = y1;
    y1 = y;
    v = y;
  }
}

// The mean square of the K-weighted signal over its loudest 400 ms (silence past the
// end counts), in squared steps of the file.
uint64_t LoudestMeanSquare(const std::vector<int64_t>& mix) {
  std::vector<int64_t> k(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) k[i] = mix[i] >> 4;  // 4 bits below a step
  Biquad(k, kShelfQ30);
  Biquad(k, kHighPassQ30);
  const std::size_t window = static_cast<std::size_t>(MsToSamples(400));
  uint64_t sum = 0, best = 0;
  for (std::size_t i = 0; i < k.size(); ++i) {
    sum += static_cast<uint64_t>(k[i] * k[i]);
    if (i >= window) sum -= static_cast<uint64_t>(k[i - window] * k[i - window]);
    best = std::max(best, sum);
  }
  return best / window >> 8;  // back from 4 bits below a step
}

// The target's mean square: at -16 LUFS, 32768^2 * 10^((-16 + 0.691) / 10); each tenth
// of a dB of offset multiplies it by 10^(1/100) (Q30 1098741955) or by its inverse
// (Q30 1049305863).
constexpr uint64_t kTargetMeanSquare = 31622767;
static_assert(kTargetLufs == -16);

uint64_t TargetMeanSquare(int offsetDeciDb) {
  uint64_t ms = kTargetMeanSquare;
  for (int i = 0; i < std::abs(offsetDeciDb); ++i) ms = (ms * (offsetDeciDb > 0 ? 1098741955u : 1049305863u)) >> 30;
  return ms;
}

}  // namespace

const std::vector<Sound>& AllSounds() {
  static const std::vector<Sound> sounds = MakeSounds();
  return sounds;
}

int MsToSamples(int ms) { return static_cast<int>(static_cast<int64_t>(ms) * kRate / 1000); }

uint32_t PhaseStep(const char* name) {
  // The top octave (C9..B9) in millihertz; lower octaves halve it.
  static const int64_t kTopOctaveMilliHz[12] = {8372018,  8869844,  9397273,  9956063,
                                                10548082, 11175303, 11839822, 12543854,
                                                13289750, 14080000, 14917240, 15804266};
  const std::string s = name;
  static const int kLetter[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') throw std::runtime_error("bad pitch " + s);
  int semitone = kLetter[s[0] - 'A'];
  std::size_t i = 1;
  if (s[i] == '#') { ++semitone; ++i; }
  else if (s[i] == 'b') { --semitone; ++i; }
  if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') throw std::runtime_error("bad pitch " + s);
  int octave = s[i] - '0';
  if (semitone < 0) { semitone += 12; --octave; }
  if (semitone > 11) { semitone -= 12; ++octave; }
  if (octave < 0) throw std::runtime_error("pitch too low " + s);
  const uint64_t top = (static_cast<uint64_t>(kTopOctaveMilliHz[semitone]) << 32) / (kRate * 1000ull);
  const uint64_t step = top >> (9 - octave);
  if (step >= (1ull << 31)) throw std::runtime_error("pitch too high " + s);  // above half the rate
  return static_cast<uint32_t>(step);
}

int64_t StepAt(const Voice& voice, const Note& note, int t) {
  const int length = MsToSamples(note.lengthMs);
  const int64_t from = PhaseStep(note.pitch);
  const int64_t to = note.slideTo ? PhaseStep(note.slideTo) : from;
  int64_t step = from + (to - from) * std::min(t, length) / std::max(1, length);
  if (voice.vibratoPermille != 0) {
    const uint32_t vibStep = static_cast<uint32_t>((static_cast<uint64_t>(voice.vibratoCentiHz) << 32) / (kRate * 100ull));
    const uint32_t vibPhase = static_cast<uint32_t>(static_cast<uint64_t>(t) * vibStep);
    const int p = static_cast<int>(vibPhase >> 24);  // 0..255
    const int tri = p < 128 ? p - 64 : 191 - p;      // -64..63..-64
    step += step * voice.vibratoPermille * tri / (64 * 1000);
  }
  return step;
}

int32_t EnvelopeAt(const Envelope& e, int64_t t, int64_t lengthSamples, int sub) {
  const int64_t attack = int64_t{std::max(1, MsToSamples(e.attackMs))} * sub;
  const int64_t decay = int64_t{std::max(1, MsToSamples(e.decayMs))} * sub;
  const int64_t release = int64_t{std::max(1, MsToSamples(e.releaseMs))} * sub;
  const int64_t length = lengthSamples * sub;
  const int64_t sustain = int64_t{kFull} * e.sustainPct / 100;
  auto held = [&](int64_t u) -> int64_t {  // the level while the note is held
    if (u < attack) return int64_t{kFull} * u / attack;
    u -= attack;
    if (u < decay) return kFull - (kFull - sustain) * u / decay;
    return sustain;
  };
  if (t < length) return static_cast<int32_t>(held(t));
  const int64_t r = t - length;
  if (r >= release) return 0;
  return static_cast<int32_t>(held(length) * (release - r) / release);
}

int NoteSamples(const Voice& voice, const Note& note) {
  return MsToSamples(note.lengthMs) + MsToSamples(voice.env.releaseMs) + 1;
}

int SoundSamples(const Sound& sound) {
  int end = 0;
  for (const Voice& voice : sound.voices)
    for (const Note& note : voice.notes) end = std::max(end, MsToSamples(note.startMs) + NoteSamples(voice, note));
  return end + MsToSamples(10);  // a breath of silence at the end
}

uint32_t RegisterSeed(Wave wave) {
  // Every noise note starts from the same register, so the same hiss each time; the seed
  // is one whose first few hundred steps already hold about as many ones as zeros.
  return wave == Wave::Metal ? 0x5Bu : 0x4B3Du;
}

uint32_t RegisterStep(Wave wave, uint32_t lfsr) {
  // Maximal-length registers (x^15 + x^14 + 1, x^7 + x^6 + 1): as many ones as zeros,
  // so the noise carries no offset that would thump at its start and end.
  const uint32_t top = wave == Wave::Metal ? 6 : 14;
  const uint32_t bit = (lfsr ^ (lfsr >> 1)) & 1u;
  return (lfsr >> 1) | (bit << top);
}

int32_t ToneLevel(Wave wave, uint32_t phase) {
  auto pulse = [&](uint32_t duty8) -> int32_t {  // high for duty8/8 of the cycle, no DC
    const bool high = (phase >> 29) < duty8;
    return high ? kFull : -static_cast<int32_t>(static_cast<int64_t>(kFull) * duty8 / (8 - duty8));
  };
  switch (wave) {
    case Wave::Pulse12: return pulse(1);
    case Wave::Pulse25: return pulse(2);
    case Wave::Pulse50: return pulse(4);
    case Wave::Triangle: {
      const int p = static_cast<int>(phase >> 27);  // 0..31
      const int level = p < 16 ? p : 31 - p;       // 0..15..0
      return static_cast<int32_t>((level * 2 - 15) * kFull / 15);
    }
    case Wave::Noise:
    case Wave::Metal: break;
  }
  throw std::logic_error("not a tone");
}

std::vector<int16_t> Render(const Sound& sound) {
  const int samples = SoundSamples(sound);
  std::vector<int64_t> mixOs(static_cast<std::size_t>(samples) * kOversample, 0);
  for (const Voice& voice : sound.voices)
    for (const Note& note : voice.notes) RenderNote(voice, note, mixOs);
  if (static_cast<int64_t>(mixOs.size()) != int64_t{samples} * kOversample) throw std::logic_error("note past the end");

  // Down to the file's rate through the low-pass.
  const std::vector<int64_t>& taps = DecimationTaps();
  const int64_t m = kDecimationHalfTaps;
  const int64_t nOs = static_cast<int64_t>(mixOs.size());
  std::vector<int64_t> mix(static_cast<std::size_t>(samples));
  for (int64_t n = 0; n < samples; ++n) {
    const int64_t centre = n * kOversample;
    int64_t acc = taps[0] * mixOs[static_cast<std::size_t>(centre)];
    for (int64_t j = 1; j <= m; ++j) {
      int64_t pair = 0;
      if (centre - j >= 0) pair += mixOs[static_cast<std::size_t>(centre - j)];
      if (centre + j < nOs) pair += mixOs[static_cast<std::size_t>(centre + j)];
      acc += taps[static_cast<std::size_t>(j)] * pair;
    }
    mix[static_cast<std::size_t>(n)] = acc >> kTapShift;
  }

  // A gentle one-pole low-pass rounds the tone a little, as it always has.
  int64_t y = 0;
  for (int64_t& x : mix) {
    y += (x - y) * 200 / 256;
    x = y;
  }
  // Fade in so the file starts on silence.
  const int64_t fadeIn = MsToSamples(kFadeInMs);
  for (int64_t i = 0; i < fadeIn && i < static_cast<int64_t>(mix.size()); ++i) {
    mix[static_cast<std::size_t>(i)] = mix[static_cast<std::size_t>(i)] * i / fadeIn;
  }

  // One loudness: the gain (Q16) that brings the loudest 400 ms to the target, up or
  // down, but never a sample above the ceiling.
  const uint64_t meanSquare = LoudestMeanSquare(mix);
  if (meanSquare == 0) throw std::runtime_error(std::string(sound.file) + " is silent");
  const uint64_t ratioQ20 = (TargetMeanSquare(sound.loudnessOffsetDeciDb) << 20) / meanSquare;
  int64_t gain = static_cast<int64_t>(ISqrt(ratioQ20 << 12));
  int64_t peak = 0;
  for (int64_t x : mix) peak = std::max(peak, x < 0 ? -x : x);
  gain = std::min(gain, (int64_t{kPeakCeiling} << (16 + kFrac)) / std::max<int64_t>(1, peak));
  auto sample = [&](int64_t x) {
    return std::clamp<int64_t>((x * gain + (int64_t{1} << (15 + kFrac))) >> (16 + kFrac), -kPeakCeiling, kPeakCeiling);
  };

  // The file ends where the sound falls silent: the fade-out follows the last audible
  // sample, so the next sound on the channel does not wait through a silent tail. A
  // sound still audible at the score's end fades out over its last samples instead.
  int64_t lastAudible = -1;
  for (int64_t i = 0; i < static_cast<int64_t>(mix.size()); ++i) {
    const int64_t x = sample(mix[static_cast<std::size_t>(i)]);
    if (x >= kAudibleLevel || x <= -kAudibleLevel) lastAudible = i;
  }
  const int64_t fadeOut = MsToSamples(kFadeOutMs);
  const int64_t n = std::min<int64_t>(static_cast<int64_t>(mix.size()), lastAudible + 1 + fadeOut);
  mix.resize(static_cast<std::size_t>(n));
  for (int64_t i = std::max<int64_t>(0, n - fadeOut); i < n; ++i) {
    mix[static_cast<std::size_t>(i)] = mix[static_cast<std::size_t>(i)] * (n - 1 - i) / fadeOut;
  }

  std::vector<int16_t> out(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<int16_t>(sample(mix[i]));
  if (static_cast<int64_t>(out.size()) > MsToSamples(sound.maxMs)) {
    throw std::runtime_error(std::string(sound.file) + " is longer than " + std::to_string(sound.maxMs) + " ms");
  }
  return out;
}

namespace {

void WriteWave(const std::filesystem::path& file, const std::vector<int16_t>& samples) {
  std::string bytes;
  auto u16 = [&](uint32_t v) { bytes += static_cast<char>(v & 0xFF); bytes += static_cast<char>((v >> 8) & 0xFF); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  bytes += "RIFF";
  u32(36 + dataBytes);
  bytes += "WAVE";
  bytes += "fmt ";
  u32(16);
  u16(1);          // PCM
  u16(1);          // mono
  u32(kRate);
  u32(kRate * 2);  // bytes per second
  u16(2);          // bytes per sample frame
  u16(16);         // bits per sample
  bytes += "data";
  u32(dataBytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace

}  // namespace contentgen::sounds

namespace contentgen {

void WriteSounds(const std::filesystem::path& dataDir) {
  for (const sounds::Sound& sound : sounds::AllSounds()) sounds::WriteWave(dataDir / "dat" / sound.file, sounds::Render(sound));
}

}  // namespace contentgen
