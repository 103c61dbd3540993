// The loader of sdl_library.h: it names the real functions, so it goes
// without the header's redirects.
#define SORTIE_SDL_LOADER
#include "platform/render/sdl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace eng::sdl {

Api api;

namespace {

// Opens `file` and fills every listed entry from it; all or nothing.
template <typename Fill>
bool Open(const char* file, std::string* error, Fill fill) {
  void* lib = dlopen(file, RTLD_NOW | RTLD_GLOBAL);
  if (!lib) {
    if (error) *error = std::string("cannot open ") + file + ": " + dlerror();
    return false;
  }
  const char* missing = fill(lib);
  if (missing) {
    if (error) *error = std::string(file) + " lacks " + missing;
    return false;
  }
  return true;
}

#define SORTIE_SDL_FILL(name)                                                          \
  if (void* f = dlsym(lib, #name)) {                                                   \
    api.name = reinterpret_cast<decltype(api.name)>(f);                                \
  } else {                                                                             \
    return #name;                                                                      \
  }

struct Once {
  std::once_flag flag;
  bool ok = false;
  std::string error;
};

// Open(file) the first time, its outcome every time.
template <typename Fill>
bool OpenOnce(Once& once, const char* file, std::string* error, Fill fill) {
  std::call_once(once.flag, [&] { once.ok = Open(file, &once.error, fill); });
  if (!once.ok && error) *error = once.error;
  return once.ok;
}

}  // namespace

bool Load(std::string* error) {
  static Once once;
  return OpenOnce(once, "libSDL2-2.0.so.0", error, [](void* lib) -> const char* {
    SORTIE_SDL_FUNCTIONS(SORTIE_SDL_FILL)
    return nullptr;
  });
}

bool LoadMixer(std::string* error) {
  static Once once;
  return Load(error) && OpenOnce(once, "libSDL2_mixer-2.0.so.0", error, [](void* lib) -> const char* {
           SORTIE_MIX_FUNCTIONS(SORTIE_SDL_FILL)
           return nullptr;
         });
}

}  // namespace eng::sdl
