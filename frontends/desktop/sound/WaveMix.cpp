// The wave mixer over SDL2's audio subsystem. Channel 0 is a queue of waves that
// SDL's audio thread plays one after the other from our own callback; the game
// thread only adds to it and removes from it under the device lock.
#include "desktop/sound/WaveMix.h"

#include "desktop/sound/SdlAudio.h"
#include "records/FileError.h"
#include "records/TextReader.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

namespace zabel {

namespace {

// Holds the device lock for one scope; a closed device (0) locks nothing.
class DeviceLock {
 public:
  DeviceLock(const SdlAudio* sdl, SDL_AudioDeviceID device) : sdl_(sdl), device_(device) {
    if (device_ != 0) sdl_->LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_ != 0) sdl_->UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  const SdlAudio* sdl_;
  SDL_AudioDeviceID device_;
};

}  // namespace

WaveMix::WaveMix() : WaveMix(&LoadSdlAudio) {}

WaveMix::WaveMix(const SdlAudio* (*load)()) {
  opening_ = std::thread([this, load] {
    {
      // SDL and the libraries it brings are loaded for the first call that needs the
      // device: a game that plays nothing (the title) never maps them.
      std::unique_lock<std::mutex> lock(start_mutex_);
      start_.wait(lock, [this] { return start_state_ != StartState::kWaiting; });
      if (start_state_ == StartState::kCancelled) return;
      start_state_ = StartState::kWanted;
    }
    Open(load);
  });
}

void WaveMix::Ready() const {
  if (!opening_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(start_mutex_);
    if (start_state_ == StartState::kWaiting) start_state_ = StartState::kWanted;
  }
  start_.notify_all();
  opening_.join();
}

void WaveMix::Open(const SdlAudio* (*load)()) {
  // SDL's library is loaded here, off the window's path to its first frame. Without
  // it the mixer stays silent, as without a sound device.
  sdl_ = load();
  if (sdl_ == nullptr) return;
  // SDL would otherwise take over SIGINT and SIGTERM, and Ctrl-C would stop
  // reaching the window toolkit.
  sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The name the desktop's volume mixer shows for our stream.
  sdl_->SetHint(SDL_HINT_APP_NAME, "zabel2");
  sdl_->SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "zabel2");
  // A wave whose data chunk is cut short is a bad file, not a shorter sound.
  sdl_->SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  subsystem_ = true;

  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 2048;  // about 46 ms: few wakeups of the audio thread, no audible delay
  want.callback = &WaveMix::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = sdl_->OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (device_ == 0) return;
  format_ = have.format;
  channels_ = have.channels;
  rate_ = have.freq;
  silence_ = have.silence;
  sdl_->PauseAudioDevice(device_, 0);
}

