// tolq-check [--assets DIR]: reads project.json and loads the scenes it names, every table,
// scene, prefab (a view for every registered panel), state machine, clip, controller, material,
// atlas, sound and font, and lists what is broken. Exit 0 when all is well, 1 when something is
// broken, 2 on a bad command line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"
#include "tools/check/ContentCheck.h"

int main(int argc, char** argv) {
    std::filesystem::path assets = "assets";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else {
            std::fprintf(stderr, "usage: tolq-check [--assets DIR]\n");
            return 2;
        }
    }
    if (!std::filesystem::is_directory(assets / "Resources")) {
        std::fprintf(stderr, "tolq-check: %s has no Resources folder\n", assets.string().c_str());
        return 2;
    }
    // Sounds are decoded, never played: no device to probe.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    Tolq::Log::SetEcho(false);
    Tolq::Engine::Resources::SetRoot(assets / "Resources");
    Tolq::Engine::Renderer::InitNull(640, 1136);
    const auto report = TolqTools::CheckContent();
    for (const auto& p : report.problems) {
        // Most loaders name the file themselves.
        if (p.message.rfind(p.file, 0) == 0)
            std::printf("%s\n", p.message.c_str());
        else
            std::printf("%s: %s\n", p.file.c_str(), p.message.c_str());
    }
    if (report.problems.empty())
        std::printf("tolq-check: %d files checked, all load\n", report.files);
    else
        std::printf("tolq-check: %d files checked, %zu problem(s)\n", report.files,
                    report.problems.size());
    Tolq::Engine::Renderer::Shutdown();
    return report.problems.empty() ? 0 : 1;
}
