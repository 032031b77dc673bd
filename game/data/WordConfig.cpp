/*
 * Parses the JSON tuning into one shared WordConfig and keeps it in m_instance. SP() fills that
 * pointer when it is empty, SetInstance() swaps it, and the subsystem hooks at the end clear it.
 */
#include "game/data/WordConfig.h"

#include <stdexcept>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "game/data/TuningAsset.h"

namespace Game {

std::shared_ptr<WordConfig> WordConfig::m_instance;

std::shared_ptr<WordConfig> WordConfig::FromJsonText(const std::string& text,
                                                     const std::string& file) {
    Tuning::Reader r(text, file);
    auto cfg = std::make_shared<WordConfig>();
    r.Read("m_ImgWHalf", cfg->m_ImgWHalf);
    r.Read("m_ImgHHalf", cfg->m_ImgHHalf);
    r.Read("m_Ypoint", cfg->m_Ypoint);
    r.Read("m_SayHeight", cfg->m_SayHeight);
    r.Read("m_Speed", cfg->m_Speed);
    r.Read("m_EnergyMax", cfg->m_EnergyMax);
    r.Read("m_EnergyExpendLose", cfg->m_EnergyExpendLose);
    r.Read("m_EnergyAwardPass", cfg->m_EnergyAwardPass);
    r.Read("m_EnergyAwardTime", cfg->m_EnergyAwardTime);
    r.Read("m_EnergyAwardAds", cfg->m_EnergyAwardAds);
    // Energy is clamped to 0 ... EnergyMax; a negative bound has no meaning.
    if (cfg->m_EnergyMax < 0)
        throw Tolq::Engine::ContentError(
            {file, "", "m_EnergyMax"},
            "must be 0 or more, got " + std::to_string(cfg->m_EnergyMax));
    return cfg;
}

WordConfig* WordConfig::SP() {
    if (!m_instance) m_instance = Tuning::Load<WordConfig>();
    // The caller only borrows this pointer: m_instance owns the object, so fetch it again after
    // SetInstance() or an engine reset.
    return m_instance.get();
}

void WordConfig::SetInstance(std::shared_ptr<WordConfig> config) {
    // Passing null is allowed and empties the slot, so the next SP() loads the asset again.
    m_instance = std::move(config);
}

namespace {
void DropWordConfig() {
    WordConfig::SetInstance(nullptr);
}
}  // namespace

}  // namespace Game

// The same drop serves both hooks, as clearing an already empty pointer does nothing.
TOLQ_SUBSYSTEM("WordConfig", nullptr, &Game::DropWordConfig, &Game::DropWordConfig);
