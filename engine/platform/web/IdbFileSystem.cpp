#include "engine/platform/web/IdbFileSystem.h"

#include <emscripten.h>

namespace Tolq::Engine {

namespace {
void Flush() {
    MAIN_THREAD_EM_ASM({ Module.tolqFlushData(); });  // a worker's write flushes the page's FS
}
}  // namespace

IdbFileSystem::IdbFileSystem() {
    // IndexedDB gets what the in-memory folder holds now; flushes never overlap, and one asked
    // for while another runs follows it. On the page's Module, so the page's last report can
    // wait for it and the browser test can drive it.
    EM_ASM({
        var f = (Module.tolqFlush = {running : false, again : false});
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
        Module.tolqFlushData = function() {
            if (f.running)
                f.again = true;
            else
                run();
        };
    });
}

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
