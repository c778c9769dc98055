// soundcheck [--goals] DIR: measures the sound effects in DIR (the game's dat/ folder,
// or any folder of files with the same names) against a band-limited reference of the
// same voices, and prints each file's aliased-to-signal ratio and its loudness.
//
// The reference draws every voice of the score (tools/contentgen/Sounds.h) in double
// precision at 16 times the rate, each jump of a wave smoothed at its exact time by the
// generator's own kernel (a triangle two of its 8x samples wide), and takes it down to
// 22050 Hz through a long windowed-sinc low-pass that passes 0-10 kHz and stops
// everything from 11 kHz up: the voices as the generator means them, with nothing its
// coarser grid folds back. It then goes through the same one-pole low-pass and fades as
// the files, the fade-out ending where the file ends. Per file:
//   alias   the energy of (file - g * reference) against that of g * reference, where g
//           is the least-squares gain, over the whole file;
//   worst   the same over the worst 100 ms window (10 ms apart), among the windows
//           whose reference energy is within 30 dB of the file's loudest window;
//   (floor) what rounding to 16 bits alone leaves in that worst window;
//   LUFS    the K-weighted loudness (ITU-R BS.1770 weighting) over the loudest 400 ms,
//           silence past the end counting as silence;
//   peak    the highest sample, in dB of full scale;
//   true pk the highest point between the samples too (the file at 8 times its rate).
// Then, for every metal note, the pitch its register repeats at against the pitch it
// names (the 7-bit register repeats every 127 steps, 16 steps to a cycle of the note).
//
// With --clock-capped the reference's shift registers step at most once an output
// sample, as the generator once clocked them: for files made that way, this tells the
// folding from the wrong clock.
//
// With --goals it exits non-zero when a file aliases above -70 dB, or above -60 dB in
// its worst 100 ms, or lies more than 1 dB from its loudness target, or a metal note
// is off its pitch by more than 1 % (a sliding note is shown, not judged).
//
// With --plant-fold DB every file gets a steady folded tone DB below its own energy
// before it is measured: what the figures and the goals make of a known fault.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Sounds.h"

