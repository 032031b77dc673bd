/*
 * Turns one pass's items into fewer draw calls while items that overlap keep their order. Build
 * places each item in a group of one material and texture, reaching back past earlier groups where
 * nothing is in the way. Merge then joins neighbouring groups into runs, emits a batch for each
 * run and leaves every group its batch and texture slot, from which Build appends the indices and
 * marks the vertices. Groups chain their items by index through passItems_, and boxes are
 * projected on first need.
 */
#include "engine/render/Batcher.h"

#include <algorithm>
#include <limits>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Tolq::Engine {

namespace {
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Shared edges count as meeting. An inverted box (x0 = inf, x1 = -inf), as an item without
// vertices has, meets no finite box.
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
const Batcher::Box& Batcher::ItemBox(std::uint32_t k) {
    // Cached for the pass: Build resets the flag on each entry, or a box from the pass before
    // would stand in for another item's.
    PassItem& p = passItems_[k];
    if (p.boxed) return p.box;
    p.boxed = true;
    const RenderItem& item = items_[p.item];
    const std::vector<Vertex>& vertices = *vertices_;
    Box b{kInf, kInf, -kInf, -kInf};
    const Matrix4& m = viewProjection_;
    const std::size_t end =
        std::min<std::size_t>(item.firstVertex + item.vertexCount, vertices.size());
    for (std::size_t v = item.firstVertex; v < end; ++v) {
        const Vector3& q = vertices[v].position;
        float x = m[0][0] * q.x + m[1][0] * q.y + m[2][0] * q.z + m[3][0];
        float y = m[0][1] * q.x + m[1][1] * q.y + m[2][1] * q.z + m[3][1];
        if (!affine_) {
            const float w = m[0][3] * q.x + m[1][3] * q.y + m[2][3] * q.z + m[3][3];
            // Dividing by such a w would flip the coordinates or blow them up, so the item claims
            // the whole plane and keeps its order against whatever it might cover.
            if (w <= 1e-6f) return p.box = {-kInf, -kInf, kInf, kInf};  // behind the eye
            x /= w, y /= w;
        }
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
    }
    if (b.x0 <= b.x1) b = {b.x0 - padX_, b.y0 - padY_, b.x1 + padX_, b.y1 + padY_};
    return p.box = b;
}

// The area counts only what lies inside the -1 to 1 view, in pixels, and is summed per item, so
// pixels covered by two items count twice, as they are shaded twice.
void Batcher::AddToBox(Group& g, std::uint32_t k) {
    const Box& box = ItemBox(k);
    Unite(g.box, box);
    const float w = std::min(box.x1, 1.0f) - std::max(box.x0, -1.0f);
    const float h = std::min(box.y1, 1.0f) - std::max(box.y0, -1.0f);
    if (w > 0 && h > 0) g.area += w * h * pixelsPerUnit_;
}

// The first call walks the whole chain; from then on Place adds each joining item, so box and area
// stay current without another walk.
Batcher::Group& Batcher::Boxed(std::uint32_t i) {
    Group& g = groups_[i];
    if (!g.boxed) {
        g.boxed = true;
        g.box = {kInf, kInf, -kInf, -kInf};
        g.area = 0;
        for (std::uint32_t k = g.head; k != kNone; k = passItems_[k].next) AddToBox(g, k);
    }
    return g;
}

// The group's united box rules out most of the work. Past kExactItems that box alone decides,
// which may report an overlap that is not there but never misses one. The loop reads the members'
// boxes directly because Boxed has already filled them.
bool Batcher::Overlaps(std::uint32_t k, std::uint32_t i) {
    const Group& g = Boxed(i);
    const Box& box = ItemBox(k);
    if (!Intersect(box, g.box)) return false;
    if (g.itemCount > kExactItems) return true;
    for (std::uint32_t m = g.head; m != kNone; m = passItems_[m].next)
        if (Intersect(box, passItems_[m].box)) return true;
    return false;
}

// The item joins the latest group of its material and texture that it can reach without
// passing over anything it overlaps, else starts a group of its own.
void Batcher::Place(const RenderItem& item, std::uint32_t k, bool grab, bool multi) {
    const int last = static_cast<int>(groups_.size()) - 1;
    int target = -1;
    if (!grab) {
        // Walks from the newest group back. With groups A, B and a new item of A's kind, the item
        // joins A if it clears B's items, else it starts a third group. The match is tested before
        // the overlap because joining a group draws the item after its members, so overlapping
        // those is harmless.
        for (int j = last; j >= 0; --j) {
            const Group& g = groups_[static_cast<std::size_t>(j)];
            if (g.grab) break;  // it reads what was drawn before it
            if (g.material == item.material && g.texture == item.texture) {
                target = j;
                break;
            }
            if (j == 0 || last - j + 1 >= kLookBack) break;  // nowhere further to go
            if (Overlaps(k, static_cast<std::uint32_t>(j))) break;
        }
    }
    if (target < 0) {
        Group& g = groups_.emplace_back();
        g.material = item.material;
        g.texture = item.texture;
        g.grab = grab;
        g.multi = multi;
        g.head = k;
        target = last + 1;
    } else {
        passItems_[groups_[static_cast<std::size_t>(target)].tail].next = k;
    }
    Group& g = groups_[static_cast<std::size_t>(target)];
    g.tail = k;
    ++g.itemCount;
    g.indexCount += item.indexCount;
    if (g.boxed) AddToBox(g, k);
    passItems_[k].group = static_cast<std::uint32_t>(target);
}

// Counts the draw calls the pass would take if drawn strictly in order, the yardstick for Merge's
// budget. Items of one material with textures A, B, A make three calls, or one if the material
// takes several textures and both fit.
void Batcher::InOrder::Add(const RenderItem& item, bool itemGrabs, bool multi) {
    if (count > 0 && !itemGrabs && !grab && material == item.material) {
        int slot = SlotOf(*this, item.texture);
        if (slot < 0 && multi && textureCount < Batch::kMaxTextures) {
            slot = textureCount;
            textures[textureCount++] = item.texture;
        }
        if (slot >= 0) return;
    }
    ++count;
    material = item.material;
    textures[0] = item.texture;
    textureCount = 1;
    grab = itemGrabs;
}

// The extra samples the pixels of both pay for sharing one draw call (each pixel samples every
// texture of its batch); negative when they cannot share one.
float Batcher::MergeCost(const Run& a, const Run& b) {
    if (!a.shareable || !b.shareable || a.material != b.material) return -1;
    int textures = a.textureCount;
    for (int t = 0; t < b.textureCount; ++t) textures += SlotOf(a, b.textures[t]) < 0;
    if (textures > Batch::kMaxTextures) return -1;
    // Two groups of 1000 and 500 pixels with a texture each cost 1500 * 2 - 1000 - 500 = 1500
    // extra samples; had they the same texture, the cost would be 0.
    return (a.area + b.area) * static_cast<float>(textures) -
           a.area * static_cast<float>(a.textureCount) -
           b.area * static_cast<float>(b.textureCount);
}

// Consecutive groups of one multi-texture material share a draw call when that costs less than
// the call (small pictures of their own, a short label beside an icon), then, while the pass
// makes more than kExtraDraws calls beyond what drawing in order would, the cheapest neighbours.
void Batcher::Merge(FrameData& frame) {
    // Runs form a linked list over the groups: run i covers groups i up to its next, and a next
    // equal to the number of groups ends the list.
    runs_.clear();
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        // Only groups that could share a draw call are measured.
        const Group& g = groups_[i];
        const auto shareable = [](const Group& x, const Group& y) {
            return x.multi && !x.grab && y.multi && !y.grab && x.material == y.material;
        };
        if ((i > 0 && shareable(groups_[i - 1], g)) ||
            (i + 1 < groups_.size() && shareable(g, groups_[i + 1])))
            Boxed(static_cast<std::uint32_t>(i));
        Run& r = runs_.emplace_back();
        r.material = g.material;
        r.textures[0] = g.texture;
        r.textureCount = 1;
        r.shareable = g.multi && !g.grab;
        r.area = g.area;
        r.next = static_cast<std::uint32_t>(i + 1);
    }
    const auto n = static_cast<std::uint32_t>(runs_.size());
    // Call only when MergeCost is not negative: that is what guarantees the textures of both fit
    // in the array. The absorbed run stays in runs_ but is no longer reached.
    auto absorb = [this](Run& a) {
        Run& b = runs_[a.next];
        for (int t = 0; t < b.textureCount; ++t)
            if (SlotOf(a, b.textures[t]) < 0) a.textures[a.textureCount++] = b.textures[t];
        a.area += b.area;
        a.next = b.next;
    };
    std::uint32_t live = n;
    // After a merge i stays put, so the grown run is weighed against its new neighbour.
    for (std::uint32_t i = 0; i < n && runs_[i].next < n;) {
        const float cost = MergeCost(runs_[i], runs_[runs_[i].next]);
        if (cost >= 0 && cost < kDrawCallPixels) {
            absorb(runs_[i]);
            --live;
        } else {
            i = runs_[i].next;
        }
    }
    // Rounds of merging, left to right, the neighbours that cost no more than the cheapest pairs
    // the pass needs to lose; each round merges at least the cheapest pair.
    const std::uint32_t budget = inOrder_.count + kExtraDraws;
    while (live > budget) {
        costs_.clear();
        for (std::uint32_t i = 0; i < n && runs_[i].next < n; i = runs_[i].next)
            if (const float cost = MergeCost(runs_[i], runs_[runs_[i].next]); cost >= 0)
                costs_.push_back(cost);
        if (costs_.empty()) break;
        // With 10 live runs, a budget of 7 and costs 5, 9, 2, 7, k is 2 and the threshold 7, the
        // third cheapest. Costs are worked out again during the sweep, since each merge changes
        // those of the grown run; a round may therefore fall short and another follows.
        const auto k = std::min<std::size_t>(live - budget, costs_.size()) - 1;
        std::nth_element(costs_.begin(), costs_.begin() + static_cast<std::ptrdiff_t>(k),
                         costs_.end());
        const float threshold = costs_[k];
        for (std::uint32_t i = 0; i < n && runs_[i].next < n && live > budget;) {
            const float cost = MergeCost(runs_[i], runs_[runs_[i].next]);
            if (cost >= 0 && cost <= threshold) {
                absorb(runs_[i]);
                --live;
            } else {
                i = runs_[i].next;
            }
        }
    }
    for (std::uint32_t i = 0; i < n; i = runs_[i].next) {
        const Run& r = runs_[i];
        Batch& b = frame.batches.emplace_back();
        b.material = r.material;
        b.textureCount = r.textureCount;
        std::copy_n(r.textures, r.textureCount, b.textures);
        b.texture = b.textures[0];
        // The first group speaks for the run: a grabbing group is not shareable, so it is alone in
        // its run.
        b.grab = groups_[i].grab;
        for (std::uint32_t k = i; k < r.next; ++k) {
            Group& g = groups_[k];
            g.batch = static_cast<std::uint32_t>(frame.batches.size() - 1);
            g.slot = SlotOf(r, g.texture);
            b.itemCount += g.itemCount;
            b.indexCount += g.indexCount;
        }
    }
}

