// The game executable: window or headless, start-up, the frame loop.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/Script.h"
#include "app/SdkBackend.h"
#include "app/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/QuietStderr.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProjectFile.h"
#include "engine/render/Renderer.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUIMananger.h"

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
    const ProjectFile project = ProjectFile::Read(assets / "project.json");
    Platform::SetApplicationIdentifier(project.applicationIdentifier);
    for (const auto& [key, value] : project.settings) Platform::SetBuildSetting(key, value);
    return project.firstScene;
}

template <class List>
std::string Joined(const List& items) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ", ";
        out += Tolq::Cat(item);
    }
    return out;
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    int width = 0, height = 0;
    bool vsync = false;  // the driver accepted a swap interval of one
    int refreshHz = 60;  // the display's rate, 60 when it does not say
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
    if (o.headless)
        SDL_GL_SetSwapInterval(0);
    else
        w.vsync = SDL_GL_SetSwapInterval(1) == 0;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(w.window, &mode) == 0 && mode.refresh_rate > 0)
        w.refreshHz = mode.refresh_rate;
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
    if (!o.scene.empty() && !SceneManager::SceneExists(o.scene)) {
        std::fprintf(stderr, "tolq-game: --scene: no scene named '%s'; the scenes are: %s\n",
                     o.scene.c_str(), Joined(SceneManager::SceneNames()).c_str());
        return 2;
    }
    if (!o.dataDir.empty()) Platform::SetPersistentDataPath(o.dataDir);
    if (!o.lang.empty()) Platform::SetSystemLanguage(o.lang);
    for (auto& [key, value] : o.settings) Platform::SetBuildSetting(key, value);
    TolqApp::StartSdkBackend(o);

    if (o.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER") && o.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
    // One tap must never arrive twice: no touch events made from the mouse or the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const char* noDisplay = "tolq-game: no display (%s); set DISPLAY or run with --headless\n";
    int sdl = 0;
    {
        // A missing display is said once, below, not in the display libraries' own lines.
        std::optional<Tolq::QuietStderr> quiet;
        if (!o.headless) quiet.emplace();
        sdl = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    }
    if (sdl != 0) {
        if (o.headless)
            std::fprintf(stderr, "tolq-game: SDL: %s\n", SDL_GetError());
        else
            std::fprintf(stderr, noDisplay, SDL_GetError());
        return 1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string video = driver ? driver : "none";
    // Without a display SDL may fall back to a driver that shows nothing: a windowed run would
    // go on invisibly.
    if (!o.headless && (video == "offscreen" || video == "dummy" || video == "evdev")) {
        std::fprintf(stderr, noDisplay, ("SDL video driver '" + video + "'").c_str());
        SDL_Quit();
        return 1;
    }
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
    Tolq::Log::Info(Tolq::Cat(
        "Video: ", video, ", ", win.width, "x", win.height,
        win.gl ? ", OpenGL ES 3" : ", no OpenGL ES context",
        o.headless ? ", uncapped"
                   : Tolq::Cat(win.vsync ? ", vsync" : ", no vsync", ", ", win.refreshHz, " Hz")));
    Platform::SetSafeAreaInsets(o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]);
    std::string rerr;
    if (!win.gl || !Renderer::InitGles(win.window, win.width, win.height, &rerr)) {
        if (win.gl) Tolq::Log::Warning("tolq-game: GLES renderer: " + rerr + "; drawing nothing");
        Renderer::InitNull(win.width, win.height);
    }

    auto& loop = EngineLoop::Get();
    int rcBeforeLoop = 0;
    // A script plays the phone: fingers, not the mouse.
    if (script) SimulatedInput::DeclareTouchDevice(true);
    if (!loop.Startup(firstScene)) {
        std::fprintf(stderr, "tolq-game: the first scene '%s' did not load (the error is above)\n",
                     firstScene.c_str());
        rcBeforeLoop = 1;
    }
    for (int id : o.showPanels)
        if (rcBeforeLoop == 0 && !Tolq::TQUIMananger::SP()->GetUICtrl(id)) {
            std::fprintf(stderr,
                         "tolq-game: --show-panel: no panel with id %d; the panels are: %s\n", id,
                         Joined(Tolq::TQUIMananger::SP()->RegisteredIds()).c_str());
            rcBeforeLoop = 2;
        }

    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // A window presents with vsync where it can, else at most at the display rate; headless
    // runs step as fast as they can.
    FramePacer pacer(o.headless ? 0 : win.refreshHz, win.vsync);
    int frame = 0;
    int rc = rcBeforeLoop;
    bool running = rc == 0;
    while (running && !loop.QuitRequested() && (o.frames < 0 || frame < o.frames)) {
        const double wait = pacer.Delay(static_cast<double>(SDL_GetPerformanceCounter()) / freq);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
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
    if (!options->stats.empty()) stats.KeepAllFrames();
    std::optional<TolqApp::Script> script;
    if (!options->script.empty()) {
        try {
            script = TolqApp::Script::Load(options->script);
            script->SetOutputFolder(TolqApp::Script::DefaultOutputFolder(options->screenshot));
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
