#pragma once
// The game's launch class: wires the game together before the first scene starts.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Variant.h"
#include "framework/director/TQLaunchApp.h"

namespace Game {

class Launch : public Tolq::TQLaunchApp {
public:
    // The launch key, a build setting ("launchKey" in assets/project.json).
    static std::string Key();

    void StartUp() override;

private:
    void _initUI();
    void _initEscapeX();
    void _initCfg();
    static void onLevelOver();
    static void onButtonClick(std::string_view tag, Tolq::Args args);
};

// The levels the first run opens (the content checker checks each has a level record).
inline constexpr std::array<std::string_view, 10> kFirstRunLevels{"s1", "s4", "s7", "s10", "z1",
                                                                  "z2", "z3", "x1", "x2",  "x3"};

// In the first scene: the tutorial level on the first run, else the welcome scene.
class FirsLoad : public Tolq::Engine::Component {
public:
    void Start() override;
};

}  // namespace Game
