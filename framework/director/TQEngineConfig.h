#pragma once
// The engine configuration asset "TQEngineConfig", authored as JSON with the asset's field names.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "framework/ui/canvas/TQUICanvas.h"

namespace Tolq {

enum class ScreenAdaptationEnum : std::int32_t { FixHeight = 0, FixWidth = 1 };

class TQEngineConfig {
public:
    static constexpr const char* TQEngineConfigFileName = "TQEngineConfig";
    static constexpr const char* TQUICanavsSortingLayer = TQUICanvas::TQUICanavsSortingLayer;

    // The asset from the resources, or nullptr when there is none. A broken asset throws an
    // error naming the file and the field.
    static std::shared_ptr<TQEngineConfig> Load(
        const std::string& resourcePath = TQEngineConfigFileName);
    static std::shared_ptr<TQEngineConfig> FromJsonText(const std::string& text,
                                                        const std::string& file);

    Engine::Vector2 ReferenceResolution() const { return m_ReferenceResolution; }
    Tolq::ScreenAdaptationEnum ScreenAdaptationEnum() const { return m_ScreenAdaptationEnum; }
    bool UIEventSystem() const { return m_UIEventSystem; }
    float CameraFar() const { return m_CameraFar; }
    const std::string& AssemblyName() const { return m_AssemblyName; }
    void SetAssemblyName(std::string name) { m_AssemblyName = std::move(name); }
    const std::string& LaunchClassName() const { return m_LaunchClassName; }
    void SetLaunchClassName(std::string name) { m_LaunchClassName = std::move(name); }

    Engine::Vector2 m_ReferenceResolution{640, 1136};
    Tolq::ScreenAdaptationEnum m_ScreenAdaptationEnum = ScreenAdaptationEnum::FixHeight;
    bool m_UIEventSystem = true;
    float m_CameraFar = 1000;
    std::string m_AssemblyName;
    std::string m_LaunchClassName;
    float CameraPosZ = -10;
};

}  // namespace Tolq
