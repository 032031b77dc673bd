#pragma once
// The registry of enabled colliders and the trigger pair bookkeeping behind Physics2D (internal to
// the physics layer; game code uses Physics2D.h).
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace Tolq::Engine {

class Collider2D;
class Rigidbody2D;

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