namespace {

namespace s = contentgen::sounds;

constexpr int kRefOversample = 16;
constexpr int kRefPhaseShift = 4;  // phase in 1/2^36 of a cycle: the step per output sample, added 16 times
// The half-width of the generator's edge smoothing (one sample at its 8 times the rate)
// in reference samples.
constexpr int kEdgeHalfWidth = kRefOversample / s::kOversample;
static_assert(kEdgeHalfWidth * s::kOversample == kRefOversample);
constexpr uint64_t kCycle = uint64_t{1} << (32 + kRefPhaseShift);
constexpr double kPi = 3.14159265358979323846;

uint64_t NextEdge(s::Wave wave, uint64_t x) {
  switch (wave) {
    case s::Wave::Pulse12:
    case s::Wave::Pulse25:
    case s::Wave::Pulse50: {
      const uint64_t duty8 = wave == s::Wave::Pulse12 ? 1 : wave == s::Wave::Pulse25 ? 2 : 4;
      const uint64_t cycle = x & ~(kCycle - 1);
      const uint64_t fall = cycle + (duty8 << (29 + kRefPhaseShift));
      return x < fall ? fall : cycle + kCycle;
    }
    case s::Wave::Triangle: return (x / (kCycle / 32) + 1) * (kCycle / 32);
    case s::Wave::Noise:
    case s::Wave::Metal: {
      const uint64_t len = kCycle / s::kRegisterStepsPerCycle;
      return (x / len + 1) * len;
    }
  }
  return x + kCycle;
}

bool IsNoise(s::Wave w) { return w == s::Wave::Noise || w == s::Wave::Metal; }

// With clockCapped, the shift registers step at most once an output sample, as the
// generator once drew them: that tells what folds from what is a wrong clock.
bool clockCapped = false;

int64_t ReferenceStep(const s::Voice& voice, const s::Note& note, int t) {
  const int64_t step = s::StepAt(voice, note, t);
  if (clockCapped && IsNoise(voice.wave)) return std::min<int64_t>(step, 0xFFFFFFFFll / s::kRegisterStepsPerCycle);
  return step;
}

void RenderNoteReference(const s::Voice& voice, const s::Note& note, std::vector<double>& mix) {
  const int64_t startOs = int64_t{s::MsToSamples(note.startMs)} * kRefOversample;
  const int length = s::MsToSamples(note.lengthMs);
  const int64_t totalOs = int64_t{s::NoteSamples(voice, note)} * kRefOversample;
  if (startOs + totalOs > static_cast<int64_t>(mix.size())) mix.resize(static_cast<std::size_t>(startOs + totalOs), 0.0);
  std::vector<double> wave(static_cast<std::size_t>(totalOs), 0.0);
  // As in the generator, sample t sounds the phase after t + 1 steps.
  uint32_t lfsr = s::RegisterSeed(voice.wave);
  auto noiseLevel = [](uint32_t r) { return (r & 1u) ? double{s::kFull} : -double{s::kFull}; };
  uint64_t phase = static_cast<uint64_t>(ReferenceStep(voice, note, 0)) << kRefPhaseShift;
  if (IsNoise(voice.wave)) {
    for (uint64_t edge = NextEdge(voice.wave, 0); edge <= phase; edge = NextEdge(voice.wave, edge)) lfsr = s::RegisterStep(voice.wave, lfsr);
  }
  double level = IsNoise(voice.wave) ? noiseLevel(lfsr) : s::ToneLevel(voice.wave, static_cast<uint32_t>(phase >> kRefPhaseShift));
  int64_t step = 0;
  wave[0] = level;
  for (int64_t k = 1; k < totalOs; ++k) {
    if ((k - 1) % kRefOversample == 0) step = ReferenceStep(voice, note, static_cast<int>((k - 1) / kRefOversample) + 1);
    const uint64_t before = phase;
    phase += static_cast<uint64_t>(step);
    for (uint64_t edge = NextEdge(voice.wave, before); edge <= phase; edge = NextEdge(voice.wave, edge)) {
      double next;
      if (IsNoise(voice.wave)) {
        lfsr = s::RegisterStep(voice.wave, lfsr);
        next = noiseLevel(lfsr);
      } else {
        next = s::ToneLevel(voice.wave, static_cast<uint32_t>(edge >> kRefPhaseShift));
      }
      const double jump = next - level;
      level = next;
      // The generator's own smoothing: the jump rises through a triangle two of its
      // samples wide (kOversample to an output sample), here drawn on the finer grid,
      // so that the reference holds the same tone and droop and only what the coarser
      // grid folds back is missing. d is how far sample k lies past the edge, in
      // reference samples; sample k + j sits (d + j) / kEdgeHalfWidth of a half-width
      // after it.
      const double d = static_cast<double>(phase - edge) / static_cast<double>(step);
      for (int j = -kEdgeHalfWidth; j < kEdgeHalfWidth; ++j) {
        const int64_t at = k + j;
        if (at < 0 || at >= totalOs) continue;
        const double u = (d + j) / kEdgeHalfWidth;  // -1 < u < 1
        const double smooth = u < 0 ? (1 + u) * (1 + u) / 2 : 1 - (1 - u) * (1 - u) / 2;
        wave[static_cast<std::size_t>(at)] += jump * (smooth - (j >= 0 ? 1 : 0));
      }
    }
    wave[static_cast<std::size_t>(k)] += level;
  }
  for (int64_t k = 0; k < totalOs; ++k) {
    const double env = s::EnvelopeAt(voice.env, k, length, kRefOversample);
    mix[static_cast<std::size_t>(startOs + k)] += wave[static_cast<std::size_t>(k)] * env / s::kFull * note.volumePct / 100.0;
  }
}

// The reference low-pass at 16x: a windowed sinc cut off at 10.5 kHz, 4 ms either side,
// in a 4-term Blackman-Harris window.
std::vector<double> ReferenceTaps() {
  const int m = 4 * s::kRate * kRefOversample / 1000;  // 4 ms
  const double fc = 10500.0 / (s::kRate * kRefOversample);
  std::vector<double> taps(static_cast<std::size_t>(m + 1));
  double sum = 0;
  for (int n = 0; n <= m; ++n) {
    const double sinc = n == 0 ? 2 * fc : std::sin(2 * kPi * fc * n) / (kPi * n);
    const double x = kPi * n / m;
    const double w = 0.35875 + 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) + 0.01168 * std::cos(3 * x);
    taps[static_cast<std::size_t>(n)] = sinc * w;
    sum += (n == 0 ? 1 : 2) * sinc * w;
  }
  for (double& t : taps) t /= sum;
  return taps;
}

