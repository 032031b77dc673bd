/*
 * Holds the settings of a darkening pass over a camera's image, with the camera pointer, material
 * and uv position it works with kept private. Start and OnRenderImage are the engine's entry
 * points; the other members set or read that state.
 */
#pragma once
// A camera image effect that darkens the picture towards its edges around a world point.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/ImageEffect.h"

namespace Tolq {

namespace Engine {
class Camera;
class Material;
}  // namespace Engine

class TQVignetteComponent : public Engine::Component, public Engine::ImageEffect {
public:
    static constexpr const char* kShaderName = "Hidden/TQVignetteShader";
    static constexpr float kMinIntensity = -0.01f;
    static constexpr float kMaxIntensity = 1.5f;

    Engine::Vector2 CenterPos() const { return m_CenterPos; }
    void SetCenterPos(Engine::Vector2 p) { m_CenterPos = p; }
    float Intensity() const { return m_Intensity; }
    void SetIntensity(float v);
    Engine::Vector2 uvPos() const { return m_uvPos; }
    // Lends the pointer without sharing ownership; it is null while m_Material is empty, as it is
    // on construction.
    const Engine::Material* material() const { return m_Material.get(); }

    void Start() override;
    void OnRenderImage(const Engine::RenderTexture& source,
                       const Engine::RenderTexture& destination) override;

    Engine::Color m_Color{0, 0, 0, 1};
    Engine::Vector2 m_CenterPos{0, 0};
    // Public, so a direct write does not pass through SetIntensity.
    float m_Intensity = 1.0f;
    float m_Smooth = 0.01f;

private:
    Engine::Camera* m_Camera = nullptr;
    std::shared_ptr<Engine::Material> m_Material;
    Engine::Vector2 m_uvPos{0.5f, 0.5f};
};

}  // namespace Tolq
