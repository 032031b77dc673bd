// Point and ray queries over boxes, circles and polygons placed by their transforms.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "support/CountingAllocator.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {

class QueryTest : public TolqTest::EngineTest {
protected:
    template <class C>
    C* Make(const std::string& name, Vector3 pos, float rotDeg = 0, Vector3 scale = {1, 1, 1},
            GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(pos);
        go->transform()->SetLocalEulerAngles({0, 0, rotDeg});
        go->transform()->SetLocalScale(scale);
        return go->AddComponent<C>();
    }
};

struct PointCase {
    const char* what;
    Vector2 point;
    bool inside;
};

TEST_F(QueryTest, TransformedShapesContainTheRightPoints) {
    // A 2×1 box turned 90° and offset: it stands upright around (3, 1).
    auto* box = Make<BoxCollider2D>("box", {3, 0, 0}, 90);
    box->SetSize({2, 1});
    box->SetOffset({1, 0});  // local +x is world +y after the turn
    // A circle of radius 0.5 under a non-uniform scale keeps its shape, radius × the larger axis.
    auto* circle = Make<CircleCollider2D>("circle", {-3, 0, 0}, 0, {2, 1, 1});
    // A triangle mirrored on x still holds its inside (the winding flips with the transform).
    auto* tri = Make<PolygonCollider2D>("tri", {0, -3, 0}, 0, {-1, 1, 1});
    tri->SetPoints({{0, 0}, {1, 0}, {0, 1}});

    const PointCase cases[] = {
        {"box centre", {3, 1}, true},
        {"box top", {3, 1.99f}, true},
        {"box beyond top", {3, 2.1f}, false},
        {"box side", {3.6f, 1}, false},
        {"box edge", {3.5f, 1}, true},
        {"circle far x", {-2.05f, 0}, true},
        {"circle far y", {-3, 0.95f}, true},
        {"circle out", {-1.9f, 0}, false},
        {"tri mirrored in", {-0.2f, -2.8f}, true},
        {"tri original side", {0.2f, -2.8f}, false},
    };
    for (const auto& c : cases) {
        Collider2D* hit = Physics2D::OverlapPoint(c.point);
        EXPECT_EQ(hit != nullptr, c.inside) << c.what;
    }
    EXPECT_TRUE(box->OverlapPoint({3, 1}));
    EXPECT_TRUE(circle->OverlapPoint({-3, 0.9f}));
}

TEST_F(QueryTest, MovingAParentMovesTheCollider) {
    GameObject* parent = GameObject::Create("parent");
    auto* box = Make<BoxCollider2D>("child", {1, 0, 0}, 0, {1, 1, 1}, parent);
    EXPECT_TRUE(box->OverlapPoint({1, 0}));
    parent->transform()->SetLocalPosition({10, 0, 0});
    EXPECT_FALSE(box->OverlapPoint({1, 0}));
    EXPECT_TRUE(box->OverlapPoint({11, 0}));
    parent->transform()->SetLocalScale({3, 3, 1});
    EXPECT_TRUE(box->OverlapPoint({14.4f, 0}));  // child now 3 units from the parent, 3 wide
    box->SetSize({0.1f, 0.1f});
    EXPECT_FALSE(box->OverlapPoint({14.4f, 0}));
    // Reparenting replaces the chain.
    box->gameObject()->SetParent(nullptr, false);
    EXPECT_TRUE(box->OverlapPoint({1, 0}));
}

