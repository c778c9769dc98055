// The wave mixer as the player hears it: SDL's disk driver writes everything the
// device plays into a file, so these tests read back what came out of channel 0.
// The device is asked for 16-bit stereo at 44100 Hz, which the disk driver grants.
#include "desktop/sound/WaveMix.h"

#include "desktop/sound/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zabel::WaveMix;

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A PCM wave file's bytes: `frames` frames of the same sample value on every channel.
// 8-bit samples are unsigned (128 is silence), 16-bit ones signed.
std::vector<uint8_t> PcmWave(int rate, int channels, int bits, int frames, int value) {
  int frameBytes = channels * bits / 8;
  uint32_t dataBytes = static_cast<uint32_t>(frames * frameBytes);
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLe(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, static_cast<uint32_t>(channels), 2);
  PutLe(out, static_cast<uint32_t>(rate), 4);
  PutLe(out, static_cast<uint32_t>(rate * frameBytes), 4);
  PutLe(out, static_cast<uint32_t>(frameBytes), 2);
  PutLe(out, static_cast<uint32_t>(bits), 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, dataBytes, 4);
  for (int i = 0; i < frames * channels; ++i) PutLe(out, static_cast<uint32_t>(value), bits / 8);
  return out;
}

std::vector<uint8_t> DeviceWave(int frames, int16_t value) {
  return PcmWave(44100, 2, 16, frames, value);
}

