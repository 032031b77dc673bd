#pragma once
// --stats FILE: per-frame figures (wall time, CPU time of logic and of rendering, draw calls, heap
// allocations made through operator new) and the start-up phases, written as JSON when the game
// ends; F3 shows the same live in a corner of the screen. The collector reserves its frame list
// in large steps and reads the allocation counter before growing it, so it never counts itself.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace TolqApp {

class Stats {
public:
    Stats();
    // Keep every frame for Write (--stats); otherwise only the last few the overlay shows.
    void KeepAllFrames();
    // Wall time of work the app does itself before the engine runs ("window").
    void AddStartupPhase(const char* name, double seconds);
    void FrameBegin();
    // Around a QA script's step (its checks, screenshot captures, the input it gives): an
    // instrument, not the game, so the frame's figures leave it out and record it apart.
    void ScriptBegin();
    void ScriptEnd();
    void FrameEnd();
    // The F3 overlay: toggles, and refreshes its text a few times a second while shown.
    void UpdateOverlay();
    bool Write(const std::string& file, std::string* error) const;

    int FirstContentFrame() const { return firstContent_; }
    double FirstContentMs() const { return firstContentMs_; }

private:
    struct Frame {
        float wallMs = 0, logicMs = 0, renderMs = 0, scriptMs = 0;
        int drawCalls = 0;
        std::uint32_t allocations = 0;
    };
    struct Phase {
        std::string name;
        double ms = 0;
    };
    std::vector<Frame> frames_;
    std::vector<Phase> startup_;  // taken at the first content frame
    double processStart_ = 0, mainStart_ = 0;
    double frameWall_ = 0, frameCpu_ = 0;
    std::uint64_t frameAllocs_ = 0;
    double scriptWall_ = 0, scriptCpu_ = 0;  // this frame's script step, and when it began
    std::uint64_t scriptAllocs_ = 0;
    double scriptStartWall_ = 0, scriptStartCpu_ = 0;
    std::uint64_t scriptStartAllocs_ = 0;
    bool keepAll_ = false;
    std::size_t frameCount_ = 0;
    int firstContent_ = -1;
    double firstContentMs_ = 0;
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> overlayRoot_;
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> overlay_;
    bool overlayShown_ = false;
};

}  // namespace TolqApp
