/*
 * Keeps one shared record per panel id in a static map. Init() fills the map, and
 * RegisterPanelControllers() then reads it back through GetTQUIVo() to build the controllers, so
 * Init() has to come first.
 */
#include "game/ui/UIConfig.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace Game {

using Tolq::TQUIVo;

void UIConfig::add(std::int32_t uiid, const char* url, std::int32_t order, bool isLink) {
    // emplace leaves an existing entry untouched and reports it, so a repeated id throws instead
    // of replacing the first record.
    if (!m_UIMaps.emplace(uiid, TQUIVo::Create(uiid, url, order, isLink)).second)
        throw std::logic_error(Tolq::Cat("UIConfig: panel id ", uiid, " added twice"));
}

void UIConfig::Init() {
    // Emptying the map first lets Init() run again; otherwise its first add() would throw on the
    // old GameUI entry.
    m_UIMaps = {};
    add(EXUIConfig::GameUI, "Prefab/GameUI", 0, false);
    add(EXUIConfig::GameWinPanel, "Prefab/GameWinPanel", 10, false);
    add(EXUIConfig::GameLosePanel, "Prefab/GameLosePanel", 10, false);
    add(EXUIConfig::SetUpPanel, "Prefab/SetUpPanel", 0, false);
    add(EXUIConfig::GuidePanel, "Prefab/GuidePanel", 11, false);
    add(WordGameUIConfig::SayPanle, "Prefab/SayPanel", 10, true);
    add(WordGameUIConfig::StoryPanle, "Prefab/StoryPanel", 10, true);
    add(WordGameUIConfig::TipGuidPanel, "Prefab/TipGuidPanel", 10, true);
    add(WordGameUIConfig::EnergyPanel, "Prefab/EnergyPanel", 0, true);
    add(WordGameUIConfig::EnergyAdsPanel, "Prefab/EnergyAdsPanel", 10, true);
    add(WordGameUIConfig::PingfenPanel, "Prefab/PingfenPanel", 11, true);
    add(WordGameUIConfig::gwAnimPanel, "Prefab/gwAnimPanel", 11, true);
    add(WordGameUIConfig::SignPanel, "Prefab/SignPanel", 11, true);
}

// Hands out the stored pointer, so a holder keeps its record alive even after Init() rebuilds the
// map.
std::shared_ptr<TQUIVo> UIConfig::GetTQUIVo(std::int32_t uiid) {
    auto it = m_UIMaps.find(uiid);
    if (it == m_UIMaps.end())
        throw std::out_of_range(Tolq::Cat("UIConfig: no panel record for id ", uiid));
    return it->second;
}

}  // namespace Game
