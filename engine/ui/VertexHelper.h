#pragma once
// The mesh a UI graphic builds, in its rectangle's local space, and the hooks that may change it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace Tolq::Engine {

class Material;
class Camera;

struct UIVertex {
    Vector3 position{0, 0, 0};
    Color32 color;
    Vector2 uv0{0, 0};
};

class VertexHelper {
public:
    void Clear() {
        verts_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(verts_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    void AddVert(const UIVertex& v) { verts_.push_back(v); }
    void AddVert(const Vector3& p, Color32 c, const Vector2& uv) { verts_.push_back({p, c, uv}); }
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(static_cast<std::uint32_t>(a));
        indices_.push_back(static_cast<std::uint32_t>(b));
        indices_.push_back(static_cast<std::uint32_t>(c));
    }
    // Four corners counter-clockwise from the bottom-left.
    void AddQuad(const UIVertex (&q)[4]) {
        const int b = currentVertCount();
        for (const auto& v : q) verts_.push_back(v);
        AddTriangle(b, b + 1, b + 2);
        AddTriangle(b, b + 2, b + 3);
    }
    void PopulateUIVertex(UIVertex& v, int i) const { v = verts_[static_cast<std::size_t>(i)]; }
    void SetUIVertex(const UIVertex& v, int i) { verts_[static_cast<std::size_t>(i)] = v; }

    // The mesh as a plain list of triangles (three vertices each), and back.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const {
        stream.clear();
        for (std::uint32_t i : indices_) stream.push_back(verts_[i]);
    }
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
        for (std::size_t i = 0; i + 2 < stream.size(); i += 3) {
            const int b = currentVertCount();
            verts_.push_back(stream[i]);
            verts_.push_back(stream[i + 1]);
            verts_.push_back(stream[i + 2]);
            AddTriangle(b, b + 1, b + 2);
        }
    }

    const std::vector<UIVertex>& vertices() const { return verts_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

private:
    std::vector<UIVertex> verts_;
    std::vector<std::uint32_t> indices_;
};

// A component beside a graphic that changes its mesh each time the graphic rebuilds it.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

// A component beside a graphic that is asked for the material the graphic draws with, each time
// the graphic rebuilds it.
class IMaterialModifier {
public:
    virtual ~IMaterialModifier() = default;
    virtual std::shared_ptr<Material> GetModifiedMaterial(
        const std::shared_ptr<Material>& base) = 0;
};

// A component on a graphic or one of its parents that may refuse pointer hits at a point
// (a rectangle mask refuses points outside it).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint,
                                        const Camera* eventCamera) const = 0;
};

// Sizes a layout group asks of its children (texts and images answer; others keep their size).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float preferredWidth() const = 0;
    virtual float preferredHeight() const = 0;
};

}  // namespace Tolq::Engine
