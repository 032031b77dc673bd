// The game executable: window or headless, start-up, the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/Script.h"
#include "app/SdkBackend.h"
#include "app/Stats.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/QuietStderr.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/web/PageMouse.h"
#include "engine/input/web/WebInput.h"
#include "engine/platform/web/IdbFileSystem.h"
#include "engine/platform/web/WebWindow.h"
#else
#include "engine/input/sdl/SdlInput.h"
#endif
#include "engine/platform/FramePacer.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProjectFile.h"
#ifndef __EMSCRIPTEN__
#include "engine/platform/sdl/SdlClock.h"
#include "engine/platform/sdl/SdlWindow.h"
#endif
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/FontPreload.h"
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
ProjectFile LoadProject(const fs::path& assets) {
    ProjectFile project = ProjectFile::Read(assets / "project.json");
    Platform::SetApplicationIdentifier(project.applicationIdentifier);
    for (const auto& [key, value] : project.settings) Platform::SetBuildSetting(key, value);
    return project;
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

int Run(const TolqApp::Options& o, const char* argv0, TolqApp::Script* script,
        TolqApp::Stats& stats) {
    const fs::path assets = FindAssets(o, argv0);
    const ProjectFile project = LoadProject(assets);
    std::string firstScene = o.scene.empty() ? project.firstScene : o.scene;
    Resources::SetRoot(assets / "Resources");
    if (!o.scene.empty() && !SceneManager::SceneExists(o.scene)) {
        std::fprintf(stderr, "tolq-game: --scene: no scene named '%s'; the scenes are: %s\n",
                     o.scene.c_str(), Joined(SceneManager::SceneNames()).c_str());
        return 2;
    }
#ifdef __EMSCRIPTEN__
    // The player's files live in the browser's storage (the page mounts and loads it).
    Platform::InstallFileSystem(std::make_unique<IdbFileSystem>());
#endif
    if (!o.dataDir.empty()) Platform::SetPersistentDataPath(o.dataDir);
    if (!o.lang.empty()) Platform::SetSystemLanguage(o.lang);
    for (auto& [key, value] : o.settings) Platform::SetBuildSetting(key, value);
    // The environment is written before any thread starts (the SDK's, the font's preload).
    if (!std::getenv("SDL_AUDIODRIVER") && o.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
    TolqApp::StartSdkBackend(o);

    WindowConfig config;
    const std::string title = Platform::BuildSetting("productName");
    if (!title.empty()) config.title = title;
    config.width = o.screenW;
    config.height = o.screenH;
    config.headless = o.headless;
    config.fitDesktop = !o.screenSet;
#ifdef __EMSCRIPTEN__
    WebWindow window;
    WebInput::Attach();
#else
    SdlWindow window;
    SdlInput::Attach();
#endif
    // The window takes tens of milliseconds, nearly all of it loading and starting the GL
    // driver: the default font opens meanwhile, and the first screens' pictures decode.
    PreloadDefaultFont();
    for (const std::string& picture : project.startPictures) Texture2D::Prefetch(picture);
    std::string werr;
    const double windowStart = Profile::Seconds();
    const bool opened = window.Open(config, &werr);
    stats.AddStartupPhase("window", Profile::Seconds() - windowStart);
    // The first scene's sounds open the audio device: its library loads meanwhile.
    AudioMixer::PrepareOutput();
    if (!opened) {
        std::fprintf(stderr, "tolq-game: %s\n", werr.c_str());
        return 1;
    }
    const WindowInfo& win = window.Info();
    if (!win.gpu) Tolq::Log::Warning("tolq-game: " + werr + "; drawing nothing");
    Platform::SetScreen(win.width, win.height);
    Tolq::Log::Info(Tolq::Cat(
        "Video: ", win.driver, ", ", win.width, "x", win.height,
        win.gpu ? ", OpenGL ES 3" : ", no OpenGL ES context",
        o.headless ? ", uncapped"
                   : Tolq::Cat(win.vsync ? ", vsync" : ", no vsync", ", ", win.refreshHz, " Hz")));
    Platform::SetSafeAreaInsets(o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]);
    std::string rerr;
    if (!win.gpu || !Renderer::InitGles(win.width, win.height, &rerr)) {
        if (win.gpu) Tolq::Log::Warning("tolq-game: GLES renderer: " + rerr + "; drawing nothing");
        Renderer::InitNull(win.width, win.height);
    }

    auto& loop = EngineLoop::Get();
    int rcBeforeLoop = 0;
    // A script plays the phone with fingers, unless told to use the mouse.
    if (script && !o.mouse) SimulatedInput::DeclareTouchDevice(true);
#ifdef __EMSCRIPTEN__
    if (script && o.mouse) script->SetPointer(TolqApp::PageMouse());
#else
    if (script && o.mouse) script->SetPointer(TolqApp::ScriptPointer::ScriptedMouse());
#endif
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

#ifdef __EMSCRIPTEN__
    const WebClock clock;
#else
    const SdlClock clock;
#endif
    double last = clock.Now();
    // A window presents with vsync where it can, else at most at the display rate; headless
    // runs step as fast as they can.
    FramePacer pacer(o.headless ? 0 : win.refreshHz, win.vsync);
    int frame = 0;
    bool presenting = false;
    int rc = rcBeforeLoop;
    bool running = rc == 0;
    while (running && !loop.QuitRequested() && (o.frames < 0 || frame < o.frames)) {
        // Frames before the first presented one show nothing: holding them to the display rate
        // would only delay the first picture.
        const double wait = presenting ? pacer.Delay(clock.Now()) : 0;
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        stats.FrameBegin();
        if (!window.PumpEvents()) break;
        if (script) {
            stats.ScriptBegin();
            const auto status = script->Step();
            stats.ScriptEnd();
            if (status == TolqApp::Script::Status::Done) break;
            if (status == TolqApp::Script::Status::Failed) {
                std::fprintf(stderr, "tolq-game: script failed: %s\n", script->failure().c_str());
                rc = 3;
                break;
            }
        }
        float dt = o.step;
        if (!o.headless) {
            const double now = clock.Now();
            dt = static_cast<float>(now - last);
            last = now;
            if (dt > 0.1f) dt = 0.1f;  // a stall must not fast-forward the game
        }
        // The picture --screenshot reads is the last frame's: drawn into the offscreen picture.
        if (!o.screenshot.empty() && frame + 1 == o.frames) Renderer::SetKeepFramePicture(true);
        Renderer::ClearScreen({0.12f, 0.14f, 0.2f, 1.0f});
        loop.Frame(dt);
        // Until a frame draws something there is nothing to show: presenting the clear colour
        // would cost a software rasteriser a full-screen pass and a swap before the first
        // content frame. A scene that never draws still presents after a moment.
        if (!presenting && (Renderer::LastDrawList().drawCalls > 0 || frame >= 30)) {
            presenting = true;
            Texture2D::DropPrefetches();  // the first screen has its pictures
        }
        if (presenting) window.Present();
        stats.UpdateOverlay();
        stats.FrameEnd();
        ++frame;
        // Panels asked for on the command line open once the boot scene has handed over.
        if (frame == 2 && Tolq::TQEventManager::SP())
            for (int id : o.showPanels)
                Tolq::TQEventManager::SP()->ExecuteEvent("TQUIShow", {Tolq::Variant(id)});
    }
    // A script that --frames cut short did not run to its end: that is no pass.
    if (script && rc == 0 && o.frames >= 0 && frame >= o.frames && !script->Pending().empty()) {
        std::fprintf(stderr, "tolq-game: script cut short by --frames %d at %s\n", o.frames,
                     script->Pending().c_str());
        rc = 3;
    }
    loop.NotifyQuit();
    // The last frame is read back while the renderer lives; Shutdown ends it with the rest of
    // the engine, before the window takes its context away.
    if (!o.screenshot.empty() && !Renderer::SaveScreenshot(o.screenshot)) rc = 1;
    loop.Shutdown();
    if (!o.stats.empty()) {
        std::string serr;
        if (!stats.Write(o.stats, &serr)) {
            std::fprintf(stderr, "tolq-game: %s\n", serr.c_str());
            rc = rc ? rc : 1;
        }
    }
    window.Close();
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
        const int rc = Run(*options, argv[0], script ? &*script : nullptr, stats);
#ifdef __EMSCRIPTEN__
        // The page learns the exit code (its onExit), even though main returned after yielding
        // to the browser every frame.
        std::fprintf(stderr, "tolq-game: exit code %d\n", rc);
        emscripten_force_exit(rc);
#endif
        return rc;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tolq-game: %s\n", e.what());
        return 1;
    }
}
