#pragma once
// Turns one camera pass's items, in draw order, into batches. Items of one material and texture
// are gathered into one group when they overlap none of the items drawn between them, so a
// panel's pictures and its text become two batches of one texture each rather than one batch
// whose every pixel samples both (a software rasteriser pays about twice the pixels for that).
// Only items whose screen bounds overlap none of the items they pass change their relative
// order, so the picture is the same; nothing moves across a batch that reads the screen.
// Neighbouring groups of a multi-texture material then share a draw call where that is cheap,
// and while the pass would make over kExtraDraws more draw calls than drawing in order would.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace Tolq::Engine {

class Batcher {
public:
    // How many of the pass's latest groups an item may move back across.
    static constexpr int kLookBack = 8;
    // Above this many items a group is tested by its bounds alone.
    static constexpr std::uint32_t kExactItems = 32;
    // What one draw call is worth in extra pixel samples: consecutive groups of one material
    // share a multi-texture draw call when sampling every slot costs less than this.
    static constexpr float kDrawCallPixels = 4096;
    // How many draw calls a pass may make beyond what keeping the items in order would; past
    // that the cheapest neighbours share draw calls again.
    static constexpr std::uint32_t kExtraDraws = 4;

    // Appends the batches of the items (indices into items, in draw order) to frame.batches and
    // their indices and sources, batch by batch, to frame.indices and frame.drawnItems; writes the
    // texture slot of multi-texture items' vertices. indices holds the items' indices.
    void Build(FrameData& frame, const Matrix4& viewProjection, const Rect& viewport,
               std::span<const RenderItem> items, std::span<const std::uint32_t> order,
               std::span<const std::uint32_t> indices);
    // Draw calls the last pass would have made with every item in order (runs of a material,
    // up to Batch::kMaxTextures textures each).
    std::uint32_t InOrderDraws() const { return inOrder_.count; }

private:
    struct Box {
        float x0, y0, x1, y1;
    };
    // Items of one material and texture, gathered.
    struct Group {
        const Material* material = nullptr;
        const Texture2D* texture = nullptr;
        bool grab = false, multi = false;
        bool boxed = false;  // box and area are kept (measured when first asked for)
        Box box{};
        float area = 0;  // pixels, summed over items
        std::uint32_t head = 0, tail = 0, itemCount = 0, indexCount = 0;
        std::uint32_t batch = 0;
        int slot = 0;  // in its batch
    };
    // Consecutive groups sharing a draw call.
    struct Run {
        const Material* material = nullptr;
        const Texture2D* textures[Batch::kMaxTextures] = {};
        int textureCount = 0;
        bool shareable = false;  // multi-texture and not reading the screen
        float area = 0;
        std::uint32_t next = 0;  // the run after it (the runs between were merged into it)
    };
    struct PassItem {
        Box box;
        std::uint32_t item, group, next;  // item: into the pass's items
        bool boxed;
    };
    // The draw calls of the items in order, counted as they come.
    struct InOrder {
        const Material* material = nullptr;
        const Texture2D* textures[Batch::kMaxTextures] = {};
        int textureCount = 0;
        bool grab = false;
        std::uint32_t count = 0;
        void Add(const RenderItem& item, bool grab, bool multi);
    };
    // Bounds are only measured where an item may move: most join the group before them.
    const Box& ItemBox(std::uint32_t k);
    Group& Boxed(std::uint32_t g);
    void AddToBox(Group& g, std::uint32_t k);
    bool Overlaps(std::uint32_t k, std::uint32_t g);
    void Place(const RenderItem& item, std::uint32_t k, bool grab, bool multi);
    static float MergeCost(const Run& a, const Run& b);  // < 0: they cannot share
    void Merge(FrameData& frame);

    std::span<const RenderItem> items_;
    const std::vector<Vertex>* vertices_ = nullptr;
    Matrix4 viewProjection_{1.0f};
    bool affine_ = true;  // orthographic: no division by w
    float padX_ = 0, padY_ = 0, pixelsPerUnit_ = 0;
    std::vector<PassItem> passItems_;
    std::vector<Group> groups_;
    std::vector<Run> runs_;
    std::vector<float> costs_;
    InOrder inOrder_;
};

}  // namespace Tolq::Engine
