/*
 * Turns a colour, a material and the object's rectangle into a mesh and a render material,
 * rebuilding each only after something has marked it dirty. Setters and enabling only raise flags;
 * Rebuild then fills the mesh through OnPopulateMesh and hands it to the mesh modifiers, while
 * materialForRendering does the same for the material on its own flag. Hit testing is separate and
 * reads the rectangle and the filters live, not the mesh.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tolq::Engine {

Graphic::~Graphic() = default;

void Graphic::SetColor(const Color& c) {
    // The colour is baked into the vertices, so a real change costs a mesh rebuild and an equal
    // one is dropped here.
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

const std::shared_ptr<Material>& Graphic::material() const {
    return material_ ? material_ : Material::DefaultUI();
}

void Graphic::SetMaterial(const std::shared_ptr<Material>& m) {
    material_ = m;
    SetMaterialDirty();
}

const std::shared_ptr<Material>& Graphic::materialForRendering() {
    if (materialDirty_ || !renderMaterial_) {
        materialDirty_ = false;
        std::shared_ptr<Material> m = material();
        // Modifiers run in component order, each receiving the result of the one before; a null
        // result keeps the current material.
        for (auto& c : gameObject()->components())
            if (auto* mod = dynamic_cast<IMaterialModifier*>(c.get());
                mod && c->enabled() && !c->IsDestroying())
                if (auto next = mod->GetModifiedMaterial(m)) m = std::move(next);
        renderMaterial_ = std::move(m);
    }
    return renderMaterial_;
}

const Texture2D* Graphic::mainTexture() const {
    return Texture2D::White().get();
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

void Graphic::CheckDirty() {
    // Comparing versions catches rectangle changes that never called a setter of this class.
    if (RectTransform* rt = rectTransform(); rt && rt->rectVersion() != seenRectVersion_) {
        seenRectVersion_ = rt->rectVersion();
        verticesDirty_ = true;
    }
}

void Graphic::Rebuild() {
    CheckDirty();
    if (!verticesDirty_) return;
    // Cleared before the mesh is filled, so a SetVerticesDirty made during the build stays set for
    // the next Rebuild.
    verticesDirty_ = false;
    ++rebuilds_;
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    for (auto& c : gameObject()->components())
        if (auto* mod = dynamic_cast<IMeshModifier*>(c.get());
            mod && c->enabled() && !c->IsDestroying())
            mod->ModifyMesh(mesh_);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Color32 c = Color32::From(color_);
    // Corners run lower left, upper left, upper right, lower right; v is 1 along the bottom edge
    // and 0 along the top.
    const UIVertex q[4] = {{{r.xMin(), r.yMin(), 0}, c, {0, 1}},
                           {{r.xMin(), r.yMax(), 0}, c, {0, 0}},
                           {{r.xMax(), r.yMax(), 0}, c, {1, 0}},
                           {{r.xMax(), r.yMin(), 0}, c, {1, 1}}};
    vh.AddQuad(q);
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled() || IsDestroying()) return false;
    RectTransform* rt = rectTransform();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera))
        return false;
    // A nested canvas that neither is the root nor overrides sorting does not end the climb. At
    // the canvas that does, the remaining components of that object are still asked before the
    // loop stops.
    for (const GameObject* g = gameObject(); g; g = g->parent()) {
        bool stop = false;
        for (auto& c : g->components()) {
            if (c->IsDestroying() || !c->enabled()) continue;
            if (auto* f = dynamic_cast<const ICanvasRaycastFilter*>(c.get()))
                if (!f->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
            if (auto* cv = dynamic_cast<const Canvas*>(c.get());
                cv && (cv->isRootCanvas() || cv->overrideSorting()))
                stop = true;
        }
        if (stop) break;
    }
    return true;
}

void Graphic::OnEnable() {
    SetAllDirty();
}
void Graphic::OnDisable() {
    // Back to the value that means not drawn, so no stale draw position survives.
    depth_ = -1;
}
void Graphic::OnTransformParentChanged() {
    SetVerticesDirty();
}

TOLQ_COMPONENT(Graphic, "Graphic") {
    t.Property<const Color&>("color", &Graphic::color, &Graphic::SetColor);
    t.Property<const std::shared_ptr<Material>&>("material", &Graphic::material,
                                                 &Graphic::SetMaterial);
    t.Property<bool>("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
}

}  // namespace Tolq::Engine
