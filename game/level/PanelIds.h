#pragma once
// The ids of the game's panels. Level play shows and hides panels by these ids; game/ui registers
// each id's view (UIConfig).
#include <cstdint>

namespace Game {

struct EXUIConfig {
    static constexpr std::int32_t GameUI = 1;
    static constexpr std::int32_t BagPanel = 2;
    static constexpr std::int32_t GameWinPanel = 3;
    static constexpr std::int32_t GameLosePanel = 4;
    static constexpr std::int32_t BagItemPanel = 5;
    static constexpr std::int32_t AnswerPanel = 6;
    static constexpr std::int32_t SetUpPanel = 7;
    static constexpr std::int32_t TipPanel = 8;
    static constexpr std::int32_t GuidePanel = 9;
};

struct WordGameUIConfig {
    static constexpr std::int32_t SayPanle = 10;
    static constexpr std::int32_t StoryPanle = 11;
    static constexpr std::int32_t TipGuidPanel = 12;
    static constexpr std::int32_t EnergyPanel = 13;
    static constexpr std::int32_t EnergyAdsPanel = 14;
    static constexpr std::int32_t PingfenPanel = 15;
    static constexpr std::int32_t SignPanel = 16;
    static constexpr std::int32_t gwAnimPanel = 17;
};

}  // namespace Game
