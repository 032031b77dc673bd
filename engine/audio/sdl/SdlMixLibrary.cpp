/*
 * Opens the mixer's shared library and fills a table of function pointers from it by name. Tables
 * are kept by file name under one lock, so a load ahead on a worker and the later one share a
 * single table. A failed load is not kept, and the next call for that file tries again.
 */
#include "engine/audio/sdl/SdlMixLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"

namespace Tolq::Engine {

namespace {
template <class F>
bool Resolve(void* lib, const std::string& file, const char* name, F& fn, std::string& error) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
    if (fn) return true;
    const char* why = dlerror();
    error = Cat("the mixer library ", file, " has no ", name, why ? Cat(" (", why, ")") : "");
    return false;
}
}  // namespace

std::string SdlMixLibrary::DefaultFile() {
    const char* other = std::getenv("TOLQ_SDL2_MIXER");
    return other && *other ? other : TOLQ_SDL2_MIXER_SONAME;
}

const SdlMixLibrary* SdlMixLibrary::Load(const std::string& file, std::string& error) {
    static std::mutex lock;
    // Never destroyed, like the libraries: a load ahead may still run while the process exits.
    static auto& loaded = *new std::map<std::string, std::unique_ptr<SdlMixLibrary>>;
    std::lock_guard hold(lock);
    if (auto it = loaded.find(file); it != loaded.end()) return it->second.get();
    void* lib = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        error = Cat("cannot load the mixer library ", file, why ? Cat(" (", why, ")") : "");
        return nullptr;
    }
    auto t = std::make_unique<SdlMixLibrary>();
// Expands to true && Resolve(..."Mix_Init"...) && Resolve(..."Mix_Quit"...) and so on. The first
// missing name ends the chain, so error keeps the message about that one.
#define TOLQ_MIX_RESOLVE(name) &&Resolve(lib, file, "Mix_" #name, t->name, error)
    const bool all = true TOLQ_MIX_FUNCTIONS(TOLQ_MIX_RESOLVE);
#undef TOLQ_MIX_RESOLVE
    if (!all) {
        dlclose(lib);
        return nullptr;
    }
    // Never closed: the mixer's libraries start threads and register handlers of their own.
    return loaded.emplace(file, std::move(t)).first->second.get();
}

}  // namespace Tolq::Engine
