#pragma once
// The game's tuning asset "EXConfig" (JSON with the asset's field names): how levels unlock, the
// stage transition distance, the sound clip folder.
#include <cstdint>
#include <memory>
#include <string>

namespace Game {

// How the user data opens levels: the won level's NextID, or the first unopened one in order.
enum class EXLevelAddType : std::int32_t { NextLevel = 0, FixedNum = 1 };

class EXConfig {
public:
    static constexpr const char* kResource = "EXConfig";

    // The asset, loaded from the resource "EXConfig" on first use. A missing asset is logged
    // once and the defaults below are used; a broken one throws std::runtime_error naming the
    // file and the field. Dropped at every engine reset (the next use reads it again, one small
    // file) and at shutdown.
    static EXConfig* SP();
    // Replaces the loaded asset (tests, tools) until the next engine reset; nullptr makes the
    // next SP() load it again.
    static void SetInstance(std::shared_ptr<EXConfig> config);
    static std::shared_ptr<EXConfig> FromJsonText(const std::string& text, const std::string& file);

    EXLevelAddType Type() const { return m_Type; }
    std::int32_t OpenLevelNum() const { return m_OpenLevelNum; }
    float EXStageTransitionInterval() const { return m_EXStageTransitionInterval; }
    static const std::string& AudioRootPath() { return SP()->m_AudioRootPath; }
    void Init() {}

    EXLevelAddType m_Type = EXLevelAddType::NextLevel;
    std::int32_t m_OpenLevelNum = 3;
    float m_EXStageTransitionInterval = 8.55f;
    std::string m_AudioRootPath = "Audio/";

private:
    static std::shared_ptr<EXConfig> m_instance;
};

}  // namespace Game
