// Gathering a pass's items into one-texture batches where draw order allows: what moves, what
// must stay in order, and that the picture is the one the items' own order paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Batcher.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/CountingAllocator.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {

// What paints each pixel of a grid, in paint order, for items given by their screen rectangles.
template <class Key>
std::vector<std::vector<Key>> Layers(const std::vector<Key>& drawn,
                                     const std::map<Key, Rect>& rects, float w, float h) {
    // One list per sampled point, holding the keys that cover it from bottom to top. Two draw
    // orders give equal results when they differ only in items that share no sampled point, which
    // is just the freedom the batcher has.
    std::vector<std::vector<Key>> out;
    // Samples every second pixel centre: 0.5, 2.5, 4.5 and so on. A 64 by 64 area gives 32 by 32
    // points, 1024 lists.
    for (float y = 0.5f; y < h; y += 2)
        for (float x = 0.5f; x < w; x += 2) {
            auto& px = out.emplace_back();
            for (const Key& k : drawn)
                if (rects.at(k).Contains({x, y})) px.push_back(k);
        }
    return out;
}

// Builds a canvas on a null renderer and reads back the draw list of a rendered frame. Tests call
// Panel and Label in the order the canvas should paint, because graphics_ records that call order
// and serves as the reference.
class BatchUITest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Renderer::InitNull(kW, kH);
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        root->AddComponent<Canvas>();  // an overlay: its units are screen pixels
        root_ = root;
        atlas_ = std::make_shared<Texture2D>(32, 32, "UIAtlas");
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the renderer goes first, while the engine it was
        // started on is still up.
        Renderer::Shutdown();
        EngineTest::TearDown();
    }
    RectTransform* Place(const std::string& name, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, root_);
        // The cast holds because CreateWith made the object with a RectTransform as its transform.
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }
    void Panel(const std::string& name, Vector2 pos, Vector2 size) {
        auto* img = Place(name, pos, size)->gameObject()->AddComponent<Image>();
        // All panels use the one atlas, so any two of them could share a batch as far as texture
        // goes.
        img->SetSprite(Sprite::Create(atlas_, Rect(0, 0, 32, 32)));
        graphics_.push_back(img);
    }
    void Label(const std::string& name, Vector2 pos, Vector2 size) {
        auto* text = Place(name, pos, size)->gameObject()->AddComponent<Text>();
        text->SetFontSize(20);
        text->SetText("Ab 汉字");
        graphics_.push_back(text);
    }
    const DrawList& Draw() {
        Renderer::RenderFrame();
        return Renderer::LastDrawList();
    }
    // The names in the order the canvas paints them, and the screen rectangle of each one's mesh.
    std::vector<std::string> CanvasOrder() const {
        std::vector<std::string> out;
        for (Graphic* g : graphics_) out.push_back(g->gameObject()->name());
        return out;
    }
    // Measures the mesh and not the size box, since a label's glyphs need not fill the box they
    // are laid out in. The result is keyed by name, so names must be unique within a test: a
    // repeated one would overwrite the first.
    std::map<std::string, Rect> Rects() const {
        std::map<std::string, Rect> out;
        for (Graphic* g : graphics_) {
            const Matrix4 m = g->transform()->LocalToWorldMatrix();
            // Starts inside out, so the first vertex sets both corners.
            Vector2 lo(1e9f), hi(-1e9f);
            for (const UIVertex& v : g->mesh().vertices()) {
                const Vector2 p(m * Vector4(v.position, 1.0f));
                lo = glm::min(lo, p), hi = glm::max(hi, p);
            }
            out[g->gameObject()->name()] = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        }
        return out;
    }
    // Compares what covers each point, not the order itself, so items that do not overlap may
    // trade places.
    void ExpectSamePicture(const DrawList& list) const {
        const auto rects = Rects();
        EXPECT_EQ(Layers(list.ItemNames(), rects, kW, kH), Layers(CanvasOrder(), rects, kW, kH));
    }
    // The pointers lead into list.records, so the list must outlive the result.
    static std::vector<const DrawRecord*> Draws(const DrawList& list) {
        std::vector<const DrawRecord*> out;
        for (auto& r : list.records)
            if (r.kind == DrawRecord::Kind::Draw) out.push_back(&r);
        return out;
    }
    static constexpr int kW = 240, kH = 160;
    GameObject* root_ = nullptr;
    std::shared_ptr<Texture2D> atlas_;
    std::vector<Graphic*> graphics_;  // in canvas order
};

