#pragma once
// SDL2_mixer's functions, from the library loaded at run time instead of linked: it pulls in
// dozens of decoder and sound-server libraries the engine never uses (it decodes its own sounds
// and uses the mixer only to mix channels). Loaded locally, they stay out of the process's global
// symbol scope, which every later dlopen (the GL driver) and lazily bound call searches.
#include <SDL_mixer.h>

#include <string>

namespace Tolq::Engine {

struct SdlMixLibrary {
    // Loads `file` (a soname or a path) with every function below, once per process; nullptr,
    // with error naming the library and what is missing, when it cannot. A table stays valid for
    // the process: chunks freed at exit, after the device closed, still reach theirs.
    static const SdlMixLibrary* Load(const std::string& file, std::string& error);
    // The installed library's soname, or TOLQ_SDL2_MIXER when set (another build of the mixer).
    static std::string DefaultFile();

// Every mixer function the backend calls, each a field named without the prefix (Mix().Playing).
// Kept by hand: clang-format lays this list out differently from one run to the next.
// clang-format off
#define TOLQ_MIX_FUNCTIONS(X) \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(QuerySpec) X(AllocateChannels) \
    X(QuickLoad_RAW) X(FreeChunk) X(PlayChannel) X(HaltChannel) X(Playing) X(Pause) \
    X(Resume) X(Volume) X(HookMusic)
// clang-format on
#define TOLQ_MIX_FIELD(name) decltype(&::Mix_##name) name = nullptr;
    TOLQ_MIX_FUNCTIONS(TOLQ_MIX_FIELD)
#undef TOLQ_MIX_FIELD
};

}  // namespace Tolq::Engine
