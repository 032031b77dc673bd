/*
 * Keeps one shared set of tuning values that is loaded on the first SP() call and dropped by the
 * subsystem hooks. Parsing starts from a default-constructed object and overwrites the members
 * present in the JSON, so a partial asset is valid.
 */
#include "game/data/EXConfig.h"

#include <stdexcept>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "game/data/TuningAsset.h"

namespace Game {

std::shared_ptr<EXConfig> EXConfig::m_instance;

std::shared_ptr<EXConfig> EXConfig::FromJsonText(const std::string& text, const std::string& file) {
    Tuning::Reader r(text, file);
    auto cfg = std::make_shared<EXConfig>();
    auto type = static_cast<std::int32_t>(cfg->m_Type);
    r.ReadEnum("m_Type", type, {"NextLevel", "FixedNum"});
    cfg->m_Type = static_cast<EXLevelAddType>(type);
    r.Read("m_OpenLevelNum", cfg->m_OpenLevelNum);
    r.Read("m_EXStageTransitionInterval", cfg->m_EXStageTransitionInterval);
    r.Read("m_AudioRootPath", cfg->m_AudioRootPath);
    if (cfg->m_OpenLevelNum < 0)
        throw Tolq::Engine::ContentError(
            {file, "", "m_OpenLevelNum"},
            "must be 0 or more, got " + std::to_string(cfg->m_OpenLevelNum));
    return cfg;
}

EXConfig* EXConfig::SP() {
    if (!m_instance) m_instance = Tuning::Load<EXConfig>();
    // The raw pointer belongs to m_instance and may dangle once SetInstance replaces or drops it,
    // so fetch it again through SP() instead of storing it.
    return m_instance.get();
}

void EXConfig::SetInstance(std::shared_ptr<EXConfig> config) {
    m_instance = std::move(config);
}

namespace {
void DropEXConfig() {
    EXConfig::SetInstance(nullptr);
}
}  // namespace

}  // namespace Game

TOLQ_SUBSYSTEM("EXConfig", nullptr, &Game::DropEXConfig, &Game::DropEXConfig);
