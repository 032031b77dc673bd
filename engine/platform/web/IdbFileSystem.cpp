#include "engine/platform/web/IdbFileSystem.h"

#include <emscripten.h>

namespace Tolq::Engine {

namespace {
// IndexedDB gets what the in-memory folder holds now; flushes never overlap.
void Flush() {
    EM_ASM({
        var f = Module.tolqFlush || (Module.tolqFlush = {running : false, again : false});
        function run() {
            f.running = true;
            FS.syncfs(
                false, function(err) {
                    if (err) console.error('tolq: saving to the browser storage failed: ' + err);
                    f.running = false;
                    if (f.again) {
                        f.again = false;
                        run();
                    } else if (Module.tolqOnFlushed) {
                        Module.tolqOnFlushed();
                    }
                });
        }
        if (f.running)
            f.again = true;
        else
            run();
    });
}
}  // namespace

std::filesystem::path IdbFileSystem::DefaultDataFolder(const std::string& applicationId) const {
    return std::filesystem::path(kFolder) / applicationId;
}

bool IdbFileSystem::WriteAtomic(const std::filesystem::path& file, std::string_view data,
                                bool shared, WriteStep failAfter, std::string* error) {
    const bool ok = PosixFileSystem::WriteAtomic(file, data, shared, failAfter, error);
    Flush();  // a stopped write leaves in storage what a crash would
    return ok;
}

bool IdbFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                           std::string* error) {
    const bool ok = PosixFileSystem::Rename(from, to, error);
    if (ok) Flush();
    return ok;
}

}  // namespace Tolq::Engine