TEST_F(QueryTest, RayIntersectionsComeFrontToBackAndAFullBufferKeepsTheNearest) {
    // Five stacked squares at depths 4, 2, 0, 3, 1 (camera looks along +z from z = -10).
    const float depths[] = {4, 2, 0, 3, 1};
    for (int i = 0; i < 5; ++i)
        Make<BoxCollider2D>("d" + std::to_string(static_cast<int>(depths[i])), {0, 0, depths[i]});
    Make<BoxCollider2D>("aside", {5, 0, 0});

    Ray ray{{0, 0, -10}, {0, 0, 1}};
    std::array<RaycastHit2D, 8> all{};
    ASSERT_EQ(Physics2D::GetRayIntersection(ray, all), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(all[static_cast<std::size_t>(i)].collider->gameObject()->name(),
                  "d" + std::to_string(i));
        EXPECT_FLOAT_EQ(all[static_cast<std::size_t>(i)].distance, 10.0f + static_cast<float>(i));
    }
    std::array<RaycastHit2D, 2> two{};
    ASSERT_EQ(Physics2D::GetRayIntersection(ray, two), 2);
    EXPECT_EQ(two[0].collider->gameObject()->name(), "d0");
    EXPECT_EQ(two[1].collider->gameObject()->name(), "d1");
    // The distance limit cuts the far ones.
    EXPECT_EQ(Physics2D::GetRayIntersection(ray, all, 12.5f), 3);
    // Triggers drop out when queries are told to skip them.
    all[0].collider->SetIsTrigger(true);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::GetRayIntersection(ray, all), 4);
    Physics2D::SetQueriesHitTriggers(true);
    // Layers outside the mask are not met.
    all[1].collider->gameObject()->SetLayer(5);
    EXPECT_EQ(Physics2D::GetRayIntersection(ray, all, Physics2D::Infinity, ~(1 << 5)), 4);
}

TEST_F(QueryTest, EqualDepthsPutTheLatestEnabledFirst) {
    auto* first = Make<BoxCollider2D>("first", {0, 0, 0});
    Make<BoxCollider2D>("second", {0, 0, 0});
    std::array<Collider2D*, 4> out{};
    ASSERT_EQ(Physics2D::OverlapPoint({0, 0}, out), 2);
    EXPECT_EQ(out[0]->gameObject()->name(), "second");
    first->SetEnabled(false);
    first->SetEnabled(true);
    ASSERT_EQ(Physics2D::OverlapPoint({0, 0}, out), 2);
    EXPECT_EQ(out[0]->gameObject()->name(), "first");
}

// Queries read bounds kept between them; each change below must show at the very next query,
// with no physics step in between.
TEST_F(QueryTest, KeptBoundsFollowEveryChangeBeforeTheNextQuery) {
    GameObject* grand = GameObject::Create("grand");
    GameObject* parent = GameObject::Create("parent", grand);
    auto* box = Make<BoxCollider2D>("box", {0, 0, 0}, 0, {1, 1, 1}, parent);
    GameObject* elsewhere = GameObject::Create("elsewhere");
    elsewhere->transform()->SetLocalPosition({20, 0, 0});
    const Ray at0{{0, 0, -10}, {0, 0, 1}};
    const Ray at20{{20, 0, -10}, {0, 0, 1}};
    std::array<RaycastHit2D, 4> hits{};
    auto count = [&](const Ray& r) { return Physics2D::GetRayIntersection(r, hits); };
    ASSERT_EQ(count(at0), 1);

    parent->SetParent(elsewhere, false);  // a parent moves under another: no transform is set
    EXPECT_EQ(count(at0), 0);
    EXPECT_EQ(count(at20), 1);
    parent->SetParent(grand, false);
    EXPECT_EQ(count(at0), 1);
    box->SetSize({0.1f, 0.1f});
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), nullptr);
    box->SetOffset({0.2f, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), box);
    box->SetOffset({0, 0});
    grand->SetActive(false);
    EXPECT_EQ(count(at0), 0);
    grand->SetActive(true);
    EXPECT_EQ(count(at0), 1);
    GameObject::DestroyImmediate(box->gameObject());
    EXPECT_EQ(count(at0), 0);
    EXPECT_EQ(Physics2D::ColliderCount(), 0u);

    // A full buffer of one keeps the latest enabled of equal depths, and a nearer one beats it.
    auto* a = Make<BoxCollider2D>("a", {0, 0, 1});
    Make<BoxCollider2D>("b", {0, 0, 1});
    std::array<RaycastHit2D, 1> one{};
    ASSERT_EQ(Physics2D::GetRayIntersection(at0, one), 1);
    EXPECT_EQ(one[0].collider->gameObject()->name(), "b");
    a->transform()->SetLocalPosition({0, 0, 0.5f});
    ASSERT_EQ(Physics2D::GetRayIntersection(at0, one), 1);
    EXPECT_EQ(one[0].collider, a);
}

