#pragma once
// The game's panel registry: ids, view resources and draw orders.
#include <cstdint>
#include <map>
#include <memory>

#include "framework/ui/TQUIVo.h"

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

class UIConfig {
public:
    // Rebuilds the registry from scratch.
    static void Init();
    // The record of a registered id; throws for an id without one.
    static std::shared_ptr<Tolq::TQUIVo> GetTQUIVo(std::int32_t uiid);
    static const std::map<std::int32_t, std::shared_ptr<Tolq::TQUIVo>>& UIMaps() {
        return m_UIMaps;
    }

private:
    static void add(std::int32_t uiid, const char* url, std::int32_t order, bool isLink);
    static inline std::map<std::int32_t, std::shared_ptr<Tolq::TQUIVo>> m_UIMaps;
};

}  // namespace Game
