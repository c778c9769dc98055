// The wave mixer: the game's sound output. Waves are opened from files into memory
// (converted to the device's format), played on channel 0 by queueing behind what
// channel 0 is still playing, and freed. Nothing here ever reports a failure to the
// game: with no sound device every call succeeds silently or returns no handle.
//
// The device opens on a thread of its own at the first call, so that a window shows its
// first frame before the sound system starts (which can take a while: without a
// session bus SDL starts one), and a game that plays nothing (the title) never maps
// SDL and the libraries it brings. That thread is also where SDL2's library is loaded, where the build
// loads it at run time (SdlAudio.h): without it the mixer is silent. Every call waits
// for that opening to be over first, so the first sound is queued on an open device
// and plays whole, in order.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace zabel {

struct SdlAudio;

class WaveMix {
 public:
  using Handle = uint32_t;  // 0 is no handle
  static constexpr Handle kNoHandle = 0;

  // Starts the thread that opens the audio output (SDL's audio subsystem alone) and
  // returns at once. No device: stays silent.
  WaveMix();
  // The same with SDL's functions from `load` (called on the opening thread; nullptr
  // for none: a machine without SDL2's library).
  explicit WaveMix(const SdlAudio* (*load)());
  ~WaveMix();
  WaveMix(const WaveMix&) = delete;
  WaveMix& operator=(const WaveMix&) = delete;

  // True when a sound device is open.
  bool active() const;
  // Reads a wave file (UTF-8 path) into memory; kNoHandle when it cannot be read or
  // is not a valid wave file.
  Handle OpenWave(const std::string& path);
  // Queues the wave on channel 0 behind whatever is still playing there; it plays
  // once. A wave's memory is released once it has finished playing.
  void Play(Handle wave);
  // Releases a wave (stopping it if it still plays or waits); no-op for a wave that
  // already finished and was released, or for kNoHandle.
  void FreeWave(Handle wave);

  // True while channel 0 plays a wave or has waves waiting.
  bool busy() const;
  // Waves opened and not yet played or freed, plus plays waiting or playing on
  // channel 0: what the mixer holds on to. For tests and the memory bench.
  size_t held() const;

 private:
  // Samples in the device's format. Shared between the opens of one unchanged file,
  // so a burst of plays of the same sound holds one copy of it.
  using Samples = std::vector<uint8_t>;
  struct Queued {
    Handle handle;
    std::shared_ptr<const Samples> samples;
    size_t pos;  // bytes already played
  };

  // A wave's converted samples, kept while its file stays as it was read.
  struct Kept {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified, read;
    std::shared_ptr<const Samples> samples;
  };

  static void Callback(void* self, uint8_t* out, int len);
  void Fill(uint8_t* out, int len);
  void Open(const SdlAudio* (*load)());  // on the opening thread
  void Ready() const;  // waits for the opening thread to be over
  std::shared_ptr<const Samples> Load(const std::string& path);
  std::shared_ptr<const Samples> Convert(const std::string& path) const;

  // The opening thread waits for the window's start-up or the first call, whichever
  // comes first; a mixer destroyed before either never opens the device.
  enum class StartState { kWaiting, kWanted, kCancelled };
  mutable std::mutex start_mutex_;
  mutable std::condition_variable start_;
  mutable StartState start_state_ = StartState::kWaiting;
  mutable std::thread opening_;

  const SdlAudio* sdl_ = nullptr;  // SDL's functions; none when its library is missing
  uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 is none
  bool subsystem_ = false;
  int format_ = 0, channels_ = 0, rate_ = 0;
  uint8_t silence_ = 0;
  Handle next_ = 1;
  // Opened and not yet played (game thread only).
  std::unordered_map<Handle, std::shared_ptr<const Samples>> opened_;
  // The samples of each file read, with its size and modification time (game thread only).
  std::unordered_map<std::string, Kept> kept_;
  // Channel 0: front plays, the rest wait. Shared with the audio thread: touched
  // only under SDL's device lock.
  std::deque<Queued> queue_;
};

}  // namespace zabel
