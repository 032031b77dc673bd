#include "engine/render/Batcher.h"

#include <algorithm>
#include <limits>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Tolq::Engine {

namespace {
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();

template <class B>
bool Intersect(const B& a, const B& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

template <class B>
void Unite(B& a, const B& b) {
    a.x0 = std::min(a.x0, b.x0), a.y0 = std::min(a.y0, b.y0);
    a.x1 = std::max(a.x1, b.x1), a.y1 = std::max(a.y1, b.y1);
}

template <class G>
int SlotOf(const G& g, const Texture2D* texture) {
    for (int t = 0; t < g.textureCount; ++t)
        if (g.textures[t] == texture) return t;
    return -1;
}
}  // namespace

// Normalised device coordinates, widened by a pixel each way so that items which merely touch
// (or could after snapping to the rasteriser's grid) count as overlapping.
Batcher::Box Batcher::Bounds(const RenderItem& item, const std::vector<Vertex>& vertices) const {
    Box b{kInf, kInf, -kInf, -kInf};
    const Matrix4& m = viewProjection_;
    const bool affine = m[0][3] == 0 && m[1][3] == 0 && m[2][3] == 0 && m[3][3] == 1;
    const std::size_t end = std::min<std::size_t>(item.firstVertex + item.vertexCount, vertices.size());
    for (std::size_t v = item.firstVertex; v < end; ++v) {
        const Vector3& p = vertices[v].position;
        float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
        float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
        if (!affine) {
            const float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
            if (w <= 1e-6f) return {-kInf, -kInf, kInf, kInf};  // behind the eye: anywhere
            x /= w, y /= w;
        }
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
    }
    if (b.x0 > b.x1) return b;
    return {b.x0 - padX_, b.y0 - padY_, b.x1 + padX_, b.y1 + padY_};
}

bool Batcher::Overlaps(const Box& box, const Group& g) const {
    if (!Intersect(box, g.box)) return false;
    if (g.itemCount > kExactItems) return true;
    for (std::uint32_t k = g.head; k != kNone; k = passItems_[k].next)
        if (Intersect(box, passItems_[k].box)) return true;
    return false;
}

// The group the item joins: the latest of its material holding its texture that it can reach
// without passing over anything it overlaps (one of a single texture preferred), else a new one.
// When only an overlap keeps it from its texture's group, it takes a new slot in the last group
// instead, as a picture drawn over text and then text again would otherwise open a group each.
int Batcher::Place(const RenderItem& item, std::uint32_t k, bool grab, bool multi) {
    PassItem& p = passItems_[k];
    const int last = static_cast<int>(groups_.size()) - 1;
    int target = -1, slot = -1;
    bool blocked = false;
    if (!grab) {
        bool reachable = true;
        for (int j = last; j >= 0 && last - j < kLookBack; --j) {
            const Group& g = groups_[static_cast<std::size_t>(j)];
            if (g.grab) break;  // it reads what was drawn before it
            if (g.material == item.material) {
                if (const int s = SlotOf(g, item.texture); s >= 0) {
                    if (!reachable) {
                        blocked = true;
                        break;
                    }
                    if (target < 0 || g.textureCount == 1) target = j, slot = s;
                    if (g.textureCount == 1) break;
                }
            }
            if (reachable && Overlaps(p.box, g)) {
                if (target >= 0) break;
                reachable = false;
            }
        }
        if (target < 0 && blocked && multi) {
            const Group& l = groups_[static_cast<std::size_t>(last)];
            if (l.material == item.material && l.textureCount < Batch::kMaxTextures) {
                target = last;
                slot = l.textureCount;
            }
        }
    }
    if (target < 0) {
        Group& g = groups_.emplace_back();
        g.material = item.material;
        g.grab = grab;
        g.multi = multi;
        g.box = {kInf, kInf, -kInf, -kInf};
        g.head = k;
        target = last + 1;
        slot = 0;
    } else {
        passItems_[groups_[static_cast<std::size_t>(target)].tail].next = k;
    }
    Group& g = groups_[static_cast<std::size_t>(target)];
    if (slot == g.textureCount) g.textures[g.textureCount++] = item.texture;
    g.tail = k;
    ++g.itemCount;
    g.indexCount += item.indexCount;
    Unite(g.box, p.box);
    const float w = std::min(p.box.x1, 1.0f) - std::max(p.box.x0, -1.0f);
    const float h = std::min(p.box.y1, 1.0f) - std::max(p.box.y0, -1.0f);
    if (w > 0 && h > 0) g.area += w * h * pixelsPerUnit_;
    p.group = static_cast<std::uint32_t>(target);
    p.slot = slot;
    return target;
}

// Consecutive groups of one multi-texture material share a draw call when the samples every
// pixel then pays for its batch's other textures cost less than the draw call: small pictures
// of their own, a short label beside an icon.
void Batcher::Merge(FrameData& frame) {
    float area = 0;
    std::size_t first = frame.batches.size();
    for (Group& g : groups_) {
        Batch* b = frame.batches.size() > first ? &frame.batches.back() : nullptr;
        bool merge = b && g.multi && !g.grab && !b->grab && b->material == g.material;
        int textures = b ? b->textureCount : 0;
        if (merge) {
            for (int t = 0; t < g.textureCount; ++t) textures += SlotOf(*b, g.textures[t]) < 0;
            const float extra = (area + g.area) * static_cast<float>(textures) -
                                area * static_cast<float>(b->textureCount) -
                                g.area * static_cast<float>(g.textureCount);
            merge = textures <= Batch::kMaxTextures && extra < kDrawCallPixels;
        }
        if (!merge) {
            b = &frame.batches.emplace_back();
            b->material = g.material;
            b->textureCount = 0;
            b->grab = g.grab;
            area = 0;
        }
        for (int t = 0; t < g.textureCount; ++t) {
            int s = SlotOf(*b, g.textures[t]);
            if (s < 0) b->textures[s = b->textureCount++] = g.textures[t];
            g.slotMap[t] = s;
        }
        b->texture = b->textures[0];
        b->itemCount += g.itemCount;
        b->indexCount += g.indexCount;
        area += g.area;
        g.batch = static_cast<std::uint32_t>(frame.batches.size() - 1);
    }
}

void Batcher::Build(FrameData& frame, const Matrix4& viewProjection, const Rect& viewport,
                    std::span<const RenderItem> items, std::span<const std::uint32_t> order,
                    std::span<const std::uint32_t> indices) {
    viewProjection_ = viewProjection;
    const float w = std::max(viewport.width, 1.0f), h = std::max(viewport.height, 1.0f);
    padX_ = 2.0f / w;
    padY_ = 2.0f / h;
    pixelsPerUnit_ = w * h * 0.25f;
    groups_.clear();
    passItems_.resize(order.size());
    for (std::uint32_t k = 0; k < order.size(); ++k) {
        const RenderItem& item = items[order[k]];
        const Shader* shader = item.material->shader().get();
        passItems_[k] = {Bounds(item, frame.vertices), 0, kNone, 0};
        Place(item, k, shader && shader->grabsScreen(), shader && shader->desc().multiTexture);
    }
    Merge(frame);

    // A counting pass: each group's place in the draw-ordered arrays, then every item to it.
    auto index = static_cast<std::uint32_t>(frame.indices.size());
    auto drawn = static_cast<std::uint32_t>(frame.drawnItems.size());
    std::uint32_t batch = kNone;
    for (Group& g : groups_) {
        if (g.batch != batch) {
            batch = g.batch;
            frame.batches[g.batch].firstIndex = index;
            frame.batches[g.batch].firstItem = drawn;
        }
        g.indexCursor = index;
        g.itemCursor = drawn;
        index += g.indexCount;
        drawn += g.itemCount;
    }
    frame.indices.resize(index);
    frame.drawnItems.resize(drawn);
    for (std::uint32_t k = 0; k < order.size(); ++k) {
        const RenderItem& item = items[order[k]];
        Group& g = groups_[passItems_[k].group];
        std::copy_n(indices.begin() + item.firstIndex, item.indexCount,
                    frame.indices.begin() + g.indexCursor);
        g.indexCursor += item.indexCount;
        frame.drawnItems[g.itemCursor++] = item.source;
        if (!g.multi) continue;
        const auto slot = static_cast<float>(g.slotMap[passItems_[k].slot]);
        const std::size_t end =
            std::min<std::size_t>(item.firstVertex + item.vertexCount, frame.vertices.size());
        for (std::size_t v = item.firstVertex; v < end; ++v) frame.vertices[v].texSlot = slot;
    }
}

}  // namespace Tolq::Engine
