#pragma once
// The frame loop and the engine's start-up. One main thread runs everything; see docs/engine.md.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"

namespace Tolq::Engine {

// Systems outside the core join the frame at fixed points.
enum class FramePhase {
    Input,        // platform events become Input state
    EventSystem,  // pointer and navigation events
    PostUpdate,   // animators and tweens advance
    Physics,      // trigger enter/exit
    Render,       // draw the frame
    Count
};

using StartupHook = void (*)();

// One subsystem's part in the engine's life; any hook may be null. Subsystems register from
// their own source files (TOLQ_SUBSYSTEM), so the list is in library load order: a library
// comes after those it builds on.
struct Subsystem {
    const char* name = "";
    StartupHook startup = nullptr;   // once, before the first scene (EngineLoop::Startup)
    StartupHook reset = nullptr;     // back to a fresh process's state (EngineLoop::Reset)
    StartupHook shutdown = nullptr;  // frees what it holds at exit (EngineLoop::Shutdown)
};

class EngineLoop {
public:
    static EngineLoop& Get();

    void AddPhase(FramePhase phase, Delegate<void()> hook);
    void RemovePhase(FramePhase phase, Delegate<void()> hook);

    // Calls the start-up hooks once each, then loads the first scene; false when it did not load.
    bool Startup(const std::string& firstScene);
    bool Started() const { return started_; }
    // One frame with the given unscaled delta time in seconds.
    void Frame(float unscaledDelta);

    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();
    bool HasFocus() const { return focus_; }

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Start-up hooks run in registration order; resets and shutdowns in the reverse order, after
    // every object is destroyed and every service freed.
    static void RegisterSubsystem(const Subsystem& subsystem);
    // A static function the engine calls once before the first scene (see TOLQ_STARTUP_HOOK).
    static void RegisterStartupHook(StartupHook hook);
    // A service object (a framework SP() holder) made on first use: destroy frees it at
    // Shutdown, the newest first, before the subsystems shut down. A service made again later
    // registers again.
    static void OwnService(StartupHook destroy);
    // Registered subsystems, in order (diagnostics and tests).
    static std::vector<const char*> SubsystemNames();

    // Components receiving Update/LateUpdate (engine internals).
    void Register(class Component* c);
    void Unregister(class Component* c);
    void QueueStart(class Component* c);
    std::size_t ActiveComponentCount() const;

    // Destroys every object with its hooks (OnDisable, OnDestroy), kept ones included, frees
    // every service and shuts every subsystem down; the app calls it once after the quit
    // notification. Nothing the engine made is left for the leak check.
    void Shutdown();

    // Back to a clean engine: destroys every object and scene, resets every subsystem and drops
    // frame hooks. Services stay (TQSingleton::ResetSP frees one). Tests call it between cases.
    void Reset();

private:
    EngineLoop() = default;
    // Objects, scenes, pending destruction and routines, then services; then each subsystem's
    // hook, newest first.
    void TearDown(StartupHook Subsystem::*hook);
    void RunPhase(FramePhase p);
    void RunStarts();
    void Compact();

    std::vector<Delegate<void()>> phases_[static_cast<int>(FramePhase::Count)];
    std::vector<class Component*> updatables_;
    std::vector<class Component*> startQueue_;
    std::vector<class Component*> startBatch_;
    bool dirty_ = false;
    bool started_ = false;
    bool focus_ = true;
    bool quitRequested_ = false;
};

}  // namespace Tolq::Engine

#ifndef TOLQ_CAT
#define TOLQ_CAT2(a, b) a##b
#define TOLQ_CAT(a, b) TOLQ_CAT2(a, b)
#endif
// Registers a static function the engine calls once before the first scene loads.
#define TOLQ_STARTUP_HOOK(fn)                                  \
    static const bool TOLQ_CAT(tolq_startup_hook_, __LINE__) = \
        (::Tolq::Engine::EngineLoop::RegisterStartupHook(&(fn)), true)
// Registers a subsystem: TOLQ_SUBSYSTEM("Input", nullptr, &ResetInput, nullptr).
#define TOLQ_SUBSYSTEM(name, startup, reset, shutdown)      \
    static const bool TOLQ_CAT(tolq_subsystem_, __LINE__) = \
        (::Tolq::Engine::EngineLoop::RegisterSubsystem({name, startup, reset, shutdown}), true)
