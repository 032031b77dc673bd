#pragma once
// The game's panel registry: ids, view resources and draw orders.
#include <cstdint>
#include <map>
#include <memory>

#include "framework/ui/TQUIVo.h"
#include "game/level/PanelIds.h"

namespace Game {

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
