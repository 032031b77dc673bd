/*
 * Creates separate UI material instances and switches the grey keyword on an image's material.
 */
#include "framework/ui/buttons/TQUIMaterials.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"

namespace Tolq::TQUIMaterials {

using namespace Engine;

std::shared_ptr<Material> NewDefault() {
    if (auto shader = Shader::Find("TolqUI/Default")) return std::make_shared<Material>(shader);
    // Without the shader a copy of the shared UI material is returned, still separate from the
    // original.
    return std::make_shared<Material>(*Material::DefaultUI());
}

void SetGray(Image& image, bool gray) {
    // Only the shared default is replaced; any other material is switched in place.
    if (image.material() == Material::DefaultUI()) image.SetMaterial(NewDefault());
    Material& m = *image.material();
    if (gray)
        m.EnableKeyword(kUIGrayKeyword);
    else
        m.DisableKeyword(kUIGrayKeyword);
    image.SetMaterialDirty();
}

}  // namespace Tolq::TQUIMaterials