// The output as stretches of equal values, e.g. {0, 800}, {1000, 3000}, {0, ...}.
struct Stretch {
  int16_t value;
  size_t frames;
  bool operator==(const Stretch&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Stretch& r) {
  return os << "{" << r.value << " x" << r.frames << "}";
}

class WaveMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::temp_directory_path() / ("wavemix-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    out_ = dir_ / "device.raw";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Everything the device plays from now on goes into out_.
  void UseDiskDriver() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // ms per buffer: far faster than real time
  }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path p = dir_ / name;  // names here are UTF-8, as the locale's narrow paths are
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }

  // Holds the device's consumer: while it lives the audio thread takes nothing from
  // the mixer and writes nothing, so waves queued one after the other in its scope
  // meet with no gap between them however slow the test is between its plays. The
  // device is the mixer's, the one audio device open in this process; it opens on a
  // thread of its own, so the hold first waits for that opening to be over.
  class HeldDevice {
   public:
    explicit HeldDevice(const WaveMix& mix) {
      EXPECT_TRUE(mix.active()) << "the mixer opened no device";
      for (SDL_AudioDeviceID id = 1; id <= 64; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED) continue;
        EXPECT_EQ(device_, 0u) << "more than one audio device is open";
        device_ = id;
      }
      EXPECT_NE(device_, 0u) << "no audio device is open";
      if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~HeldDevice() {
      if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    HeldDevice(const HeldDevice&) = delete;
    HeldDevice& operator=(const HeldDevice&) = delete;

   private:
    SDL_AudioDeviceID device_ = 0;
  };

  // Waits until channel 0 is empty and the buffer holding its last samples is written.
  static void PlayOut(WaveMix& mix) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (mix.busy() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(mix.busy()) << "channel 0 never finished playing";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  // The device's output as one sample per frame (left channel), after checking that
  // both channels always agree; read once the mixer is gone and the file closed.
  std::vector<int16_t> Output() const {
    std::ifstream in(out_, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> left;
    for (size_t i = 0; i + 4 <= raw.size(); i += 4) {
      auto sample = [&](size_t at) {
        return static_cast<int16_t>(static_cast<uint8_t>(raw[at]) | (static_cast<uint8_t>(raw[at + 1]) << 8));
      };
      EXPECT_EQ(sample(i), sample(i + 2)) << "channels differ at frame " << i / 4;
      left.push_back(sample(i));
    }
    return left;
  }

  static std::vector<Stretch> Stretches(const std::vector<int16_t>& frames) {
    std::vector<Stretch> runs;
    for (int16_t v : frames) {
      if (runs.empty() || runs.back().value != v) runs.push_back({v, 0});
      ++runs.back().frames;
    }
    return runs;
  }
  // The stretches between the leading and trailing silence.
  static std::vector<Stretch> Sounded(const std::vector<int16_t>& frames) {
    auto runs = Stretches(frames);
    if (!runs.empty() && runs.front().value == 0) runs.erase(runs.begin());
    if (!runs.empty() && runs.back().value == 0) runs.pop_back();
    return runs;
  }

  fs::path dir_, out_;
};

TEST_F(WaveMixTest, WavesPlayedInARowComeOutOneAfterTheOtherWhole) {
  UseDiskDriver();
  std::string a = Write("a.wav", DeviceWave(3000, 1000));
  std::string b = Write("b.wav", DeviceWave(2000, -2000));
  {
    WaveMix mix;
    ASSERT_TRUE(mix.active());
    WaveMix::Handle ha = mix.OpenWave(a);
    WaveMix::Handle hb = mix.OpenWave(b);
    ASSERT_NE(ha, WaveMix::kNoHandle);
    ASSERT_NE(hb, WaveMix::kNoHandle);
    EXPECT_NE(ha, hb);
    {
      HeldDevice held(mix);
      mix.Play(ha);
      mix.Play(hb);
      mix.Play(mix.OpenWave(a));  // a fresh copy of the first, as each play opens one
    }
    PlayOut(mix);
  }
  // Not mixed (no 1000 + -2000), not cut, no gap between them.
  std::vector<Stretch> expected{{1000, 3000}, {-2000, 2000}, {1000, 3000}};
  EXPECT_EQ(Sounded(Output()), expected);
}

// Opens of an unchanged file share its samples; a file changed on disk between two
// opens must still be heard as it is now.
TEST_F(WaveMixTest, EachOpenHearsTheFileAsItIsNow) {
  UseDiskDriver();
  {
    WaveMix mix;
    std::string path = Write("se.wav", DeviceWave(1500, 1000));
    {
      HeldDevice held(mix);
      mix.Play(mix.OpenWave(path));
      mix.Play(mix.OpenWave(path));
      Write("se.wav", DeviceWave(1500, -500));
      mix.Play(mix.OpenWave(path));
    }
    PlayOut(mix);
  }
  std::vector<Stretch> expected{{1000, 3000}, {-500, 1500}};
  EXPECT_EQ(Sounded(Output()), expected);
}

// A file that has not changed for a while is converted once and kept; a change of
// its size or of its modification time is heard on the next open. Each case sets the
// times itself, an hour back, so the samples are kept.
TEST_F(WaveMixTest, KeptSamplesServeOnlyWhileSizeAndTimeAreUnchanged) {
  UseDiskDriver();
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct Case {
    const char* what;
    int frames;  // of the rewritten file
    std::chrono::seconds later;  // its modification time after the first
    std::vector<Stretch> expected;
  } cases[] = {
      {"another size, the same time", 1200, std::chrono::seconds(0), {{1000, 2000}, {-500, 1200}}},
      {"the same size, a later time", 1000, std::chrono::seconds(1), {{1000, 2000}, {-500, 1000}}},
      {"the same size and time: the kept samples", 1000, std::chrono::seconds(0), {{1000, 3000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      WaveMix mix;
      std::string path = Write("kept.wav", DeviceWave(1000, 1000));
      fs::last_write_time(path, old);
      // All opened before the first plays, so that channel 0 never runs dry between them.
      const WaveMix::Handle first = mix.OpenWave(path), second = mix.OpenWave(path);
      Write("kept.wav", DeviceWave(c.frames, -500));
      fs::last_write_time(path, old + c.later);
      const WaveMix::Handle third = mix.OpenWave(path);
      for (WaveMix::Handle h : {first, second, third}) mix.Play(h);
      PlayOut(mix);
    }
    EXPECT_EQ(Sounded(Output()), c.expected);
  }
}

TEST_F(WaveMixTest, WavesAreConvertedToTheDeviceFormat) {
  UseDiskDriver();
  // 0.1 s of 8-bit mono at 22050 Hz, unsigned 160 = signed 32 * 256 = 8192.
  std::string path = Write("low.wav", PcmWave(22050, 1, 8, 2205, 160));
  {
    WaveMix mix;
    mix.Play(mix.OpenWave(path));
    PlayOut(mix);
  }
  std::vector<int16_t> out = Output();
  auto first = std::find_if(out.begin(), out.end(), [](int16_t v) { return v != 0; });
  auto last = std::find_if(out.rbegin(), out.rend(), [](int16_t v) { return v != 0; }).base();
  ASSERT_LT(first, last) << "nothing was played";
  // Twice the frames at twice the rate; the resampler may soften the two edges.
  EXPECT_NEAR(static_cast<double>(last - first), 4410.0, 4410 * 0.02);
  EXPECT_NEAR(first[(last - first) / 2], 8192, 64);
}

TEST_F(WaveMixTest, FilesThatAreNotWholeWavesGiveNoHandleAndStaySilent) {
  UseDiskDriver();
  std::vector<uint8_t> good = DeviceWave(1000, 500);
  std::vector<uint8_t> cutData(good.begin(), good.end() - 1000);  // data chunk short
  std::vector<uint8_t> cutHeader(good.begin(), good.begin() + 30);  // inside "fmt "
  std::vector<uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', '\r', '\n'};
  std::vector<uint8_t> zeroChannels = PcmWave(44100, 2, 16, 10, 0);
  zeroChannels[22] = 0;
  const fs::path pipe = dir_ / "pipe.wav";  // an open of it would wait for a writer
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing file", (dir_ / "nothing.wav").string()},
      {"a folder", dir_.string()},
      {"a named pipe", pipe.string()},
      {"a device", "/dev/zero"},
      {"empty file", Write("empty.wav", {})},
      {"text file", Write("text.wav", text)},
      {"data chunk cut short", Write("cutdata.wav", cutData)},
      {"cut inside the header", Write("cuthead.wav", cutHeader)},
      {"no channels", Write("nochan.wav", zeroChannels)},
  };
  {
    WaveMix mix;
    ASSERT_TRUE(mix.active());
    for (const Case& c : cases) {
      WaveMix::Handle h = mix.OpenWave(c.path);
      EXPECT_EQ(h, WaveMix::kNoHandle) << c.what;
      mix.Play(h);
      mix.FreeWave(h);
    }
    EXPECT_EQ(mix.held(), 0u);
    PlayOut(mix);
  }
  EXPECT_TRUE(Sounded(Output()).empty());
}

// SDL's audio would otherwise catch SIGINT and SIGTERM, and Ctrl-C in the terminal
// would no longer end the game.
TEST_F(WaveMixTest, LeavesTheSignalsAlone) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  WaveMix mix;
  ASSERT_TRUE(mix.active());
  for (int signal : {SIGINT, SIGTERM}) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "signal " << signal;
  }
}

TEST_F(WaveMixTest, OpensUtf8Paths) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string path = Write("効果音.wav", DeviceWave(10, 1));
  WaveMix mix;
  EXPECT_NE(mix.OpenWave(path), WaveMix::kNoHandle);
}