WaveMix::~WaveMix() {
  {
    // A game that ends before the device was opened does not open it to close it.
    std::lock_guard<std::mutex> lock(start_mutex_);
    if (start_state_ == StartState::kWaiting) start_state_ = StartState::kCancelled;
  }
  Ready();
  if (device_ != 0) sdl_->CloseAudioDevice(device_);  // stops the callback for good
  device_ = 0;
  queue_.clear();
  opened_.clear();
  kept_.clear();
  if (subsystem_) sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

bool WaveMix::active() const {
  Ready();
  return device_ != 0;
}

std::shared_ptr<const WaveMix::Samples> WaveMix::Load(const std::string& path) {
  // The file as it is now: the samples kept from an earlier read serve while its size
  // and modification time are the same. A file written again within the file system's
  // clock tick keeps its time, so samples read less than two seconds after the file
  // was written are not trusted: such a file is read afresh on every open.
  namespace fs = std::filesystem;
  const fs::path file(std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  const std::uintmax_t size = fs::file_size(file, error);
  const fs::file_time_type modified = error ? fs::file_time_type{} : fs::last_write_time(file, error);
  if (error) {
    kept_.erase(path);
    return nullptr;
  }
  auto found = kept_.find(path);
  if (found != kept_.end() && found->second.size == size && found->second.modified == modified &&
      modified + std::chrono::seconds(2) < found->second.read)
    return found->second.samples;

  auto samples = Convert(path);
  if (!samples) {
    kept_.erase(path);
    return nullptr;
  }
  // When it still holds what an earlier read of it got, that copy is shared.
  if (found != kept_.end() && *found->second.samples == *samples) samples = found->second.samples;
  kept_[path] = Kept{size, modified, now, samples};
  return samples;
}

std::shared_ptr<const WaveMix::Samples> WaveMix::Convert(const std::string& path) const {
  // The bytes through the records layer's reader, which refuses a named pipe, a folder
  // or a device at once (an open of a pipe would wait for a writer), then parsed from
  // memory.
  namespace fs = std::filesystem;
  std::string bytes;
  try {
    bytes = ReadFileBytes(fs::path(std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size())));
  } catch (const FileError&) {
    return nullptr;
  }
  if (bytes.size() > static_cast<size_t>(SDL_MAX_SINT32)) return nullptr;
  SDL_RWops* file = sdl_->RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (file == nullptr) return nullptr;
  SDL_AudioSpec fileFormat{};
  Uint8* raw = nullptr;
  Uint32 rawLength = 0;
  if (sdl_->LoadWAV_RW(file, 1, &fileFormat, &raw, &rawLength) == nullptr) return nullptr;

  // One conversion of the whole wave (SDL 2.26's audio stream drops the resampler's
  // tail on flush; the converter does not).
  auto samples = std::make_shared<Samples>();
  SDL_AudioCVT cvt{};
  if (rawLength > static_cast<Uint32>(SDL_MAX_SINT32) / 8) {  // the converter counts in int
    sdl_->FreeWAV(raw);
    return nullptr;
  }
  bool ok = sdl_->BuildAudioCVT(&cvt, fileFormat.format, fileFormat.channels, fileFormat.freq,
                              static_cast<SDL_AudioFormat>(format_),
                              static_cast<Uint8>(channels_), rate_) >= 0;
  if (ok && cvt.needed == 0) {
    samples->assign(raw, raw + rawLength);
  } else if (ok) {
    samples->resize(static_cast<size_t>(rawLength) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(samples->data(), raw, rawLength);
    cvt.buf = samples->data();
    cvt.len = static_cast<int>(rawLength);
    ok = sdl_->ConvertAudio(&cvt) == 0;
    if (ok) {
      samples->resize(static_cast<size_t>(cvt.len_cvt));
      samples->shrink_to_fit();
    }
  }
  sdl_->FreeWAV(raw);
  if (!ok) return nullptr;
  return samples;
}

WaveMix::Handle WaveMix::OpenWave(const std::string& path) {
  Ready();
  if (device_ == 0) return kNoHandle;
  auto samples = Load(path);
  if (!samples) return kNoHandle;
  // 2^32 opens would wrap; skip no-handle and any handle still open.
  while (next_ == kNoHandle || opened_.count(next_) != 0) ++next_;
  Handle handle = next_++;
  opened_.emplace(handle, std::move(samples));
  return handle;
}

void WaveMix::Play(Handle wave) {
  Ready();
  if (device_ == 0 || wave == kNoHandle) return;
  auto it = opened_.find(wave);
  DeviceLock lock(sdl_, device_);
  if (it != opened_.end()) {
    // From here on channel 0 holds the wave; it goes when it has been played.
    queue_.push_back(Queued{wave, std::move(it->second), 0});
    opened_.erase(it);
    return;
  }
  // A wave played again while it still plays or waits queues once more.
  auto queued = std::find_if(queue_.begin(), queue_.end(),
                             [wave](const Queued& q) { return q.handle == wave; });
  if (queued != queue_.end()) queue_.push_back(Queued{wave, queued->samples, 0});
}

void WaveMix::FreeWave(Handle wave) {
  Ready();
  if (device_ == 0 || wave == kNoHandle) return;
  opened_.erase(wave);
  DeviceLock lock(sdl_, device_);
  std::erase_if(queue_, [wave](const Queued& q) { return q.handle == wave; });
}

bool WaveMix::busy() const {
  Ready();
  if (device_ == 0) return false;
  DeviceLock lock(sdl_, device_);
  return !queue_.empty();
}

size_t WaveMix::held() const {
  Ready();
  if (device_ == 0) return 0;
  DeviceLock lock(sdl_, device_);
  return opened_.size() + queue_.size();
}

void WaveMix::Callback(void* self, uint8_t* out, int len) {
  static_cast<WaveMix*>(self)->Fill(out, len);
}

// Runs on SDL's audio thread with the device lock held.
void WaveMix::Fill(uint8_t* out, int len) {
  size_t want = static_cast<size_t>(len);
  size_t done = 0;
  while (done < want && !queue_.empty()) {
    Queued& front = queue_.front();
    size_t left = front.samples->size() - front.pos;
    size_t n = std::min(left, want - done);
    std::memcpy(out + done, front.samples->data() + front.pos, n);
    front.pos += n;
    done += n;
    // Finished: the next wave starts in the same buffer, right where this one ended.
    if (front.pos == front.samples->size()) queue_.pop_front();
  }
  if (done < want) std::memset(out + done, silence_, want - done);
}

}  // namespace zabel
