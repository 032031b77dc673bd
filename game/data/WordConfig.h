#pragma once
// The tuning asset "WordConfig" (JSON with the asset's field names): camera close-up limits, the
// typing speed and the energy amounts.
#include <cstdint>
#include <memory>
#include <string>

namespace Game {

class WordConfig {
public:
    static constexpr const char* kResource = "WordConfig";

    // The asset, loaded from the resource "WordConfig" on first use; a missing asset is logged
    // once and the defaults below are used; a broken one throws std::runtime_error naming the
    // file and the field. Dropped at every engine reset (the next use reads it again, one small
    // file) and at shutdown.
    static WordConfig* SP();
    // Replaces the loaded asset (tests, tools) until the next engine reset.
    static void SetInstance(std::shared_ptr<WordConfig> config);
    static std::shared_ptr<WordConfig> FromJsonText(const std::string& text,
                                                    const std::string& file);

    float ImgWHalf() const { return m_ImgWHalf; }
    float ImgHHalf() const { return m_ImgHHalf; }
    float Ypoint() const { return m_Ypoint; }
    float SayHeight() const { return m_SayHeight; }
    float Speed() const { return m_Speed; }
    std::int32_t EnergyMax() const { return m_EnergyMax; }
    std::int32_t EnergyExpendLose() const { return m_EnergyExpendLose; }
    std::int32_t EnergyAwardPass() const { return m_EnergyAwardPass; }
    std::int32_t EnergyAwardTime() const { return m_EnergyAwardTime; }
    std::int32_t EnergyAwardAds() const { return m_EnergyAwardAds; }
    void Init() {}

    float m_ImgWHalf = 4.8f;
    float m_ImgHHalf = 7.2f;
    float m_Ypoint = 1.0f;
    float m_SayHeight = 0.5f;
    float m_Speed = 0.6f;
    std::int32_t m_EnergyMax = 150;
    std::int32_t m_EnergyExpendLose = 10;
    std::int32_t m_EnergyAwardPass = 10;
    std::int32_t m_EnergyAwardTime = 5;
    std::int32_t m_EnergyAwardAds = 50;

private:
    static std::shared_ptr<WordConfig> m_instance;
};

}  // namespace Game
