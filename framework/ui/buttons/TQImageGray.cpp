#include "framework/ui/buttons/TQImageGray.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "framework/ui/buttons/TQUIMaterials.h"

namespace Tolq {

using namespace Engine;

void TQImageGray::Awake() {
    if (m_image) return;
    m_image = gameObject()->GetComponent<Image>();
    if (!m_image) return;
    m_Material = TQUIMaterials::NewDefault();
    m_image->SetMaterial(m_Material);
    updateGray();
}

void TQImageGray::SetIsGray(bool value) {
    if (m_IsGray == value) return;
    m_IsGray = value;
    updateGray();
    if (m_image) m_image->SetMaterialDirty();  // a rebuild applies it to whatever it draws with
}

std::shared_ptr<Material> TQImageGray::GetModifiedMaterial(const std::shared_ptr<Material>& base) {
    if (!base) return base;
    if (base == m_Material) {
        updateMeterial();
        return base;
    }
    // A material someone else may draw with (the shared default, a shared asset): grey a copy
    // of it, made once per base, so greying this image never greys another.
    if (base != m_copiedFrom || !m_Material) {
        m_Material = std::make_shared<Material>(*base);
        m_copiedFrom = base;
    }
    updateMeterial();
    return m_Material;
}

void TQImageGray::updateMeterial() {
    if (m_Material) updateGray();
}

void TQImageGray::updateGray() {
    if (!m_image || !m_Material) return;
    // Only the keyword: this also runs inside the image's material rebuild.
    if (m_IsGray)
        m_Material->EnableKeyword(kUIGrayKeyword);
    else
        m_Material->DisableKeyword(kUIGrayKeyword);
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQImageGray, "TQImageGray") {
    t.Property("m_IsGray", &Tolq::TQImageGray::IsGray, &Tolq::TQImageGray::SetIsGray);
}