TEST_F(WaveMixTest, WithoutASoundDeviceEveryCallIsHarmless) {
  setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
  std::string path = Write("a.wav", DeviceWave(100, 1000));
  WaveMix mix;
  EXPECT_FALSE(mix.active());
  WaveMix::Handle h = mix.OpenWave(path);
  EXPECT_EQ(h, WaveMix::kNoHandle);
  mix.Play(h);
  mix.Play(12345);
  mix.FreeWave(h);
  mix.FreeWave(12345);
  EXPECT_FALSE(mix.busy());
  EXPECT_EQ(mix.held(), 0u);
}

// A machine without SDL2's library: the game plays silently, as without a device.
TEST_F(WaveMixTest, WithoutSdlsLibraryEveryCallIsHarmless) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string path = Write("a.wav", DeviceWave(100, 1000));
  WaveMix mix([]() -> const zabel::SdlAudio* { return nullptr; });
  EXPECT_FALSE(mix.active());
  WaveMix::Handle h = mix.OpenWave(path);
  EXPECT_EQ(h, WaveMix::kNoHandle);
  mix.Play(h);
  mix.FreeWave(h);
  EXPECT_FALSE(mix.busy());
  EXPECT_EQ(mix.held(), 0u);
}

// SDL is loaded for the first call, however late it comes, and that call's sound
// plays whole; a mixer never called never loads it.
std::atomic<int> sdlLoads{0};
const zabel::SdlAudio* CountedLoad() {
  ++sdlLoads;
  return zabel::LoadSdlAudio();
}

