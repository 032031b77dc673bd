#pragma once
// Base of everything a canvas draws: a colour, a material, whether pointer hits land on it, and
// the mesh it builds (rebuilt only when marked dirty; mesh and material modifiers on the same
// object take part in every rebuild).
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/VertexHelper.h"

namespace Tolq::Engine {

class Canvas;
class Camera;
class Material;
class RectTransform;
class Texture2D;

class Graphic : public Component {
public:
    ~Graphic() override;

    const Color& color() const { return color_; }
    void SetColor(const Color& c);
    // The material set on this graphic, else the shared UI default.
    const std::shared_ptr<Material>& material() const;
    void SetMaterial(const std::shared_ptr<Material>& m);
    // What it draws with: material() passed through the object's material modifiers.
    const std::shared_ptr<Material>& materialForRendering();
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool r) { raycastTarget_ = r; }

    virtual const Texture2D* mainTexture() const;
    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;
    // Position in its canvas's draw order in the last frame (-1 when not drawn).
    int depth() const { return depth_; }

    void SetVerticesDirty() { verticesDirty_ = true; }
    void SetMaterialDirty() { materialDirty_ = true; }
    void SetAllDirty() { verticesDirty_ = materialDirty_ = true; }
    bool verticesDirty() const { return verticesDirty_; }
    // Rebuilds the mesh now if it is dirty (the canvas does this before drawing).
    void Rebuild();
    const VertexHelper& mesh() const { return mesh_; }
    // How many times the mesh was rebuilt (tests and benchmarks).
    std::uint64_t rebuildCount() const { return rebuilds_; }

    // Whether a pointer at screenPoint may hit this graphic: inside its rectangle and accepted
    // by every raycast filter on it and its parents up to its root canvas.
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

protected:
    Graphic() = default;
    // Fills vh with the graphic's mesh in local space; the default is its rectangle.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Called before drawing each frame: marks the mesh dirty when the rectangle changed.
    virtual void CheckDirty();

private:
    friend class Canvas;
    Color color_ = Color::White();
    std::shared_ptr<Material> material_;
    std::shared_ptr<Material> renderMaterial_;
    bool raycastTarget_ = true;
    bool verticesDirty_ = true, materialDirty_ = true;
    std::uint32_t seenRectVersion_ = 0;
    int depth_ = -1;
    std::uint64_t rebuilds_ = 0;
    VertexHelper mesh_;
};

}  // namespace Tolq::Engine
