// The wave mixer: the game's sound output. Waves are opened from files into memory
// (converted to the device's format), played on channel 0 by queueing behind what
// channel 0 is still playing, and freed. Nothing here ever reports a failure to the
// game: with no sound device every call succeeds silently or returns no handle.
#pragma once
#include <cstdint>
#include <string>

namespace zabel {

class WaveMix {
 public:
  using Handle = uint32_t;  // 0 is no handle
  static constexpr Handle kNoHandle = 0;

  // Opens the audio output (SDL's audio subsystem alone). No device: stays silent.
  WaveMix();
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
};

}  // namespace zabel
