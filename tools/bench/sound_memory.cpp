// How much the sound layer holds on to over a long run: 10,000 plays the way the
// game makes them (open a fresh copy of the sound, queue it on channel 0, never free
// it; the last one is freed at shutdown), with SDL's dummy driver, which plays in
// real time. The plays come far faster than they can be heard, so nearly all of
// them are still waiting at the end: the worst case for memory.
// Goal: the resident size grows by at most 1 MB. Exits 1 when it grows more.
#include "desktop/sound/WaveMix.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An 8-bit mono 22050 Hz wave of `frames` frames, a square tone of the given period.
void WriteWave(const std::filesystem::path& path, int frames, int period) {
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLe(out, 36 + static_cast<uint32_t>(frames), 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, 1, 2);
  PutLe(out, 22050, 4);
  PutLe(out, 22050, 4);
  PutLe(out, 1, 2);
  PutLe(out, 8, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, static_cast<uint32_t>(frames), 4);
  for (int i = 0; i < frames; ++i) out.push_back((i / period) % 2 ? 96 : 160);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("sound-memory-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // A handful of effects of the lengths the game's have (0.2 s to 1 s).
  std::vector<std::string> sounds;
  for (int i = 0; i < 6; ++i) {
    fs::path p = dir / ("se" + std::to_string(i) + ".wav");
    WriteWave(p, 4410 + i * 3528, 20 + i * 7);
    sounds.push_back(p.string());
  }

  const int kPlays = 10000;
  int failed = 0;
  long before = 0, after = 0;
  size_t held = 0;
  double seconds = 0;
  {
    zabel::WaveMix mix;
    std::printf("device open: %s\n", mix.active() ? "yes (dummy driver)" : "no");
    zabel::WaveMix::Handle wave = zabel::WaveMix::kNoHandle;
    auto play = [&](int i) {
      zabel::WaveMix::Handle h = mix.OpenWave(sounds[static_cast<size_t>(i) % sounds.size()]);
      if (h == zabel::WaveMix::kNoHandle) {
        ++failed;
        return;
      }
      wave = h;
      mix.Play(h);
    };
    // Warm up: the first plays allocate the device's and the allocator's own pools.
    for (int i = 0; i < 60; ++i) play(i);
    before = ResidentKiB();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPlays; ++i) play(i);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    after = ResidentKiB();
    held = mix.held();
    mix.FreeWave(wave);
  }
  fs::remove_all(dir);

  long growth = after - before;
  std::printf("plays: %d in %.2f s, failed opens: %d\n", kPlays, seconds, failed);
  std::printf("plays still held by the mixer at the end: %zu\n", held);
  std::printf("resident before: %ld KiB, after: %ld KiB, growth: %ld KiB (goal: at most 1024 KiB)\n",
              before, after, growth);
  bool ok = failed == 0 && growth <= 1024;
  std::printf("%s\n", ok ? "within the goal" : "OVER THE GOAL");
  return ok ? 0 : 1;
}
