#pragma once
// Greys a UI image on demand through the grey keyword of a material of its own, applied again
// whenever the image rebuilds the material it draws with.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/VertexHelper.h"

namespace Tolq {

namespace Engine {
class Image;
class Material;
}  // namespace Engine

class TQImageGray : public Engine::Component, public Engine::IMaterialModifier {
public:
    bool IsGray() const { return m_IsGray; }
    void SetIsGray(bool value);
    const std::shared_ptr<Engine::Material>& material() const { return m_Material; }

    std::shared_ptr<Engine::Material> GetModifiedMaterial(
        const std::shared_ptr<Engine::Material>& base) override;

    void Awake() override;

private:
    void updateGray();
    void updateMeterial();

    bool m_IsGray = false;
    Engine::ObjectRef<Engine::Image> m_image;
    std::shared_ptr<Engine::Material> m_Material;
    std::shared_ptr<Engine::Material> m_copiedFrom;  // a shared base this instance copies
};

}  // namespace Tolq
