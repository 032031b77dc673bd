#pragma once
// Turns one camera pass's items, in draw order, into batches. Items of one material and texture
// that do not overlap what is drawn between them are gathered into one batch, so a panel's
// pictures and its text become two batches of one texture each rather than one batch that makes
// every pixel sample both (which costs a software rasteriser about twice the pixels). Only items
// whose screen bounds overlap none of the items they pass change their relative order, so the
// picture is the same; nothing moves across a batch that reads the screen.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace Tolq::Engine {

class Batcher {
public:
    // How many of the pass's latest batches an item may move back across.
    static constexpr int kLookBack = 8;
    // Above this many items a batch is tested by its bounds alone.
    static constexpr std::uint32_t kExactItems = 32;
    // What one draw call is worth in extra pixel samples: consecutive batches of one material
    // merge into a multi-texture batch when sampling every slot costs less than this.
    static constexpr float kDrawCallPixels = 4096;

    // Appends the batches of the items (indices into items, in draw order) to frame.batches and
    // their indices and sources, batch by batch, to frame.indices and frame.drawnItems; writes the
    // texture slot of multi-texture items' vertices. indices holds the items' indices.
    void Build(FrameData& frame, const Matrix4& viewProjection, const Rect& viewport,
               std::span<const RenderItem> items, std::span<const std::uint32_t> order,
               std::span<const std::uint32_t> indices);

private:
    struct Box {
        float x0, y0, x1, y1;
    };
    // A run of items being gathered; consecutive groups are then merged into batches.
    struct Group {
        const Material* material = nullptr;
        const Texture2D* textures[Batch::kMaxTextures] = {};
        int textureCount = 0;
        bool grab = false, multi = false;
        Box box{};
        float area = 0;  // pixels, summed over items
        std::uint32_t head = 0, tail = 0, itemCount = 0, indexCount = 0;
        std::uint32_t batch = 0, indexCursor = 0, itemCursor = 0;  // where its items go
        int slotMap[Batch::kMaxTextures] = {};  // group slot -> slot of its batch
    };
    struct PassItem {
        Box box;
        std::uint32_t group, next;
        int slot;  // in its group
    };
    Box Bounds(const RenderItem& item, const std::vector<Vertex>& vertices) const;
    bool Overlaps(const Box& box, const Group& g) const;
    int Place(const RenderItem& item, std::uint32_t k, bool grab, bool multi);
    void Merge(FrameData& frame);

    Matrix4 viewProjection_{1.0f};
    float padX_ = 0, padY_ = 0, pixelsPerUnit_ = 0;
    Box screen_{};
    std::vector<PassItem> passItems_;
    std::vector<Group> groups_;
};

}  // namespace Tolq::Engine
