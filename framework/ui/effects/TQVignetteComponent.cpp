/*
 * Draws the camera's image through a vignette material whose centre follows a world point. Start
 * finds the camera on the same object and builds a material of its own from the shader.
 * OnRenderImage then projects the centre again on each call, so it stays on its world point when
 * the camera moves, and uploads the current settings before the blit.
 */
#include "framework/ui/effects/TQVignetteComponent.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Tolq {

using namespace Engine;

namespace {
// Looked up once, on first use of the effect.
struct Ids {
    int color = Shader::PropertyToID("_Vignette_Color");
    int center = Shader::PropertyToID("_Vignette_Center");
    int settings = Shader::PropertyToID("_Vignette_Settings");
};
const Ids& ids() {
    static const Ids i;
    return i;
}
}  // namespace

void TQVignetteComponent::SetIntensity(float v) {
    // Comparisons with NaN are false, so a clamp could let it through to the shader.
    if (std::isnan(v)) return;  // keeps the last sound value
    m_Intensity = Mathf::Clamp(v, kMinIntensity, kMaxIntensity);
}

void TQVignetteComponent::Start() {
    m_Camera = gameObject()->GetComponent<Camera>();
    if (auto shader = Shader::Find(kShaderName)) m_Material = std::make_shared<Material>(shader);
}

void TQVignetteComponent::OnRenderImage(const RenderTexture& source,
                                        const RenderTexture& destination) {
    // The plain copy keeps the picture on screen when the effect can't run; the size check also
    // guards the divisions below.
    if (!m_Material || !m_Camera || source.width() <= 0 || source.height() <= 0) {
        Graphics::Blit(source, destination);
        return;
    }
    const Vector3 screen = m_Camera->WorldToScreenPoint({m_CenterPos.x, m_CenterPos.y, 0.0f});
    // Pixels to 0..1 of the source: (320, 284) in a 640 x 1136 image becomes (0.5, 0.25).
    m_uvPos = {screen.x / static_cast<float>(source.width()),
               screen.y / static_cast<float>(source.height())};
    const Ids& id = ids();
    m_Material->SetColor(id.color, m_Color);
    m_Material->SetVector(id.center, {m_uvPos.x, m_uvPos.y, 0.0f, 0.0f});
    m_Material->SetVector(id.settings, {m_Intensity, m_Smooth, 0.0f, 0.0f});
    Graphics::Blit(source, destination, m_Material.get(), 0);
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQVignetteComponent, "TQVignetteComponent") {
    using V = Tolq::TQVignetteComponent;
    t.Field("m_Color", &V::m_Color);
    t.Field("m_CenterPos", &V::m_CenterPos);
    // Set through the property so that loaded values are clamped too; the other three are written
    // directly.
    t.Property("m_Intensity", &V::Intensity, &V::SetIntensity);
    t.Field("m_Smooth", &V::m_Smooth);
}