// The reference for a file of fileSamples samples (the score's length or shorter).
std::vector<double> RenderReference(const s::Sound& sound, std::size_t fileSamples) {
  const int samples = s::SoundSamples(sound);
  std::vector<double> os(static_cast<std::size_t>(samples) * kRefOversample, 0.0);
  for (const s::Voice& voice : sound.voices)
    for (const s::Note& note : voice.notes) RenderNoteReference(voice, note, os);
  static const std::vector<double> taps = ReferenceTaps();
  const int64_t m = static_cast<int64_t>(taps.size()) - 1;
  const int64_t nOs = static_cast<int64_t>(os.size());
  std::vector<double> out(static_cast<std::size_t>(samples));
  for (int64_t n = 0; n < samples; ++n) {
    const int64_t c = n * kRefOversample;
    double acc = taps[0] * os[static_cast<std::size_t>(c)];
    for (int64_t j = 1; j <= m; ++j) {
      double pair = 0;
      if (c - j >= 0) pair += os[static_cast<std::size_t>(c - j)];
      if (c + j < nOs) pair += os[static_cast<std::size_t>(c + j)];
      acc += taps[static_cast<std::size_t>(j)] * pair;
    }
    out[static_cast<std::size_t>(n)] = acc;
  }
  double y = 0;
  for (double& x : out) {
    y += (x - y) * 200 / 256;
    x = y;
  }
  // The file ends where its generator cut it: the fade-out runs up to the file's end.
  if (fileSamples > out.size()) throw std::runtime_error("the file is longer than its score");
  out.resize(fileSamples);
  const int64_t len = static_cast<int64_t>(out.size());
  const int64_t fadeIn = s::MsToSamples(s::kFadeInMs);
  const int64_t fadeOut = s::MsToSamples(s::kFadeOutMs);
  for (int64_t i = 0; i < len; ++i) {
    if (i < fadeIn) out[static_cast<std::size_t>(i)] *= static_cast<double>(i) / fadeIn;
    const int64_t left = len - 1 - i;
    if (left < fadeOut) out[static_cast<std::size_t>(i)] *= static_cast<double>(left) / fadeOut;
  }
  return out;
}

// A 16-bit mono PCM wave file at the game's rate.
std::vector<double> ReadWave(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](std::size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8); };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    throw std::runtime_error(path.string() + " is not a wave file");
  std::size_t at = 12;
  bool formatOk = false;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = u32(at + 4);
    const std::size_t body = at + 8;
    if (body + size > bytes.size()) break;
    if (id == "fmt ") {
      formatOk = size >= 16 && u16(body) == 1 && u16(body + 2) == 1 && u32(body + 4) == s::kRate && u16(body + 14) == 16;
    } else if (id == "data") {
      if (!formatOk) throw std::runtime_error(path.string() + " is not 16-bit mono PCM at 22050 Hz");
      std::vector<double> out(size / 2);
      for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(u16(body + 2 * i));
      return out;
    }
    at = body + size + (size & 1u);
  }
  throw std::runtime_error(path.string() + " has no data");
}

