/*
 * Fills a table of SDL2 function pointers for the wave mixer, either by symbol lookup in a library
 * opened at run time or from the functions linked in. LoadSdlAudio picks the platform's library
 * names and hands them to LoadSdlAudioFrom, which allocates the table and has Load fill it. A
 * table comes back only when every slot is bound; otherwise it is deleted and the caller gets
 * nullptr.
 */
#include "desktop/sound/SdlAudio.h"

#include <mutex>

#if defined(ZABEL_SDL_RUNTIME)
#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#endif

namespace zabel {

namespace {

#if defined(ZABEL_SDL_RUNTIME)

#if defined(_WIN32)
using Library = HMODULE;
Library OpenLibrary(const char* name) { return LoadLibraryA(name); }
void* Symbol(Library library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(library, name));
}
void CloseLibrary(Library library) { FreeLibrary(library); }
#else
using Library = void*;
// RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_LOCAL keeps
// SDL's symbols out of later libraries' lookups.
Library OpenLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL); }
void* Symbol(Library library, const char* name) { return dlsym(library, name); }
void CloseLibrary(Library library) { dlclose(library); }
#endif

template <typename F>
bool Bind(Library library, const char* name, F& slot) {
  slot = reinterpret_cast<F>(Symbol(library, name));
  return slot != nullptr;
}

// The table from one library; false (and the library closed) when a function is missing.
bool Fill(Library library, SdlAudio& api) {
  bool ok = Bind(library, "SDL_SetHint", api.SetHint);
  // The lookup stands before ok, so it runs even after a miss and each library tried overwrites
  // every slot.
  ok = Bind(library, "SDL_InitSubSystem", api.InitSubSystem) && ok;
  ok = Bind(library, "SDL_QuitSubSystem", api.QuitSubSystem) && ok;
  ok = Bind(library, "SDL_OpenAudioDevice", api.OpenAudioDevice) && ok;
  ok = Bind(library, "SDL_CloseAudioDevice", api.CloseAudioDevice) && ok;
  ok = Bind(library, "SDL_PauseAudioDevice", api.PauseAudioDevice) && ok;
  ok = Bind(library, "SDL_LockAudioDevice", api.LockAudioDevice) && ok;
  ok = Bind(library, "SDL_UnlockAudioDevice", api.UnlockAudioDevice) && ok;
  ok = Bind(library, "SDL_RWFromConstMem", api.RWFromConstMem) && ok;
  ok = Bind(library, "SDL_LoadWAV_RW", api.LoadWAV_RW) && ok;
  ok = Bind(library, "SDL_FreeWAV", api.FreeWAV) && ok;
  ok = Bind(library, "SDL_BuildAudioCVT", api.BuildAudioCVT) && ok;
  ok = Bind(library, "SDL_ConvertAudio", api.ConvertAudio) && ok;
  if (!ok) CloseLibrary(library);
  return ok;
}

// Tries the names in order: if the first opens but lacks a function, Fill closes it and the second
// is tried. On nullptr the table may hold dead addresses.
const SdlAudio* Load(std::initializer_list<const char*> names, SdlAudio& api) {
  for (const char* name : names) {
    Library library = OpenLibrary(name);
    // Kept open for the rest of the process: SDL's threads may outlive the mixer.
    if (library != nullptr && Fill(library, api)) return &api;
  }
  return nullptr;
}

#else

const SdlAudio* Load(std::initializer_list<const char*>, SdlAudio& api) {
  // Filled by position, so the order must match the fields of SdlAudio. LockAudioDevice and
  // UnlockAudioDevice share a signature: swapped, they would still compile.
  api = SdlAudio{&SDL_SetHint,         &SDL_InitSubSystem,    &SDL_QuitSubSystem, &SDL_OpenAudioDevice,
                 &SDL_CloseAudioDevice, &SDL_PauseAudioDevice, &SDL_LockAudioDevice,
                 &SDL_UnlockAudioDevice, &SDL_RWFromConstMem,  &SDL_LoadWAV_RW,    &SDL_FreeWAV,
                 &SDL_BuildAudioCVT,    &SDL_ConvertAudio};
  return &api;
}

#endif

}  // namespace

const SdlAudio* LoadSdlAudioFrom(std::initializer_list<const char*> names) {
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  SdlAudio* api = new SdlAudio{};  // lives as long as the library it points into
  const SdlAudio* loaded = Load(names, *api);
  if (loaded == nullptr) delete api;
  return loaded;
}

// The static is initialised once, even with several threads calling, and a nullptr is kept too: a
// failed load is not retried.
const SdlAudio* LoadSdlAudio() {
  // The names of SDL2's shared library with its ABI version, as the systems install it.
  static const SdlAudio* const api = LoadSdlAudioFrom({
#if defined(_WIN32)
      "SDL2.dll",
#elif defined(__APPLE__)
      "libSDL2-2.0.0.dylib", "libSDL2.dylib", "@rpath/SDL2.framework/SDL2",
#else
      "libSDL2-2.0.so.0",
#endif
  });
  return api;
}

}  // namespace zabel
