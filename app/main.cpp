// The game executable: window or headless, start-up, the frame loop.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Script.h"
#include "app/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "framework/core/TQEventManager.h"

namespace fs = std::filesystem;
using namespace Tolq::Engine;

namespace {

fs::path FindAssets(const TolqApp::Options& o, const char* argv0) {
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("TOLQ_ASSETS")) return env;
    // Next to the executable's build tree or the current folder.
    fs::path exe = fs::weakly_canonical(fs::path(argv0)).parent_path();
    for (fs::path p = exe; !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::exists(p / "assets" / "project.json")) return p / "assets";
    return "assets";
}

// Build settings: application identifier, launch key, first scene.
std::string LoadProject(const fs::path& assets) {
    const fs::path file = assets / "project.json";
    std::string err;
    auto text = Platform::ReadFile(file, &err);
    if (!text) throw std::runtime_error("cannot read " + file.string() + ": " + err);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    if (!j.is_object() || !j.value("applicationIdentifier", nlohmann::json()).is_string())
        throw std::runtime_error(file.string() + ": needs \"applicationIdentifier\"");
    Platform::SetApplicationIdentifier(j["applicationIdentifier"].get<std::string>());
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_string()) Platform::SetBuildSetting(it.key(), it->get<std::string>());
    return j.value("firstScene", std::string("Boot"));
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    int width = 0, height = 0;
};

Window OpenWindow(const TolqApp::Options& o, std::string& error) {
    Window w;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | (o.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    int ww = o.screenW, wh = o.screenH;
    if (!o.headless && !o.screenSet) {
        // A phone-shaped window that fits the desktop.
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0 && wh > mode.h - 80) {
            wh = mode.h - 80;
            ww = wh * 9 / 16;
        }
    }
    std::string title = Platform::BuildSetting("productName");
    w.window = SDL_CreateWindow(title.empty() ? "Tolq" : title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, ww, wh, flags);
    if (!w.window) {
        error = SDL_GetError();
        return w;
    }
    w.gl = SDL_GL_CreateContext(w.window);
    if (!w.gl) {
        error = std::string("OpenGL ES 3 context: ") + SDL_GetError();
        return w;
    }
    SDL_GL_SetSwapInterval(o.headless ? 0 : 1);
    SDL_GL_GetDrawableSize(w.window, &w.width, &w.height);
    return w;
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
    auto& loop = EngineLoop::Get();
    switch (e.event) {
        // Focus changes come first, so the pause hook sees the new focus.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            loop.NotifyFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            loop.NotifyFocus(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            loop.NotifyFocus(false);
            loop.NotifyPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            loop.NotifyFocus(true);
            loop.NotifyPause(false);
            break;
        default:
            break;
    }
}