struct Biquad {
  double b0, b1, b2, a1, a2;
  void Run(std::vector<double>& x) const {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
      const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = v;
      y2 = y1;
      y1 = y;
      v = y;
    }
  }
};

// The K-weighting's two analogue filters (ITU-R BS.1770) for a sample rate.
void KWeight(std::vector<double>& x, double rate) {
  {
    const double gainDb = 3.999843853973347, q = 0.7071752369554196, fc = 1681.974450955533;
    const double k = std::tan(kPi * fc / rate), vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    Biquad{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
           (1 - k / q + k * k) / a0}
        .Run(x);
  }
  {
    const double q = 0.5003270373238773, fc = 38.13547087602444;
    const double k = std::tan(kPi * fc / rate), a0 = 1 + k / q + k * k;
    Biquad{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0}.Run(x);
  }
}

double LoudestLufs(const std::vector<double>& samples) {
  std::vector<double> k(samples.size());
  for (std::size_t i = 0; i < k.size(); ++i) k[i] = samples[i] / 32768.0;
  KWeight(k, s::kRate);
  const std::size_t window = static_cast<std::size_t>(s::MsToSamples(400));
  double sum = 0, best = 0;
  for (std::size_t i = 0; i < k.size(); ++i) {
    sum += k[i] * k[i];
    if (i >= window) sum -= k[i - window] * k[i - window];
    best = std::max(best, sum);
  }
  return -0.691 + 10 * std::log10(best / static_cast<double>(window));
}

struct Aliasing {
  double whole;
  double worst;
  double worstAtMs;
  double worstFloor;  // what rounding to 16 bits alone leaves in that window, in dB
};

Aliasing MeasureAliasing(const std::vector<double>& file, const std::vector<double>& ref) {
  if (file.size() != ref.size()) throw std::runtime_error("the file's length differs from the score's");
  double fr = 0, rr = 0;
  for (std::size_t i = 0; i < file.size(); ++i) {
    fr += file[i] * ref[i];
    rr += ref[i] * ref[i];
  }
  const double g = fr / rr;
  std::vector<double> sig(file.size()), err(file.size());
  double se = 0, ss = 0;
  for (std::size_t i = 0; i < file.size(); ++i) {
    sig[i] = g * ref[i];
    err[i] = file[i] - sig[i];
    ss += sig[i] * sig[i];
    se += err[i] * err[i];
  }
  const std::size_t window = std::min(file.size(), static_cast<std::size_t>(s::MsToSamples(100)));
  const std::size_t hop = static_cast<std::size_t>(s::MsToSamples(10));
  struct W { double s, e; std::size_t at; };
  std::vector<W> windows;
  for (std::size_t at = 0; at + window <= file.size(); at += hop) {
    W w{0, 0, at};
    for (std::size_t i = at; i < at + window; ++i) {
      w.s += sig[i] * sig[i];
      w.e += err[i] * err[i];
    }
    windows.push_back(w);
  }
  double loudest = 0;
  for (const W& w : windows) loudest = std::max(loudest, w.s);
  Aliasing a{10 * std::log10(se / ss), -300, 0, -300};
  for (const W& w : windows) {
    if (w.s < loudest / 1000) continue;
    const double r = 10 * std::log10(std::max(w.e, 1e-30) / w.s);
    if (r > a.worst) {
      a.worst = r;
      a.worstAtMs = 1000.0 * static_cast<double>(w.at) / s::kRate;
      a.worstFloor = 10 * std::log10(static_cast<double>(window) / 12 / w.s);
    }
  }
  return a;
}

