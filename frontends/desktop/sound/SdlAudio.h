// The few SDL2 functions the wave mixer uses, as a table filled when the sound thread
// first asks for it. Where the build loads SDL2 at run time (ZABEL_SDL_RUNTIME: the
// shared library by name, through dlopen or LoadLibrary), the window's first frame
// needs none of SDL's libraries, and a machine without SDL2 runs the game silently.
// Elsewhere the table holds the functions linked in.
#pragma once
#include <SDL.h>

#include <initializer_list>

namespace zabel {

struct SdlAudio {
  SDL_bool (SDLCALL* SetHint)(const char*, const char*);
  int (SDLCALL* InitSubSystem)(Uint32);
  void (SDLCALL* QuitSubSystem)(Uint32);
  SDL_AudioDeviceID (SDLCALL* OpenAudioDevice)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
  void (SDLCALL* CloseAudioDevice)(SDL_AudioDeviceID);
  void (SDLCALL* PauseAudioDevice)(SDL_AudioDeviceID, int);
  void (SDLCALL* LockAudioDevice)(SDL_AudioDeviceID);
  void (SDLCALL* UnlockAudioDevice)(SDL_AudioDeviceID);
  SDL_RWops* (SDLCALL* RWFromConstMem)(const void*, int);
  SDL_AudioSpec* (SDLCALL* LoadWAV_RW)(SDL_RWops*, int, SDL_AudioSpec*, Uint8**, Uint32*);
  void (SDLCALL* FreeWAV)(Uint8*);
  int (SDLCALL* BuildAudioCVT)(SDL_AudioCVT*, SDL_AudioFormat, Uint8, int, SDL_AudioFormat, Uint8, int);
  int (SDLCALL* ConvertAudio)(SDL_AudioCVT*);
};

// SDL2's functions, or nullptr when its library cannot be loaded or lacks one of them.
// Loaded once per process and kept until it ends; safe to call from any thread.
const SdlAudio* LoadSdlAudio();

// The same from the first of these library names that loads and has every function
// (without the run-time loading: the linked functions, whatever the names). For tests.
const SdlAudio* LoadSdlAudioFrom(std::initializer_list<const char*> names);

}  // namespace zabel