// Right begins past the end of LeftLabel, so it can be drawn before that label without changing a
// pixel. That brings the panels together and the labels together: two draws where the canvas order
// alternates textures four times.
TEST_F(BatchUITest, TwoLabelsOverTwoPanelsDrawAsTwoOneTextureBatches) {
    Panel("Left", {-60, 0}, {100, 80});
    Label("LeftLabel", {-60, 0}, {90, 30});
    Panel("Right", {60, 0}, {100, 80});
    Label("RightLabel", {60, 0}, {90, 30});
    const DrawList& list = Draw();
    const auto draws = Draws(list);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->textureCount, 1);
    EXPECT_EQ(draws[0]->texture, atlas_.get());
    EXPECT_EQ(draws[1]->textureCount, 1);
    EXPECT_EQ(draws[1]->texture, graphics_[1]->mainTexture());
    EXPECT_EQ(list.ItemNames(),
              (std::vector<std::string>{"Left", "Right", "LeftLabel", "RightLabel"}));
    // firstItem counts in drawn order: the two panels are items 0 and 1, so the labels start at 2.
    EXPECT_EQ(draws[1]->firstItem, 2u);
    ExpectSamePicture(list);

    // Steady state: the gathering allocates nothing.
    Frames(2);
    // Counting starts after two more frames, so storage set up on the way to the steady state is
    // left out.
    TolqTest::AllocationCounter allocs;
    Frames(5);
    EXPECT_EQ(allocs.Count(), 0u);
}

// Cover lies over BackLabel, so it cannot move down to join Back, and CoverLabel cannot move below
// Cover. The order must come out untouched, not merely the picture.
TEST_F(BatchUITest, TextUnderALaterPictureKeepsItsPlace) {
    Panel("Back", {-60, 0}, {100, 80});
    Label("BackLabel", {-20, 0}, {90, 30});
    Panel("Cover", {20, 0}, {100, 80});  // over the right of BackLabel
    Label("CoverLabel", {20, 0}, {90, 30});
    const DrawList& list = Draw();
    EXPECT_EQ(list.ItemNames(), CanvasOrder());
    ExpectSamePicture(list);
    // Nothing could gather, and the panels are too large to pay for sampling both textures.
    const auto draws = Draws(list);
    ASSERT_EQ(draws.size(), 4u);
    for (const DrawRecord* d : draws) EXPECT_EQ(d->textureCount, 1);
}

TEST_F(BatchUITest, AStackOfTextAndPicturesShareDrawCallsPastTheExtraAllowed) {
    // Each panel covers the label before it: no item can move, and drawing in order takes one
    // draw call of two textures.
    for (int i = 0; i < 8; ++i) {
        // Panels are 40 wide and 15 apart, so neighbours overlap by 25 and cover each other's
        // labels.
        const float x = -60.0f + 15.0f * static_cast<float>(i);
        Panel("P" + std::to_string(i), {x, 0}, {40, 120});
        Label("L" + std::to_string(i), {x, 0}, {40, 30});
    }
    const DrawList& list = Draw();
    EXPECT_EQ(list.ItemNames(), CanvasOrder());
    ExpectSamePicture(list);
    const auto draws = Draws(list);
    // Sixteen items alternate between two textures, so one-texture draws alone would take sixteen.
    // The batcher may spend kExtraDraws above the single in-order draw, and the rest has to be
    // mixed.
    EXPECT_EQ(draws.size(), 1u + Batcher::kExtraDraws);
    int mixed = 0;
    for (const DrawRecord* d : draws) mixed += d->textureCount > 1;
    EXPECT_GT(mixed, 0);
}

