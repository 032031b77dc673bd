/*
 * Writes the blur level and centre into one shared material. Init must run first, because Point
 * and ReturnDefualt throw a logic_error while no material is loaded.
 */
#include "framework/ui/effects/BlurCtrl.h"

#include <stdexcept>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Tolq {

using namespace Engine;

namespace {
int levelId() {
    static const int id = Shader::PropertyToID("_Level");
    return id;
}
int centerId() {
    static const int id = Shader::PropertyToID("_Center");
    return id;
}
}  // namespace

void BlurCtrl::Init() {
    material = Material::LoadResource(kMaterialPath);
    if (!material)
        throw ContentError({Cat(kMaterialPath, ".mat.json")},
                           Cat("BlurCtrl: no blur material \"", kMaterialPath, "\""));
    Weith = 9.6f;
    Height = 14.4f;
}

Material& BlurCtrl::requireMaterial(const char* op) const {
    if (!material)
        throw std::logic_error(Cat("BlurCtrl::", op, " before Init(): no blur material"));
    return *material;
}

void BlurCtrl::Point(Vector2 worldPoint) {
    Material& m = requireMaterial("Point");
    const Vector2 uv = V2U(worldPoint);
    m.SetFloat(levelId(), 3.0f);
    m.SetVector(centerId(), {uv.x, uv.y, 0.0f, 0.0f});
}

Vector2 BlurCtrl::V2U(Vector2 v) const {
    const float y = s_ypoint ? s_ypoint() : 0.0f;
    // With the 9.6 x 14.4 area and offset 0, the point (2.4, 3.6) gives (7.2 / 9.6, 10.8 / 14.4) =
    // (0.75, 0.75). Nothing is clamped: a point outside the area gives coordinates outside 0..1.
    return {(Weith * 0.5f + v.x) / Weith, (v.y - y + Height * 0.5f) / Height};
}

void BlurCtrl::ReturnDefualt() {
    // Only the level is reset; the centre keeps its last value until the next Point.
    requireMaterial("ReturnDefualt").SetFloat(levelId(), 0.0f);
}

}  // namespace Tolq
