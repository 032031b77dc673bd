// tolq-check [--assets DIR] [--graphs DIR]: reads project.json and loads the scenes it names,
// every table, scene, prefab (a view for every registered panel), state machine, clip,
// controller, material, atlas, sound and font, checks the tables and texts against each other
// and the font, and lists what is broken. With --graphs, every state machine is also written as
// a Graphviz graph (.dot, and .svg where Graphviz's `dot` is installed). Exit 0 when all is well,
// 1 when something is broken, 2 on a bad command line.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"
#include "tools/check/ContentCheck.h"
#include "tools/check/FsmGraph.h"

extern char** environ;

namespace {

// `dot` on the PATH, run without a shell (file names are passed as they are).
bool RunDot(const std::filesystem::path& in, const std::filesystem::path& out) {
    std::vector<std::string> args{"dot", "-Tsvg", in.string(), "-o", out.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "dot", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HaveDot() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::filesystem::path dot = std::filesystem::path(dirs.substr(at, end - at)) / "dot";
        std::error_code ec;
        if (std::filesystem::is_regular_file(dot, ec)) return true;
        at = end + 1;
    }
    return false;
}

int Graphs(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    try {
        files = TolqTools::WriteGraphs(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tolq-check: %s\n", e.what());
        return 1;
    }
    const bool dot = HaveDot();
    int failed = 0;
    for (const auto& f : files) {
        std::filesystem::path svg = f;
        svg.replace_extension(".svg");
        if (dot && !RunDot(f, svg)) {
            std::printf("tolq-check: dot could not draw %s\n", f.string().c_str());
            ++failed;
        }
    }
    std::printf("tolq-check: %zu state machine graph(s) in %s%s\n", files.size(),
                dir.string().c_str(),
                dot ? " (.dot and .svg)" : " (.dot only: install graphviz for .svg)");
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = "assets";
    std::optional<std::filesystem::path> graphs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--graphs" && i + 1 < argc) {
            graphs = argv[++i];
        } else {
            std::fprintf(stderr, "usage: tolq-check [--assets DIR] [--graphs DIR]\n");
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
    const int graphed = graphs ? Graphs(*graphs) : 0;
    Tolq::Engine::Renderer::Shutdown();
    return report.problems.empty() && graphed == 0 ? 0 : 1;
}
