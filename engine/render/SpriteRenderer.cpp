/*
 * Turns enabled sprite renderers into quads for the camera being drawn. OnEnable and OnDisable add
 * a component to one shared list and take it out, and the first use of that list also registers
 * its owner with the Renderer as a provider. Collect walks the list, gets each quad from
 * GetWorldCorners, drops those out of view and emits the rest with their sorting layer, order and
 * depth. The list holds bare pointers, so a component has to leave it through OnDisable before it
 * is destroyed.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"

namespace Tolq::Engine {

namespace {
// Every enabled sprite renderer, drawn as one provider.
class SpriteSystem final : public RenderProvider {
public:
    std::vector<SpriteRenderer*> list;

    void Collect(RenderCollector& out) override {
        const Camera* cam = out.camera();
        if (!cam) return;  // sprites live in the world, not in the overlay pass
        const Matrix4& view = out.worldToCamera();
        // Half the view's size in view space. Both stay 0 for a perspective camera, whose sprites
        // are culled by depth alone.
        const float halfH = cam->orthographic() ? cam->orthographicSize() : 0.0f;
        const float halfW = halfH * cam->aspect();
        for (SpriteRenderer* r : list) {
            Vector3 c[4];
            if (!r->GetWorldCorners(c)) continue;
            Vector3 v[4];
            Vector3 lo(1e30f), hi(-1e30f);
            for (int i = 0; i < 4; ++i) {
                v[i] = Vector3(view * Vector4(c[i], 1.0f));
                lo = glm::min(lo, v[i]);
                hi = glm::max(hi, v[i]);
            }
            // View space looks down negative z, so the sign is turned to make depth grow away from
            // the camera. It is taken at the object's position, not at the corners, and serves
            // both the near/far test and the sorting.
            const float depth = -(view * Vector4(r->transform()->position(), 1.0f)).z;
            if (depth < cam->nearClipPlane() || depth > cam->farClipPlane()) continue;
            if (cam->orthographic() &&
                (hi.x < -halfW || lo.x > halfW || hi.y < -halfH || lo.y > halfH))
                continue;
            const Sprite& s = *r->sprite();
            // material() is null until one is set, so the shared default is chosen here.
            const Material* mat =
                r->material() ? r->material().get() : Material::DefaultSprite().get();
            out.BeginUnit(SortingLayer::GetLayerValueFromID(r->sortingLayerID()), r->sortingOrder(),
                          depth);
            Vertex* q = out.BeginQuads(mat, s.texture().get(), 1);
            const Color32 col = Color32::From(r->color());
            // A flip swaps texture coordinates and leaves the corners alone: with flipX, u0 is 1
            // and the bottom-left corner shows the picture's bottom-right. The quad therefore
            // stays in place even when the pivot is off centre.
            const float u0 = r->flipX() ? 1.0f : 0.0f, u1 = 1.0f - u0;
            const float w0 = r->flipY() ? 1.0f : 0.0f, w1 = 1.0f - w0;
            const Vector2 uv[4] = {s.UV(u0, w0), s.UV(u0, w1), s.UV(u1, w1), s.UV(u1, w0)};
            for (int i = 0; i < 4; ++i) q[i] = {c[i], uv[i], col};
            out.EndQuads(r);
        }
    }
};

SpriteSystem& System() {
    static SpriteSystem* s = [] {
        auto* sys = new SpriteSystem();  // lives for the run
        Renderer::AddProvider(sys);
        return sys;
    }();
    return *s;
}
}  // namespace

SpriteRenderer::SpriteRenderer() = default;
SpriteRenderer::~SpriteRenderer() = default;

// Name and id change together, so an unknown name resets both to the default layer instead of
// keeping the old pair.
void SpriteRenderer::SetSortingLayerName(const std::string& name) {
    const int id = SortingLayer::NameToID(name);
    if (id < 0) {
        Log::Warning(Cat("SpriteRenderer: no sorting layer '", name, "'; using \"Default\""));
        layerName_ = "Default";
        layerId_ = 0;
        return;
    }
    layerName_ = name;
    layerId_ = id;
}

void SpriteRenderer::SetSortingLayerID(int id) {
    SetSortingLayerName(SortingLayer::IDToName(id));
}

void SpriteRenderer::SetMaterial(const std::shared_ptr<Material>& m) {
    material_ = m;
}

// The rect is laid out around the pivot at the local origin. A 120x48 sprite at 100 pixels per
// unit with a centred pivot spans -0.6..0.6 by -0.24..0.24 before the transform is applied.
bool SpriteRenderer::GetWorldCorners(Vector3 out[4]) const {
    if (!sprite_) return false;
    const Vector2 size = sprite_->boundsSize();
    const Vector2 lo = -sprite_->pivot() * size;
    const Vector2 hi = lo + size;
    const Matrix4 m = transform()->LocalToWorldMatrix();
    const Vector2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(local[i], 0.0f, 1.0f));
    return true;
}

void SpriteRenderer::OnEnable() {
    System().list.push_back(this);
}

void SpriteRenderer::OnDisable() {
    auto& v = System().list;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

TOLQ_COMPONENT(SpriteRenderer, "SpriteRenderer") {
    t.Property<const std::shared_ptr<Sprite>&>("sprite", &SpriteRenderer::sprite,
                                               &SpriteRenderer::SetSprite);
    t.Property<const Color&>("color", &SpriteRenderer::color, &SpriteRenderer::SetColor);
    t.Property<bool>("flipX", &SpriteRenderer::flipX, &SpriteRenderer::SetFlipX);
    t.Property<bool>("flipY", &SpriteRenderer::flipY, &SpriteRenderer::SetFlipY);
    t.Property<const std::string&>("sortingLayerName", &SpriteRenderer::sortingLayerName,
                                   &SpriteRenderer::SetSortingLayerName);
    t.Property<int>("sortingOrder", &SpriteRenderer::sortingOrder,
                    &SpriteRenderer::SetSortingOrder);
    t.Property<const std::shared_ptr<Material>&>("material", &SpriteRenderer::material,
                                                 &SpriteRenderer::SetMaterial);
}

}  // namespace Tolq::Engine
