#pragma once
// The registry of enabled colliders and the trigger pair bookkeeping behind Physics2D (internal to
// the physics layer; game code uses Physics2D.h).
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class Collider2D;
class Rigidbody2D;
struct WorldShape2D;

class Physics2DWorld {
public:
    static Physics2DWorld& Get();

    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    void AddBody(Rigidbody2D* b);
    void RemoveBody(Rigidbody2D* b);
    // Colliders in the order they were enabled; entries may be null until the next compaction.
    const std::vector<Collider2D*>& Colliders() const { return colliders_; }
    std::size_t Count() const { return count_; }

    // What queries test first, one flat entry per slot of Colliders(): bounds, depth and order,
    // so a query reads one array and reaches a collider only when its bounds admit the query.
    struct ShapeEntry {
        Vector2 min{0, 0}, max{0, 0};
        float z = 0;
        bool valid = false;  // false for an empty slot or a shape that meets nothing
        Collider2D* collider = nullptr;
        const WorldShape2D* shape = nullptr;  // the collider's own cached world shape
        std::uint64_t serial = 0;
    };
    // The entries, brought up to date first when the scene or a collider changed since.
    const std::vector<ShapeEntry>& Shapes();
    // A collider's shape or parent changed: the entries are refreshed before the next query.
    void ShapesChanged() { shapesDirty_ = true; }

    // Bumped when a body appears or goes, so colliders look up their body again.
    std::uint64_t BodyGeneration() const { return bodyGeneration_; }
    void BodiesChanged() { ++bodyGeneration_; }

    bool queriesHitTriggers = true;

    void Step(float dt);
    std::size_t PairCount() const { return pairs_.size(); }

private:
    struct Pair {
        std::uint64_t a = 0, b = 0;  // instance ids, a < b
        ObjectRef<Collider2D> ca, cb;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct Event {
        ObjectRef<Collider2D> self, other;
        bool enter;
    };

    Physics2DWorld();
    void compact();
    void collect(std::vector<Pair>& out);
    void dispatch();
    void sendExitsFor(Collider2D* gone);
    static void notify(Collider2D* self, Collider2D* other, bool enter);

    static void joinFrame();

    std::vector<Collider2D*> colliders_;
    std::vector<ShapeEntry> shapes_;
    std::uint64_t shapesRevision_ = 0;
    bool shapesDirty_ = true;
    std::vector<Rigidbody2D*> bodies_;
    std::size_t count_ = 0;
    bool holes_ = false;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t bodyGeneration_ = 1;

    std::vector<Pair> pairs_, scratch_;
    std::vector<Event> events_;
    std::vector<Collider2D*> moving_;
    bool stepping_ = false;
};

}  // namespace Tolq::Engine