void Batcher::Build(FrameData& frame, const Matrix4& viewProjection, const Rect& viewport,
                    std::span<const RenderItem> items, std::span<const std::uint32_t> order,
                    std::span<const std::uint32_t> indices) {
    items_ = items;
    vertices_ = &frame.vertices;
    viewProjection_ = viewProjection;
    const Matrix4& m = viewProjection;
    // With a bottom row of 0, 0, 0, 1, w is 1 for every point and ItemBox can skip the divide.
    affine_ = m[0][3] == 0 && m[1][3] == 0 && m[2][3] == 0 && m[3][3] == 1;
    const float w = std::max(viewport.width, 1.0f), h = std::max(viewport.height, 1.0f);
    // Normalised coordinates span 2 units each way, so one pixel is 2 / width, and one square unit
    // is a quarter of the viewport's pixels: 230400 for 720 x 1280.
    padX_ = 2.0f / w;
    padY_ = 2.0f / h;
    pixelsPerUnit_ = w * h * 0.25f;
    groups_.clear();
    inOrder_.count = 0;
    // Sized up front, so references to entries hold while items are placed.
    passItems_.resize(order.size());
    for (std::uint32_t k = 0; k < order.size(); ++k) {
        const RenderItem& item = items[order[k]];
        const Shader* shader = item.material->shader().get();
        const bool grab = shader && shader->grabsScreen();
        const bool multi = shader && shader->desc().multiTexture;
        passItems_[k] = {{}, order[k], 0, kNone, false};
        Place(item, k, grab, multi);
        inOrder_.Add(item, grab, multi);
    }
    Merge(frame);

    // Group by group, each group's items in their order.
    std::uint32_t batch = kNone;
    // A batch's groups are neighbours in groups_, so its indices and drawn items come out as one
    // unbroken range, and a change of batch number marks where the next begins.
    for (const Group& g : groups_) {
        if (g.batch != batch) {
            batch = g.batch;
            frame.batches[g.batch].firstIndex = static_cast<std::uint32_t>(frame.indices.size());
            frame.batches[g.batch].firstItem = static_cast<std::uint32_t>(frame.drawnItems.size());
        }
        const auto slot = static_cast<float>(g.slot);
        for (std::uint32_t k = g.head; k != kNone; k = passItems_[k].next) {
            const RenderItem& item = items[passItems_[k].item];
            const auto from = indices.begin() + item.firstIndex;
            frame.indices.insert(frame.indices.end(), from, from + item.indexCount);
            frame.drawnItems.push_back(item.source);
            if (!g.multi) continue;
            const std::size_t end =
                std::min<std::size_t>(item.firstVertex + item.vertexCount, frame.vertices.size());
            // The slot is stored per vertex, so items with different slots must not share
            // vertices: the later write would win.
            for (std::size_t v = item.firstVertex; v < end; ++v) frame.vertices[v].texSlot = slot;
        }
    }
}

}  // namespace Tolq::Engine