TEST_F(WaveMixTest, SdlIsLoadedForTheFirstCallOnly) {
  UseDiskDriver();
  std::string path = Write("a.wav", DeviceWave(3000, 1000));
  sdlLoads = 0;
  {
    WaveMix unused(&CountedLoad);
  }
  EXPECT_EQ(sdlLoads, 0) << "a mixer that was never called loaded SDL";
  {
    WaveMix mix(&CountedLoad);
    // Longer than the start-up ever waited before opening the device by itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(sdlLoads, 0) << "loaded before any call";
    WaveMix::Handle h = mix.OpenWave(path);
    EXPECT_EQ(sdlLoads, 1);
    ASSERT_TRUE(mix.active());
    ASSERT_NE(h, WaveMix::kNoHandle);
    mix.Play(h);
    PlayOut(mix);
  }
  std::vector<Stretch> expected{{1000, 3000}};
  EXPECT_EQ(Sounded(Output()), expected) << "the first sound did not play whole";
}

// SDL's functions come from its shared library by name; a name that is not there
// gives no table, so the mixer above is what the game gets.
TEST(SdlAudio, LoadsEveryFunctionOrNone) {
  const zabel::SdlAudio* sdl = zabel::LoadSdlAudio();
  ASSERT_NE(sdl, nullptr);
  EXPECT_EQ(sdl, zabel::LoadSdlAudio()) << "loaded once per process";
  const auto* slots = reinterpret_cast<void* const*>(sdl);
  for (size_t i = 0; i < sizeof(zabel::SdlAudio) / sizeof(void*); ++i) EXPECT_NE(slots[i], nullptr) << i;
#if defined(ZABEL_SDL_RUNTIME)
  EXPECT_EQ(zabel::LoadSdlAudioFrom({"libzabel-no-such-library.so.0"}), nullptr);
  // The library the game links for nothing else is the one the tests' own SDL calls reach.
  EXPECT_EQ(reinterpret_cast<void*>(sdl->LockAudioDevice), reinterpret_cast<void*>(&SDL_LockAudioDevice));
#endif
}

TEST_F(WaveMixTest, PlayedWavesAreReleasedAndFreeingThemIsHarmless) {
  UseDiskDriver();
  std::string a = Write("a.wav", DeviceWave(500, 700));
  {
    WaveMix mix;
    WaveMix::Handle h = mix.OpenWave(a);
    EXPECT_EQ(mix.held(), 1u);
    mix.Play(h);
    PlayOut(mix);
    EXPECT_EQ(mix.held(), 0u) << "a played wave is still held";
    mix.FreeWave(h);
    mix.FreeWave(h);
    mix.Play(h);  // released: nothing to play
    PlayOut(mix);
    WaveMix::Handle unplayed = mix.OpenWave(a);
    EXPECT_EQ(mix.held(), 1u);
    mix.FreeWave(unplayed);
    EXPECT_EQ(mix.held(), 0u);
  }
  std::vector<Stretch> once{{700, 500}};
  EXPECT_EQ(Sounded(Output()), once);
}

TEST_F(WaveMixTest, FreeingAWaitingWaveTakesItOffTheQueue) {
  UseDiskDriver();
  setenv("SDL_DISKAUDIODELAY", "5", 1);
  // 2 s of sound: about 90 buffers of 5 ms; the device is held while the waves are
  // queued and one freed, so the second wave is still waiting then.
  std::string longWave = Write("long.wav", DeviceWave(88200, 300));
  std::string next = Write("next.wav", DeviceWave(1000, -300));
  std::string last = Write("last.wav", DeviceWave(1000, 900));
  {
    WaveMix mix;
    {
      HeldDevice held(mix);
      mix.Play(mix.OpenWave(longWave));
      WaveMix::Handle waiting = mix.OpenWave(next);
      mix.Play(waiting);
      mix.Play(mix.OpenWave(last));
      mix.FreeWave(waiting);
    }
    PlayOut(mix);
  }
  std::vector<Stretch> expected{{300, 88200}, {900, 1000}};
  EXPECT_EQ(Sounded(Output()), expected);
}

}  // namespace
