// placeholder until the sound layer lands: silent
#include "app/sound/WaveMix.h"
namespace zabel {
WaveMix::WaveMix() {}
WaveMix::~WaveMix() {}
bool WaveMix::active() const { return false; }
WaveMix::Handle WaveMix::OpenWave(const std::string&) { return kNoHandle; }
void WaveMix::Play(Handle) {}
void WaveMix::FreeWave(Handle) {}
}  // namespace zabel
