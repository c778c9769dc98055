// The sound effects' score and synthesiser, shared by the content generator and by the
// measuring tool tools/soundcheck (which draws the same voices as an oversampled
// reference and compares it with what the generator writes).
#pragma once
#include <cstdint>
#include <vector>

namespace contentgen::sounds {

constexpr int kRate = 22050;      // the files' sample rate
constexpr int kOversample = 8;    // the voices are drawn at 8 times the rate, then decimated
constexpr int32_t kFull = 32767;  // full scale of one wave shape

// ---------------------------------------------------------------------------------
// The score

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
  int volumePct;          // level in percent of full scale, before the file's loudness gain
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
  // The file's loudness relative to the common target, in tenths of a dB (0: on target).
  int loudnessOffsetDeciDb = 0;
};

// Every sound effect of the game, in the order they are written.
const std::vector<Sound>& AllSounds();

// ---------------------------------------------------------------------------------
// The laws every renderer of a voice follows

int MsToSamples(int ms);

// The phase step per output sample, in 1/2^32 of a cycle, for a note name.
uint32_t PhaseStep(const char* name);

// The phase step of output sample t (0 = the note's first) of a note, with its slide
// and the voice's vibrato. Within one output sample the phase grows linearly.
int64_t StepAt(const Voice& voice, const Note& note, int t);

// Envelope level 0..kFull at time t of a note `lengthSamples` output samples long, with
// t counted in 1/sub of an output sample (sub = 1 at the file's rate).
int32_t EnvelopeAt(const Envelope& e, int64_t t, int64_t lengthSamples, int sub);

// Output samples a note sounds for, release included.
int NoteSamples(const Voice& voice, const Note& note);

// The score's length in samples: the last note's end and a breath of silence. The file
// is this long or shorter: it ends kFadeOutMs after its last audible sample.
int SoundSamples(const Sound& sound);

// The shift registers: the starting state of a note, and one step. The output is bit 0.
uint32_t RegisterSeed(Wave wave);
uint32_t RegisterStep(Wave wave, uint32_t lfsr);

// How many register steps a noise or metal voice takes per cycle of its note's pitch.
constexpr int kRegisterStepsPerCycle = 16;

// The level of a pulse or triangle wave at a phase (1/2^32 of a cycle), -kFull..kFull.
int32_t ToneLevel(Wave wave, uint32_t phase);

// ---------------------------------------------------------------------------------
// The file's chain after the voices, applied the same way by the measuring tool to its
// reference: a gentle one-pole low-pass, then the fades at both ends. The fade-out
// ends the file: it starts right after the last audible sample (or kFadeOutMs before
// the score's end, if the sound is still audible there).
constexpr int kFadeInMs = 3;
constexpr int kFadeOutMs = 8;

// A sample is audible from -60 dB of full scale up (32768 / 1000 = 32.8): a file ends
// no more than kFadeOutMs (8 ms) after its last sample of at least this size.
constexpr int32_t kAudibleLevel = 33;

// The loudness every sound is scaled to: K-weighted, over its loudest 400 ms, in LUFS.
constexpr int kTargetLufs = -16;
// No sample is scaled above this (about -1 dB of full scale).
constexpr int32_t kPeakCeiling = 29000;

// The file's samples, exactly as written.
std::vector<int16_t> Render(const Sound& sound);

}  // namespace contentgen::sounds
