#pragma once
// Starts the plug-in SDK at launch: the platform, then the other SDK, analytics and (0.1 s of game
// time later) ads, each from its encrypted configuration resource. A missing resource leaves that
// service off; one that does not decrypt with the launch key is reported and also left off.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

class EXPluginSDKUtil {
public:
    static constexpr const char* OtherSDKCfg = "TQOtherSDKCfg";
    static constexpr const char* AnalyticsCfg = "TQAnalyticsCfg";
    static constexpr const char* ADSCfg = "TQADSCfg";

    // Once, by the launch, with the launch key (a build setting).
    static void Init(const std::string& key);

    // The decrypted text of a configuration resource; empty when it is missing or does not
    // decrypt (which is logged with the resource's name, never with the key).
    static std::string LoadConfig(std::string_view resource);

private:
    static void startAds();
    static inline std::vector<std::uint8_t> m_Key;
};

}  // namespace Game