// A signal at 8 times its rate, by band-limited interpolation (a Hann-windowed sinc
// reaching 32 samples either side).
constexpr int kUp = 8;
std::vector<double> Upsample(const std::vector<double>& x) {
  constexpr int up = kUp, half = 32;
  std::vector<double> kernel(up * 2 * half);  // [p][k + half - 1]: weight of sample n + k for point n + p / up
  for (int p = 0; p < up; ++p) {
    for (int k = -half + 1; k <= half; ++k) {
      const double t = k - static_cast<double>(p) / up;  // distance from the point
      const double sinc = t == 0 ? 1 : std::sin(kPi * t) / (kPi * t);
      kernel[static_cast<std::size_t>(p * 2 * half + k + half - 1)] = sinc * (0.5 + 0.5 * std::cos(kPi * t / half));
    }
  }
  std::vector<double> y(x.size() * up, 0.0);
  for (std::size_t n = 0; n < x.size(); ++n) {
    for (int p = 0; p < up; ++p) {
      double acc = 0;
      for (int k = -half + 1; k <= half; ++k) {
        const int64_t i = static_cast<int64_t>(n) + k;
        if (i < 0 || i >= static_cast<int64_t>(x.size())) continue;
        acc += x[static_cast<std::size_t>(i)] * kernel[static_cast<std::size_t>(p * 2 * half + k + half - 1)];
      }
      y[n * up + static_cast<std::size_t>(p)] = acc;
    }
  }
  return y;
}

// The rate at which a signal repeats, in Hz, from its autocorrelation between lags of
// 1 and 20 ms, taken at 8 times the rate: the shortest lag that repeats nearly as well as
// the best one (what repeats every P also repeats every 2P).
double RepetitionHz(const std::vector<double>& x, std::size_t from, std::size_t count) {
  constexpr int up = kUp;
  const std::vector<double> y = Upsample(x);
  const int minLag = up * s::kRate / 1000, maxLag = up * s::kRate / 50;
  const std::size_t start = from * up, len = count * up;
  std::vector<double> r(static_cast<std::size_t>(maxLag + 2), 0.0);
  for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = start; i < start + len && i + static_cast<std::size_t>(lag) < y.size(); ++i) {
      const double a = y[i], b = y[i + static_cast<std::size_t>(lag)];
      xy += a * b;
      xx += a * a;
      yy += b * b;
    }
    r[static_cast<std::size_t>(lag)] = xy / std::sqrt(std::max(xx * yy, 1e-30));
  }
  int top = minLag;
  for (int lag = minLag; lag <= maxLag; ++lag)
    if (r[static_cast<std::size_t>(lag)] > r[static_cast<std::size_t>(top)]) top = lag;
  int best = top;
  for (int lag = minLag; lag <= maxLag; ++lag) {
    const double v = r[static_cast<std::size_t>(lag)];
    if (v >= 0.9 * r[static_cast<std::size_t>(top)] && v >= r[static_cast<std::size_t>(lag - 1)] &&
        v >= r[static_cast<std::size_t>(lag + 1)]) {
      best = lag;
      break;
    }
  }
  const double a = r[static_cast<std::size_t>(best - 1)], b = r[static_cast<std::size_t>(best)], c = r[static_cast<std::size_t>(best + 1)];
  const double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
  return up * static_cast<double>(s::kRate) / (best + shift);
}

// The pitch a voice's note has at output sample t, in Hz.
double NoteHzAt(const s::Voice& voice, const s::Note& note, int t) {
  return static_cast<double>(s::StepAt(voice, note, t)) * s::kRate / 4294967296.0;
}


// Adds to a file a steady tone at kFoldHz, `db` below the file's own energy: what a
// partial at 13 kHz folded back about half the rate would leave.
constexpr double kFoldHz = s::kRate - 13000.0;
void PlantFold(std::vector<double>& file, double db) {
  double energy = 0;
  for (double v : file) energy += v * v;
  const double amplitude = std::sqrt(2 * energy / static_cast<double>(file.size())) * std::pow(10.0, db / 20);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] += amplitude * std::sin(2 * kPi * kFoldHz * static_cast<double>(i) / s::kRate);
}

// The goals a file is held to with --goals.
constexpr double kAliasGoalDb = -70;       // over the whole file
constexpr double kWorstAliasGoalDb = -60;  // in its worst 100 ms

}  // namespace

