// The sound effects: small chiptune pieces played by pulse, triangle and noise voices.
//
// Each sound is a list of voices; each voice has one wave shape, one envelope and a
// list of notes (start and length in milliseconds, a pitch such as "C5" or "F#4",
// a loudness in percent of full scale, optionally a pitch to slide to). Everything
// is integer arithmetic, so the same lists always give the same bytes.
//
// Written as PCM wave files: 16 bits, mono, 22050 Hz. Every file starts and ends on
// a zero sample with a few milliseconds of fade, and stays below full scale.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Content.h"

namespace contentgen {
namespace {

constexpr int kRate = 22050;
constexpr int32_t kFull = 32767;
constexpr int32_t kPeakLimit = 29000;  // about -1 dB: headroom against clipping
constexpr int kFadeInMs = 3;
constexpr int kFadeOutMs = 8;

// ---------------------------------------------------------------------------------
// The voices

enum class Wave {
  Pulse12,   // thin, nasal pulse (duty 1/8)
  Pulse25,   // bright pulse (duty 1/4)
  Pulse50,   // round square wave
  Triangle,  // soft, stepped in 32 levels
  Noise,     // hiss from a 15-bit shift register
  Metal,     // buzzing, tonal noise from a 7-bit shift register (repeats every 127 steps)
};

// Attack rises from silence to the note's loudness, decay falls to the sustain level
// (percent of the loudness), which holds until the note's length is over; then the
// release falls to silence. A note shorter than attack + decay releases from where it is.
struct Envelope {
  int attackMs;
  int decayMs;
  int sustainPct;
  int releaseMs;
};

struct Note {
  int startMs;
  int lengthMs;
  const char* pitch;      // "C5", "F#4", "Bb3"; for noise it sets the hiss's brightness
  int volumePct;          // loudness in percent of full scale
  const char* slideTo = nullptr;  // glide linearly to this pitch over the note's length
};

struct Voice {
  Wave wave;
  Envelope env;
  std::vector<Note> notes;
  int vibratoPermille = 0;  // depth of the pitch wobble, in thousandths of the pitch
  int vibratoCentiHz = 0;   // its speed, in hundredths of a hertz
};

struct Sound {
  const char* file;
  int maxMs;
  std::vector<Voice> voices;
};

// ---------------------------------------------------------------------------------
// The sounds. Times in milliseconds from the start of the file.

// Envelopes shared by several sounds.
constexpr Envelope kPluck{2, 60, 40, 40};    // a short plucked note
constexpr Envelope kBlip{2, 30, 0, 10};      // a click
constexpr Envelope kChime{2, 300, 0, 30};    // a struck bell, fading
constexpr Envelope kBrass{8, 40, 75, 50};    // a held fanfare note
constexpr Envelope kHit{1, 120, 0, 20};      // a noise hit
constexpr Envelope kCrash{2, 350, 0, 40};    // a long noise crash

std::vector<Sound> AllSounds() {
  return {
      // The button click: one high blip with a speck of noise.
      {"1.wav", 1000,
       {{Wave::Pulse25, kBlip, {{0, 25, "E6", 30}}},
        {Wave::Noise, {1, 12, 0, 5}, {{0, 8, "C8", 10}}}}},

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
// The synthesiser

int MsToSamples(int ms) { return static_cast<int>(static_cast<int64_t>(ms) * kRate / 1000); }

// The phase step per sample, in 1/2^32 of a cycle, for a note name.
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

// Envelope level at sample t of a note of `length` samples, 0..kFull.
int32_t EnvelopeAt(const Envelope& e, int t, int length) {
  const int attack = std::max(1, MsToSamples(e.attackMs));
  const int decay = std::max(1, MsToSamples(e.decayMs));
  const int release = std::max(1, MsToSamples(e.releaseMs));
  const int32_t sustain = kFull * e.sustainPct / 100;
  auto held = [&](int u) -> int32_t {  // the level while the note is held
    if (u < attack) return static_cast<int32_t>(static_cast<int64_t>(kFull) * u / attack);
    u -= attack;
    if (u < decay) return kFull - static_cast<int32_t>(static_cast<int64_t>(kFull - sustain) * u / decay);
    return sustain;
  };
  if (t < length) return held(t);
  const int r = t - length;
  if (r >= release) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(held(length)) * (release - r) / release);
}

// One sample of the wave shape, -kFull..kFull. `lfsr` carries the noise state.
int32_t Shape(Wave wave, uint32_t phase, bool noiseClock, uint32_t& lfsr) {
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
    case Wave::Metal:
      if (noiseClock) {
        // Maximal-length registers (x^15 + x^14 + 1, x^7 + x^6 + 1): as many ones as
        // zeros, so the noise carries no offset that would thump at its start and end.
        const uint32_t top = wave == Wave::Metal ? 6 : 14;
        const uint32_t bit = (lfsr ^ (lfsr >> 1)) & 1u;
        lfsr = (lfsr >> 1) | (bit << top);
      }
      return (lfsr & 1u) ? kFull : -kFull;
  }
  return 0;
}

void RenderNote(const Voice& voice, const Note& note, std::vector<int64_t>& mix) {
  const int start = MsToSamples(note.startMs);
  const int length = MsToSamples(note.lengthMs);
  const int total = length + MsToSamples(voice.env.releaseMs) + 1;
  const bool noise = voice.wave == Wave::Noise || voice.wave == Wave::Metal;
  const int64_t from = PhaseStep(note.pitch);
  const int64_t to = note.slideTo ? PhaseStep(note.slideTo) : from;
  const uint32_t vibStep = static_cast<uint32_t>((static_cast<uint64_t>(voice.vibratoCentiHz) << 32) / (kRate * 100ull));
  uint32_t phase = 0;
  uint32_t vibPhase = 0;
  // Every noise note starts from the same register, so the same hiss each time; the seed
  // is one whose first few hundred steps already hold about as many ones as zeros.
  uint32_t lfsr = voice.wave == Wave::Metal ? 0x5Bu : 0x4B3Du;
  if (start + total > static_cast<int>(mix.size())) mix.resize(static_cast<std::size_t>(start + total), 0);
  for (int t = 0; t < total; ++t) {
    int64_t step = from + (to - from) * std::min(t, length) / std::max(1, length);
    if (voice.vibratoPermille != 0) {
      const int p = static_cast<int>(vibPhase >> 24);           // 0..255
      const int tri = p < 128 ? p - 64 : 191 - p;               // -64..63..-64
      step += step * voice.vibratoPermille * tri / (64 * 1000);
      vibPhase += vibStep;
    }
    bool clock = false;
    if (noise) {
      // The register steps at 16 times the note's frequency, at most once a sample.
      const uint64_t next = static_cast<uint64_t>(phase) + std::min<uint64_t>(static_cast<uint64_t>(step) * 16, 0xFFFFFFFFull);
      clock = next > 0xFFFFFFFFull;
      phase = static_cast<uint32_t>(next);
    } else {
      phase += static_cast<uint32_t>(step);
    }
    const int64_t level = EnvelopeAt(voice.env, t, length);
    const int64_t shape = Shape(voice.wave, phase, clock, lfsr);
    mix[static_cast<std::size_t>(start + t)] += shape * level / kFull * note.volumePct / 100;
  }
}

std::vector<int16_t> Render(const Sound& sound) {
  std::vector<int64_t> mix;
  for (const Voice& voice : sound.voices)
    for (const Note& note : voice.notes) RenderNote(voice, note, mix);
  mix.resize(mix.size() + static_cast<std::size_t>(MsToSamples(10)), 0);  // a breath of silence at the end

  // A gentle one-pole low-pass takes the sharpest edges off the square waves.
  int64_t y = 0;
  for (int64_t& x : mix) {
    y += (x - y) * 200 / 256;
    x = y;
  }
  // Fade in and out so the file starts and ends on silence.
  const int64_t n = static_cast<int64_t>(mix.size());
  const int64_t fadeIn = MsToSamples(kFadeInMs);
  const int64_t fadeOut = MsToSamples(kFadeOutMs);
  for (int64_t i = 0; i < n; ++i) {
    if (i < fadeIn) mix[static_cast<std::size_t>(i)] = mix[static_cast<std::size_t>(i)] * i / fadeIn;
    const int64_t left = n - 1 - i;
    if (left < fadeOut) mix[static_cast<std::size_t>(i)] = mix[static_cast<std::size_t>(i)] * left / fadeOut;
  }
  // Headroom: a mix louder than the limit is scaled down as a whole.
  int64_t peak = 0;
  for (int64_t x : mix) peak = std::max(peak, x < 0 ? -x : x);
  std::vector<int16_t> out(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const int64_t x = peak > kPeakLimit ? mix[i] * kPeakLimit / peak : mix[i];
    out[i] = static_cast<int16_t>(x);
  }
  if (static_cast<int64_t>(out.size()) > MsToSamples(sound.maxMs)) {
    throw std::runtime_error(std::string(sound.file) + " is longer than " + std::to_string(sound.maxMs) + " ms");
  }
  return out;
}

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

void WriteSounds(const std::filesystem::path& dataDir) {
  for (const Sound& sound : AllSounds()) WriteWave(dataDir / "dat" / sound.file, Render(sound));
}

}  // namespace contentgen