TEST_F(QueryTest, TwoDimensionalRaysReportEntryPointsAndNormals) {
    Make<BoxCollider2D>("near", {3, 0, 0});
    Make<CircleCollider2D>("far", {6, 0, 0});
    auto* rotated = Make<BoxCollider2D>("rotated", {0, 4, 0}, 45);
    std::array<RaycastHit2D, 4> hits{};
    ASSERT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, hits), 2);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "near");
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-5f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-5f);
    EXPECT_NEAR(hits[1].point.x, 5.5f, 1e-5f);
    // Too short to reach the circle.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, hits, 5.0f), 1);
    // Starting inside: distance 0, normal facing back.
    RaycastHit2D inside = Physics2D::Raycast({3, 0}, {0, 1});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.distance, 0.0f);
    EXPECT_NEAR(inside.normal.y, -1.0f, 1e-5f);
    // A diamond (box turned 45°) is entered at its corner, half a diagonal below its centre.
    RaycastHit2D up = Physics2D::Raycast({0, 0}, {0, 1}, 10.0f);
    ASSERT_TRUE(up);
    EXPECT_EQ(up.collider, rotated);
    EXPECT_NEAR(up.distance, 4.0f - std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(up.fraction, up.distance / 10.0f, 1e-6f);
}

TEST_F(QueryTest, AConcavePolygonIsReplacedByItsHullWithAnError) {
    auto* poly = Make<PolygonCollider2D>("arrow", {0, 0, 0});
    // A square with a notch cut into its top.
    poly->SetPoints({{-1, -1}, {1, -1}, {1, 1}, {0, 0}, {-1, 1}});
    EXPECT_TRUE(Logged("arrow"));
    EXPECT_TRUE(Logged("convex hull"));
    EXPECT_TRUE(poly->OverlapPoint({0, 0.5f}));  // inside the hull, in the notch
    auto* bad = Make<PolygonCollider2D>("line", {5, 0, 0});
    bad->SetPoints({{0, 0}, {1, 1}});
    EXPECT_TRUE(Logged("needs at least 3 points"));
    EXPECT_EQ(Physics2D::OverlapPoint({5.5f, 0.5f}), nullptr);
}

TEST_F(QueryTest, CollidersLoadFromSceneData) {
    auto doc = SceneData::Parse(R"({"name": "root", "components": [
        {"type": "BoxCollider2D", "size": [2, 4], "offset": [1, 0], "isTrigger": true},
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "velocity": [1, 0]}]})",
                                "test");
    GameObject* go = SceneData::Build(doc, "test", nullptr);
    auto* box = go->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_TRUE(box->OverlapPoint({1.9f, 1.9f}));
    EXPECT_NE(box->attachedRigidbody(), nullptr);
    auto bad = SceneData::Parse(R"({"name": "r", "components": [
        {"type": "Rigidbody2D", "bodyType": "Floaty"}]})",
                                "bad.prefab");
    EXPECT_THROW(SceneData::Build(bad, "bad.prefab", nullptr), SceneDataError);
}

TEST_F(QueryTest, QueriesAllocateNothing) {
    for (int i = 0; i < 200; ++i) Make<BoxCollider2D>("b" + std::to_string(i), {i * 0.01f, 0, 0});
    std::array<RaycastHit2D, 32> hits{};
    std::array<Collider2D*, 32> cols{};
    Ray ray{{0.5f, 0, -10}, {0, 0, 1}};
    Physics2D::GetRayIntersection(ray, hits);  // builds the shape caches
    TolqTest::AllocationCounter counter;
    EXPECT_EQ(Physics2D::GetRayIntersection(ray, hits), 32);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}, cols), 32);
    EXPECT_GT(Physics2D::Raycast({-5, 0}, {1, 0}, hits), 0);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