int main(int argc, char** argv) {
  bool goals = false;
  bool plant = false;
  double plantDb = 0;
  std::filesystem::path dir;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--goals") == 0) goals = true;
    else if (std::strcmp(argv[i], "--clock-capped") == 0) clockCapped = true;
    else if (std::strcmp(argv[i], "--plant-fold") == 0 && i + 1 < argc) {
      plant = true;
      plantDb = std::atof(argv[++i]);
    } else dir = argv[i];
  }
  if (dir.empty()) {
    std::fprintf(stderr, "usage: %s [--goals] [--clock-capped] [--plant-fold DB] DIR   (DIR holds 1.wav, 2.wav, ...)\n",
                 argv[0]);
    return 2;
  }
  try {
    int missed = 0;
    std::printf("%-11s %8s %8s %9s %8s %8s %8s %8s %8s\n", "file", "alias dB", "worst dB", "(at ms)", "(floor)", "LUFS",
                "target", "peak dB", "true pk");
    for (const s::Sound& sound : s::AllSounds()) {
      std::vector<double> file = ReadWave(dir / sound.file);
      if (plant) PlantFold(file, plantDb);
      const Aliasing a = MeasureAliasing(file, RenderReference(sound, file.size()));
      const double lufs = LoudestLufs(file);
      const double target = s::kTargetLufs + sound.loudnessOffsetDeciDb / 10.0;
      double peak = 0, truePeak = 0;
      for (double v : file) peak = std::max(peak, std::abs(v));
      for (double v : Upsample(file)) truePeak = std::max(truePeak, std::abs(v));
      const bool ok = a.whole <= kAliasGoalDb && a.worst <= kWorstAliasGoalDb && std::abs(lufs - target) <= 1;
      if (!ok) ++missed;
      std::printf("%-11s %8.1f %8.1f %9.0f %8.1f %8.1f %8.1f %8.1f %8.1f%s\n", sound.file, a.whole, a.worst, a.worstAtMs,
                  a.worstFloor, lufs, target, 20 * std::log10(peak / 32768), 20 * std::log10(truePeak / 32768), ok ? "" : "   <- off goal");
    }
    // The metal notes, each drawn alone by the generator.
    std::printf("\nmetal notes as this generator draws them, each alone:\n%-11s %-5s %10s %10s\n", "file", "note",
                "names Hz", "repeats Hz");
    for (const s::Sound& sound : s::AllSounds()) {
      for (const s::Voice& voice : sound.voices) {
        if (voice.wave != s::Wave::Metal) continue;
        for (const s::Note& note : voice.notes) {
          s::Voice alone = voice;
          s::Note n = note;
          n.startMs = 0;
          alone.notes = {n};
          const std::vector<int16_t> pcm = s::Render(s::Sound{sound.file, 10000, {alone}, 0});
          const std::vector<double> x(pcm.begin(), pcm.end());
          // 40 ms in (a quarter in, for a short note), over 40 ms.
          const int from = s::MsToSamples(std::min(40, note.lengthMs / 4));
          const int count = s::MsToSamples(40);
          const double expected = NoteHzAt(voice, note, from + count / 2) * s::kRegisterStepsPerCycle / 127;
          const double measured = RepetitionHz(x, static_cast<std::size_t>(from), static_cast<std::size_t>(count));
          // A sliding note changes pitch within the window: shown, not held to the goal.
          const bool ok = note.slideTo != nullptr || std::abs(measured / expected - 1) <= 0.01;
          if (!ok) ++missed;
          std::printf("%-11s %-5s %10.1f %10.1f%s%s\n", sound.file, note.pitch, expected, measured,
                      note.slideTo ? "   (slides: shown only)" : "", ok ? "" : "   <- off pitch");
        }
      }
    }
    if (goals && missed > 0) {
      std::printf("\n%d figure(s) off goal\n", missed);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundcheck: %s\n", e.what());
    return 2;
  }
  return 0;
}