int Run(const TolqApp::Options& o, const char* argv0, TolqApp::Script* script,
        TolqApp::Stats& stats) {
    const fs::path assets = FindAssets(o, argv0);
    std::string firstScene = LoadProject(assets);
    if (!o.scene.empty()) firstScene = o.scene;
    Resources::SetRoot(assets / "Resources");
    if (!o.dataDir.empty()) Platform::SetPersistentDataPath(o.dataDir);
    if (!o.lang.empty()) Platform::SetSystemLanguage(o.lang);

    if (o.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER") && o.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
    // One tap must never arrive twice: no touch events made from the mouse or the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "tolq-game: SDL: %s\n", SDL_GetError());
        return 1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string video = driver ? driver : "none";
    // Without a display SDL falls back to a driver that shows nothing; say so instead of
    // running an invisible game.
    if (!o.headless && (video == "offscreen" || video == "dummy" || video == "evdev"))
        Tolq::Log::Warning("tolq-game: no display found (SDL video driver '" + video +
                           "'): nothing will be shown; use --headless for runs without a window");
    std::string werr;
    const double windowStart = Profile::Seconds();
    Window win = OpenWindow(o, werr);
    stats.AddStartupPhase("window", Profile::Seconds() - windowStart);
    if (!win.window) {
        std::fprintf(stderr, "tolq-game: cannot open a window: %s\n", werr.c_str());
        SDL_Quit();
        return 1;
    }
    if (!win.gl) Tolq::Log::Warning("tolq-game: " + werr + "; drawing nothing");
    if (win.width == 0) SDL_GetWindowSize(win.window, &win.width, &win.height);
    Platform::SetScreen(win.width, win.height);
    Tolq::Log::Info(Tolq::Cat("Video: ", video, ", ", win.width, "x", win.height,
                              win.gl ? ", OpenGL ES 3" : ", no OpenGL ES context"));
    Platform::SetSafeAreaInsets(o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]);
    std::string rerr;
    if (!win.gl || !Renderer::InitGles(win.window, win.width, win.height, &rerr)) {
        if (win.gl) Tolq::Log::Warning("tolq-game: GLES renderer: " + rerr + "; drawing nothing");
        Renderer::InitNull(win.width, win.height);
    }

    auto& loop = EngineLoop::Get();
    // A script plays the phone: fingers, not the mouse.
    if (script) SimulatedInput::DeclareTouchDevice(true);
    loop.Startup(firstScene);

    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    int frame = 0;
    int rc = 0;
    bool running = true;
    while (running && !loop.QuitRequested() && (o.frames < 0 || frame < o.frames)) {
        stats.FrameBegin();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                running = false;
            else if (e.type == SDL_WINDOWEVENT)
                HandleWindowEvent(e.window);
            Input::HandleSdlEvent(e);
        }
        if (!running) break;
        if (script) {
            const auto status = script->Step();
            if (status == TolqApp::Script::Status::Done) break;
            if (status == TolqApp::Script::Status::Failed) {
                std::fprintf(stderr, "tolq-game: script failed: %s\n", script->failure().c_str());
                rc = 3;
                break;
            }
        }
        float dt = o.step;
        if (!o.headless) {
            Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<float>((now - last) / freq);
            last = now;
            if (dt > 0.1f) dt = 0.1f;  // a stall must not fast-forward the game
        }
        if (win.gl) {
            glViewport(0, 0, win.width, win.height);
            glClearColor(0.12f, 0.14f, 0.2f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        loop.Frame(dt);
        if (win.gl) SDL_GL_SwapWindow(win.window);
        stats.UpdateOverlay();
        stats.FrameEnd();
        ++frame;
        // Panels asked for on the command line open once the boot scene has handed over.
        if (frame == 2 && Tolq::TQEventManager::SP())
            for (int id : o.showPanels)
                Tolq::TQEventManager::SP()->ExecuteEvent("TQUIShow", {Tolq::Variant(id)});
    }
    loop.NotifyQuit();
    loop.Shutdown();
    if (!o.stats.empty()) {
        std::string serr;
        if (!stats.Write(o.stats, &serr)) {
            std::fprintf(stderr, "tolq-game: %s\n", serr.c_str());
            rc = rc ? rc : 1;
        }
    }
    if (!o.screenshot.empty() && !Renderer::SaveScreenshot(o.screenshot)) rc = 1;
    Renderer::Shutdown();
    if (win.gl) SDL_GL_DeleteContext(win.gl);
    SDL_DestroyWindow(win.window);
    SDL_Quit();
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    TolqApp::Stats stats;  // first, so start-up is measured from here
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = TolqApp::ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "tolq-game: %s\n%s", error.c_str(), TolqApp::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(TolqApp::Usage(), stdout);
        return 0;
    }
    std::optional<TolqApp::Script> script;
    if (!options->script.empty()) {
        try {
            script = TolqApp::Script::Load(options->script);
        } catch (const TolqApp::ScriptError& e) {
            std::fprintf(stderr, "tolq-game: %s\n", e.what());
            return 2;
        }
    }
    try {
        return Run(*options, argv[0], script ? &*script : nullptr, stats);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tolq-game: %s\n", e.what());
        return 1;
    }
}