// Random layouts straight through the batcher: whatever it gathers, every pixel is painted by
// the same items in the same order, each batch's indices are its items', and every vertex
// samples its item's texture.
class BatcherTest : public TolqTest::EngineTest {};

TEST_F(BatcherTest, RandomLayoutsPaintEveryPixelInTheirOwnOrder) {
    auto ui = Material::DefaultUI();
    // A copy with the same shader but its own identity. Items using it must not land in a batch
    // with `ui`, since batches are compared by material pointer.
    auto other = std::make_shared<Material>(*ui);
    auto blur = Material::LoadResource("shader/Blur");
    ASSERT_TRUE(ui->shader()->desc().multiTexture);
    ASSERT_TRUE(blur && blur->shader()->grabsScreen());
    std::vector<std::shared_ptr<Texture2D>> textures;
    for (const char* n : {"A", "G", "C", "D", "E"})
        textures.push_back(std::make_shared<Texture2D>(4, 4, n));
    // Listing `ui` three times gives it three items in five, enough to find partners; the copy and
    // the screen-reading blur get one in five each.
    const Material* materials[] = {ui.get(), ui.get(), ui.get(), other.get(), blur.get()};
    constexpr float kSize = 64;
    const Matrix4 vp = glm::ortho(0.0f, kSize, 0.0f, kSize, -1.0f, 1.0f);
    // A fixed seed repeats the same layouts on each run with a given standard library, so a
    // reported layout number can be found again.
    std::mt19937 rng(7);
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // One batcher serves all 400 layouts, so state left over from an earlier Build would show up
    // as a mismatch in a later one.
    Batcher batcher;
    FrameData frame;
    int moved = 0, mixed = 0;
    for (int layout = 0; layout < 400; ++layout) {
        // Between 2 and 15 items.
        const int n = 2 + pick(14);
        std::vector<RenderItem> items;
        std::vector<std::uint32_t> indices, order;
        std::map<const Object*, Rect> rects;
        std::vector<const Object*> painted;
        frame = FrameData();
        // Sources are only compared, never read: the items' own numbers stand in for them.
        auto source = [](int i) { return reinterpret_cast<const Object*>(std::uintptr_t(i + 1)); };
        for (int i = 0; i < n; ++i) {
            // Corners run from 0 to 55 and sizes from 1 to 24, so an item can reach 79 and hang
            // over the edge of the 64-unit screen.
            const float x = static_cast<float>(pick(56)), y = static_cast<float>(pick(56));
            const float w = static_cast<float>(1 + pick(24)), h = static_cast<float>(1 + pick(24));
            RenderItem item;
            item.material = materials[pick(5)];
            // Even layouts draw from the first two textures and odd ones from all five, which
            // varies how often neighbours match.
            item.texture = textures[static_cast<std::size_t>(pick(layout % 2 ? 5 : 2))].get();
            item.source = source(i);
            // Taken before the corners are pushed, so it names the item's first one. The third
            // item starts at vertex 8 and index 12, and its indices are 8, 9, 10, 8, 10, 11.
            item.firstVertex = static_cast<std::uint32_t>(frame.vertices.size());
            item.vertexCount = 4;
            item.firstIndex = static_cast<std::uint32_t>(indices.size());
            item.indexCount = 6;
            for (Vector2 c : {Vector2{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}})
                frame.vertices.push_back({Vector3(c, 0), {}, {}, -1});
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                indices.push_back(item.firstVertex + k);
            items.push_back(item);
            // Reversed on purpose, so paint order and array order differ: with four items it is 3,
            // 2, 1, 0. A batcher that walked `items` directly would fail the comparisons below.
            order.push_back(static_cast<std::uint32_t>(n - 1 - i));  // drawn last to first
            rects[item.source] = {x, y, w, h};
        }
        for (std::uint32_t k : order) painted.push_back(items[k].source);
        batcher.Build(frame, vp, {0, 0, kSize, kSize}, items, order, indices);

        ASSERT_EQ(frame.drawnItems.size(), static_cast<std::size_t>(n));
        // Gathering may cost at most kExtraDraws more than drawing the items as they come.
        EXPECT_LE(frame.batches.size(), batcher.InOrderDraws() + Batcher::kExtraDraws)
            << "layout " << layout;
        moved += frame.drawnItems != painted;
        // A screen-reading item sees the whole screen: nothing crosses it.
        std::vector<const Object*> drawn = frame.drawnItems;
        // Pairs each item with the number of screen readers drawn up to and including it, then
        // sorts by item so two orders can be compared. With a reader B, the order X B Y gives X0
        // B1 Y1, while B X Y gives X1 B1 Y1: X has crossed B.
        auto grabs = [&](const std::vector<const Object*>& seq) {
            std::vector<std::pair<const Object*, int>> out;
            int before = 0;
            for (const Object* o : seq) {
                // Undoes the plus one in `source`, which kept item 0 from becoming a null pointer.
                const bool g = items[static_cast<std::size_t>(std::uintptr_t(o) - 1)]
                                   .material->shader()
                                   ->grabsScreen();
                out.emplace_back(o, before += g);
            }
            std::sort(out.begin(), out.end());
            return out;
        };
        ASSERT_EQ(grabs(drawn), grabs(painted)) << "layout " << layout;
        ASSERT_EQ(Layers(drawn, rects, kSize, kSize), Layers(painted, rects, kSize, kSize))
            << "layout " << layout;

        // Batches must follow on from one another in both the item list and the index list; these
        // hold where the next one has to start.
        std::uint32_t nextItem = 0, nextIndex = 0;
        for (const Batch& b : frame.batches) {
            ASSERT_EQ(b.firstItem, nextItem);
            ASSERT_EQ(b.firstIndex, nextIndex);
            ASSERT_LE(b.textureCount, Batch::kMaxTextures);
            mixed += b.textureCount > 1;
            std::uint32_t at = b.firstIndex;
            for (std::uint32_t i = b.firstItem; i < b.firstItem + b.itemCount; ++i) {
                const RenderItem& item = items[std::uintptr_t(frame.drawnItems[i]) - 1];
                ASSERT_EQ(item.material, b.material);
                ASSERT_EQ(b.grab, item.material->shader()->grabsScreen());
                // Indices are copied in drawn order with their values unchanged, so they still
                // point at the item's vertices, which stay where they were.
                for (std::uint32_t k = 0; k < item.indexCount; ++k)
                    ASSERT_EQ(frame.indices[at + k], indices[item.firstIndex + k]);
                at += item.indexCount;
                const Vertex& v = frame.vertices[item.firstVertex];
                // With a multi-texture shader the vertex's slot number picks from the batch's
                // textures. With any other shader the batch has a single texture, which must be
                // the item's own.
                if (item.material->shader()->desc().multiTexture)
                    ASSERT_EQ(b.textures[static_cast<int>(v.texSlot)], item.texture);
                else
                    ASSERT_EQ(b.texture, item.texture);
            }
            // The items' index counts must add up to the batch's own.
            ASSERT_EQ(at, b.firstIndex + b.indexCount);
            nextItem += b.itemCount;
            nextIndex += b.indexCount;
        }
    }
    // The layouts exercise both gathering and mixing.
    EXPECT_GT(moved, 50);
    // Without these floors the test would still pass if the batcher never moved or mixed anything.
    // `moved` counts layouts whose order changed, `mixed` counts batches with several textures.
    EXPECT_GT(mixed, 50);
}

}  // namespace
