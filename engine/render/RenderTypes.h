#pragma once
// What the renderer's front end hands its backends: one vertex and index buffer per frame,
// camera passes, and batches (items of one material drawn with one draw call).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace Tolq::Engine {

class Material;
class Texture2D;
class Object;

struct Vertex {
    Vector3 position;  // world space (clip space for full-screen passes)
    Vector2 uv;
    Color32 color;
    // Which of its batch's textures the vertex samples; written by the renderer when it batches
    // items of a multi-texture shader, so providers leave it alone.
    float texSlot = 0;
};

// One thing drawn: a sprite, a UI graphic, a run of text.
struct RenderItem {
    const Material* material = nullptr;
    const Texture2D* texture = nullptr;
    std::uint32_t firstIndex = 0, indexCount = 0;  // into the frame's collected indices
    const Object* source = nullptr;                // the component that drew it
    std::uint32_t firstVertex = 0, vertexCount = 0;
};

struct Batch {
    // Shaders marked multi-texture sample up to this many textures in one draw call, so a panel's
    // pictures and the glyph atlas batch together.
    static constexpr int kMaxTextures = 4;
    const Material* material = nullptr;
    const Texture2D* texture = nullptr;  // the first of textures
    const Texture2D* textures[kMaxTextures] = {};
    int textureCount = 1;
    std::uint32_t firstIndex = 0, indexCount = 0;  // into the frame's draw-ordered indices
    std::uint32_t firstItem = 0, itemCount = 0;    // into the frame's draw-ordered items
    bool grab = false;                             // the shader reads what was drawn before
};

struct CameraPass {
    const Camera* camera = nullptr;  // nullptr: screen-space overlay canvases
    Matrix4 viewProjection{1.0f};
    Rect viewport;  // pixels
    CameraClearFlags clearFlags = CameraClearFlags::Nothing;
    Color background;
    std::uint32_t firstBatch = 0, batchCount = 0;
    bool hasEffects = false;
};

struct FrameData {
    int width = 0, height = 0;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;     // in draw order, referenced by batches
    std::vector<const Object*> drawnItems;  // in draw order
    std::vector<Batch> batches;
    std::vector<CameraPass> passes;
};

// Providers add their geometry for a camera through this.
class RenderCollector {
public:
    const Camera* camera() const { return camera_; }
    // The camera's world-to-camera matrix (identity for the overlay pass); camera space looks
    // down -z, so the distance in front of the camera is -z.
    const Matrix4& worldToCamera() const { return view_; }
    // Starts a sorting unit: units sort by layer value, then order, then depth (far first), then
    // the order they were begun; the items of one unit keep the order they were added in.
    void BeginUnit(int layerValue, int order, float depth);
    // Appends vertices and indices (relative to the first of these vertices) as one item.
    void Add(const Material* material, const Texture2D* texture, std::span<const Vertex> vertices,
             std::span<const std::uint32_t> indices, const Object* source);
    // Room for 4 * quadCount vertices (corners counter-clockwise from the bottom-left); fill
    // them, then call EndQuads.
    Vertex* BeginQuads(const Material* material, const Texture2D* texture, std::size_t quadCount);
    void EndQuads(const Object* source);

private:
    friend class Renderer;
    friend struct RendererState;
    struct Unit {
        int layer, order;
        float depth;
        std::uint32_t seq, firstItem, itemCount;
    };
    const Camera* camera_ = nullptr;
    Matrix4 view_{1.0f};
    std::vector<Vertex>* vertices_ = nullptr;
    std::vector<std::uint32_t> indices_;
    std::vector<RenderItem> items_;
    std::vector<Unit> units_;
    const Material* pendingMaterial_ = nullptr;
    const Texture2D* pendingTexture_ = nullptr;
    std::size_t pendingFirst_ = 0, pendingQuads_ = 0;
};

// Something that draws: the sprite renderers, each root canvas.
class RenderProvider {
public:
    virtual ~RenderProvider() = default;
    // Once per frame before any camera collects (layout, mesh rebuilds, canvas placement).
    virtual void PrepareFrame() {}
    // Geometry for camera (nullptr: the screen-space overlay pass, in screen pixels).
    virtual void Collect(RenderCollector& out) = 0;
};

}  // namespace Tolq::Engine
