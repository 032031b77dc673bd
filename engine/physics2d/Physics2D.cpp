/*
 * Answers 2D point and ray queries and works out which trigger colliders start or stop
 * overlapping. A query walks the flat array from Shapes(), which is refreshed only when the scene
 * revision or a dirty flag says so, rejects entries by bounds, then runs the exact shape test and
 * inserts survivors in sorted order into the caller's buffer. Step() moves the bodies, collects
 * the overlapping pairs, compares them with the previous step's pairs and dispatches exits before
 * enters. Handlers may disable or destroy objects while events are sent, so pairs and events hold
 * ObjectRefs that are resolved again around the calls.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EnumCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneRevision.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/Shapes2D.h"

namespace Tolq::Engine {

namespace {

bool Eligible(const Collider2D* c, int layerMask) {
    if (!c) return false;
    if (c->isTrigger() && !Physics2DWorld::Get().queriesHitTriggers) return false;
    const int layer = c->gameObject()->layer();
    // Layers outside 0 to 31 have no bit in the mask and pass whatever the mask is; testing the
    // range first also keeps the shift defined. Layer 5 passes when bit 32 is set.
    return layer < 0 || layer > 31 || (layerMask & (1 << layer)) != 0;
}

// Inserts into a buffer kept sorted by `before`; when full, the last element falls out.
template <class T, class Before>
void InsertBounded(std::span<T> out, int& n, const T& item, Before before) {
    const int cap = static_cast<int>(out.size());
    if (cap == 0) return;
    // Searches from the back, so an item equal to a stored one goes behind it. With capacity 3 and
    // distances 1, 4, 6, inserting 3 stops at i = 1; the 4 moves to index 2, the 6 is overwritten,
    // and n stays 3.
    int i = n;
    while (i > 0 && before(item, out[static_cast<std::size_t>(i - 1)])) --i;
    if (i >= cap) return;
    // The slot the shift ends in: the first free one while there is room, otherwise the last one,
    // whose element is lost.
    const int last = std::min(n, cap - 1);
    for (int k = last; k > i; --k)
        out[static_cast<std::size_t>(k)] = out[static_cast<std::size_t>(k - 1)];
    out[static_cast<std::size_t>(i)] = item;
    if (n < cap) ++n;
}

// Equal distances: the collider enabled last is in front.
bool HitBefore(const RaycastHit2D& a, const RaycastHit2D& b) {
    // The distances are compared exactly, because a tolerance would not give a consistent order
    // for the sorted insert.
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->registrationSerial() > b.collider->registrationSerial();
}

// Whether a hit at this distance of this collider would still enter a full buffer (mirrors
// HitBefore), so hits that cannot be kept are dropped before their exact test.
bool WouldEnter(float distance, std::uint64_t serial, const RaycastHit2D& last) {
    if (distance != last.distance) return distance < last.distance;
    return serial > last.collider->registrationSerial();
}

void PhysicsPhase() {
    Physics2D::Simulate(Time::deltaTime());
}

}  // namespace

bool Physics2D::queriesHitTriggers() {
    return Physics2DWorld::Get().queriesHitTriggers;
}
void Physics2D::SetQueriesHitTriggers(bool hit) {
    Physics2DWorld::Get().queriesHitTriggers = hit;
}

int Physics2D::OverlapPoint(Vector2 point, std::span<Collider2D*> results, int layerMask) {
    int n = 0;
    // The inclusive bounds test uses only the flat entry, so the collider itself is not read for
    // most distant shapes.
    for (const Physics2DWorld::ShapeEntry& e : Physics2DWorld::Get().Shapes()) {
        if (!e.valid || point.x < e.min.x || point.x > e.max.x || point.y < e.min.y ||
            point.y > e.max.y)
            continue;
        Collider2D* c = e.collider;
        if (!Eligible(c, layerMask) || !Shapes2D::ContainsPoint(*e.shape, point)) continue;
        InsertBounded<Collider2D*>(results, n, c, [](Collider2D* a, Collider2D* b) {
            // The buffer holds bare pointers, so depth is read back through World(), which is
            // cached. Lower z comes first, and at equal z the collider enabled last.
            const float za = a->World().z, zb = b->World().z;
            if (za != zb) return za < zb;
            return a->registrationSerial() > b->registrationSerial();
        });
    }
    return n;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    // With a buffer of one, each better candidate replaces the one held, so the front-most
    // collider is left at the end.
    Collider2D* one[1] = {nullptr};
    return OverlapPoint(point, std::span<Collider2D*>(one), layerMask) ? one[0] : nullptr;
}

int Physics2D::Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                       float distance, int layerMask) {
    const float len = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is rejected along with negative ones.
    // A zero direction has to stop here because it is divided by its length next.
    if (len <= 0 || !(distance >= 0)) return 0;
    const Vector2 d = direction / len;
    // Bounds of the swept segment, to skip colliders far from the ray cheaply.
    const bool bounded = std::isfinite(distance);
    // An infinite distance times a zero direction component would be NaN, so an unbounded ray uses
    // 0 here and skips the bounds test below.
    const Vector2 end = origin + d * (bounded ? distance : 0.0f);
    const Vector2 lo = glm::min(origin, end), hi = glm::max(origin, end);
    int n = 0;
    for (const Physics2DWorld::ShapeEntry& e : Physics2DWorld::Get().Shapes()) {
        if (!e.valid) continue;
        // Skips shapes whose bounds lie wholly to one side of the segment's box. From (0, 0) along
        // +x for 5 units the box spans x 0 to 5, so a shape with min.x = 6 is dropped.
        if (bounded && (e.max.x < lo.x || e.min.x > hi.x || e.max.y < lo.y || e.min.y > hi.y))
            continue;
        Collider2D* c = e.collider;
        if (!Eligible(c, layerMask)) continue;
        const WorldShape2D& s = *e.shape;
        float t;
        Vector2 normal;
        if (!Shapes2D::RayCast(s, origin, d, distance, t, normal)) continue;
        RaycastHit2D hit;
        hit.collider = c;
        hit.point = origin + d * t;
        hit.normal = normal;
        hit.distance = t;
        // A zero-length query gives 0 instead of dividing 0 by 0; a hit at 2.5 on a query of
        // length 10 gives 0.25.
        hit.fraction = bounded && distance > 0 ? t / distance : 0.0f;
        InsertBounded<RaycastHit2D>(results, n, hit, HitBefore);
    }
    return n;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D one[1];
    return Raycast(origin, direction, std::span<RaycastHit2D>(one), distance, layerMask)
               ? one[0]
               : RaycastHit2D{};
}

int Physics2D::GetRayIntersection(const Ray& ray, std::span<RaycastHit2D> results, float distance,
                                  int layerMask) {
    const float len = glm::length(ray.direction);
    if (len <= 0 || !(distance >= 0)) return 0;
    const Vector3 d = ray.direction / len;
    // Tested on the unit direction, so the threshold does not depend on the length of the caller's
    // vector, and the division by d.z below stays well away from zero.
    if (std::fabs(d.z) < 1e-6f) return 0;  // parallel to every collider plane
    const int cap = static_cast<int>(results.size());
    int n = 0;
    for (const Physics2DWorld::ShapeEntry& e : Physics2DWorld::Get().Shapes()) {
        if (!e.valid) continue;
        // Solves for where the ray crosses the collider's plane. From (0, 0, -8) along (0.6, 0,
        // 0.8), a collider at z = 0 gives t = 8 / 0.8 = 10 and the point (6, 0, 0).
        const float t = (e.z - ray.origin.z) / d.z;
        if (t < 0 || t > distance) continue;
        const Vector3 p = ray.origin + d * t;
        if (p.x < e.min.x || p.x > e.max.x || p.y < e.min.y || p.y > e.max.y) continue;
        // Once the buffer is full, its last element is the one to beat. The entry's own serial
        // settles ties, so a losing candidate is dropped without reading its collider.
        if (n == cap &&
            (cap == 0 || !WouldEnter(t, e.serial, results[static_cast<std::size_t>(cap - 1)])))
            continue;
        Collider2D* c = e.collider;
        if (!Eligible(c, layerMask) || !Shapes2D::ContainsPoint(*e.shape, Vector2(p))) continue;
        RaycastHit2D hit;
        hit.collider = c;
        hit.point = Vector2(p);
        hit.distance = t;
        hit.fraction = std::isfinite(distance) && distance > 0 ? t / distance : 0.0f;
        InsertBounded<RaycastHit2D>(results, n, hit, HitBefore);
    }
    return n;
}

void Physics2D::Simulate(float dt) {
    Physics2DWorld::Get().Step(dt);
}

std::size_t Physics2D::ColliderCount() {
    return Physics2DWorld::Get().Count();
}

std::size_t Physics2D::TriggerPairCount() {
    return Physics2DWorld::Get().PairCount();
}

// ---- the world ----

Physics2DWorld& Physics2DWorld::Get() {
    // Built on the first call, so whichever collider, body or query comes first finds it ready.
    static Physics2DWorld w;
    return w;
}

Physics2DWorld::Physics2DWorld() {
    colliders_.reserve(1024);
    shapes_.reserve(1024);
    bodies_.reserve(64);
    pairs_.reserve(256);
    scratch_.reserve(256);
    events_.reserve(256);
    moving_.reserve(64);
}

void Physics2DWorld::joinFrame() {
    // Add and AddBody both come through here, so AddPhase is handed the same delegate each time
    // one of them registers something.
    EngineLoop::Get().AddPhase(FramePhase::Physics, Delegate<void()>::From<&PhysicsPhase>());
}

void Physics2DWorld::Add(Collider2D* c) {
    // A slot of 0 or more means already registered; a repeated call keeps the existing serial and
    // place.
    if (c->slot_ >= 0) return;
    joinFrame();
    // Serials are not reused: a collider that is disabled and enabled again gets a higher one and
    // so wins ties against those enabled before it.
    c->serial_ = nextSerial_++;
    c->slot_ = static_cast<std::int32_t>(colliders_.size());
    colliders_.push_back(c);
    // An invalid placeholder keeps shapes_ the same length as colliders_; the dirty flag has it
    // filled on the next Shapes() call.
    shapes_.emplace_back();
    shapesDirty_ = true;
    ++count_;
}

void Physics2DWorld::Remove(Collider2D* c) {
    if (c->slot_ < 0) return;
    // The slot is emptied, not erased, so the slot_ indices of other colliders stay right and
    // loops over the list are not shifted. Clearing the entry makes queries skip it even before
    // compaction.
    colliders_[static_cast<std::size_t>(c->slot_)] = nullptr;
    shapes_[static_cast<std::size_t>(c->slot_)] = {};
    c->slot_ = -1;
    --count_;
    holes_ = true;
    // Runs last because it calls handlers: by now the collider is fully unregistered, and a nested
    // Remove of it returns at once.
    sendExitsFor(c);
}

void Physics2DWorld::AddBody(Rigidbody2D* b) {
    joinFrame();
    if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
    BodiesChanged();
}

void Physics2DWorld::RemoveBody(Rigidbody2D* b) {
    auto it = std::find(bodies_.begin(), bodies_.end(), b);
    if (it != bodies_.end()) bodies_.erase(it);
    BodiesChanged();
}

// Closes the gaps in place and keeps the enabling order. The write index never passes the read
// index, so nothing is overwritten before it is copied: [A, null, C] becomes [A, C] and C's slot_
// goes from 2 to 1.
void Physics2DWorld::compact() {
    if (!holes_) return;
    holes_ = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < colliders_.size(); ++r) {
        if (Collider2D* c = colliders_[r]) {
            c->slot_ = static_cast<std::int32_t>(w);
            shapes_[w] = shapes_[r];
            colliders_[w++] = c;
        }
    }
    colliders_.resize(w);
    shapes_.resize(w);
}

const std::vector<Physics2DWorld::ShapeEntry>& Physics2DWorld::Shapes() {
    // Slots of removed colliders go first, so queries read only live entries (not while a step
    // walks the list: a trigger handler may query).
    if (holes_ && !stepping_) compact();
    const std::uint64_t revision = SceneRevision::Current();
    if (!shapesDirty_ && revision == shapesRevision_) return shapes_;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        const Collider2D* c = colliders_[i];
        if (!c) continue;
        const WorldShape2D& s = c->World();
        // The values follow the field order of ShapeEntry, so reordering that struct changes what
        // is stored here. The shape pointer lets the exact test run without another World() call.
        shapes_[i] = {s.min, s.max, s.z, s.valid, colliders_[i], &s, c->registrationSerial()};
    }
    // Rebuilding a shape moves nothing, so the revision read first still holds.
    shapesRevision_ = revision;
    shapesDirty_ = false;
    return shapes_;
}

// Pairs are sought only from colliders on moving bodies, so the work grows with moving colliders
// times all colliders, and two static colliders never form a pair.
void Physics2DWorld::collect(std::vector<Pair>& out) {
    out.clear();
    moving_.clear();
    for (Collider2D* c : colliders_) {
        if (!c) continue;
        Rigidbody2D* b = c->attachedRigidbody();
        if (b && b->IsMoving()) moving_.push_back(c);
    }
    for (Collider2D* m : moving_) {
        Rigidbody2D* mb = m->attachedRigidbody();
        for (Collider2D* c : colliders_) {
            if (!c || c == m) continue;
            if (!m->isTrigger() && !c->isTrigger()) continue;
            Rigidbody2D* cb = c->attachedRigidbody();
            if (cb == mb) continue;  // parts of one body never meet
            // A pair of moving colliders is looked at once, from the one enabled first.
            if (cb && cb->IsMoving() && c->registrationSerial() < m->registrationSerial()) continue;
            // The exact overlap comes last, after the cheap tests have removed pairs without a
            // trigger, parts of one body and duplicates.
            if (!m->Overlaps(*c)) continue;
            Pair p;
            // Ordering by instance id gives a pair the same key whichever side was the moving one:
            // ids 12 and 7 are stored as a = 7, b = 12 in each step.
            const bool mFirst = m->InstanceId() < c->InstanceId();
            p.a = static_cast<std::uint64_t>(mFirst ? m->InstanceId() : c->InstanceId());
            p.b = static_cast<std::uint64_t>(mFirst ? c->InstanceId() : m->InstanceId());
            p.ca = mFirst ? m : c;
            p.cb = mFirst ? c : m;
            out.push_back(std::move(p));
        }
    }
    // Both the merge in Step() and the binary search in dispatch() depend on this order.
    std::sort(out.begin(), out.end());
}

void Physics2DWorld::Step(float dt) {
    // A trigger handler that calls Simulate gets no nested step, which would change the pair and
    // event lists while they are being walked.
    if (stepping_) return;
    stepping_ = true;
    compact();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* b = bodies_[i];
        // A dt of zero stops only the motion: pairs are still collected below, so objects placed
        // through their transforms get their enters and exits.
        if (!b->IsMoving() || dt <= 0) continue;
        if (b->velocity() != Vector2(0, 0)) b->MovePosition(b->position() + b->velocity() * dt);
        if (b->angularVelocity() != 0) {
            Transform* t = b->transform();
            // The turn is multiplied in from the left, so it is about the outer z axis and not the
            // object's own tilted one. At 90 degrees per second and dt = 0.02 it is 1.8 degrees.
            t->SetRotation(AngleAxisDegrees(b->angularVelocity() * dt, {0, 0, 1}) * t->rotation());
        }
    }
    collect(scratch_);
    // Both lists are sorted: a pair only in the new one entered, only in the old one left.
    events_.clear();
    std::size_t i = 0, j = 0;
    // With old pairs (1,2), (3,4) and new pairs (1,2), (2,5), the first matches and is passed
    // over, (2,5) is smaller than (3,4) and becomes an enter, and the remaining (3,4) becomes an
    // exit.
    while (i < pairs_.size() || j < scratch_.size()) {
        if (j >= scratch_.size() || (i < pairs_.size() && pairs_[i] < scratch_[j])) {
            events_.push_back({pairs_[i].ca, pairs_[i].cb, false});
            ++i;
        } else if (i >= pairs_.size() || scratch_[j] < pairs_[i]) {
            events_.push_back({scratch_[j].ca, scratch_[j].cb, true});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // The swap comes before dispatch because stillTouching looks in pairs_ and sendExitsFor erases
    // from it, so both need the new set. The old list's storage is reused by the next step.
    pairs_.swap(scratch_);
    dispatch();
    stepping_ = false;
}

void Physics2DWorld::dispatch() {
    auto stillTouching = [this](const Collider2D* a, const Collider2D* b) {
        Pair key;
        const bool aFirst = a->InstanceId() < b->InstanceId();
        key.a = static_cast<std::uint64_t>(aFirst ? a->InstanceId() : b->InstanceId());
        key.b = static_cast<std::uint64_t>(aFirst ? b->InstanceId() : a->InstanceId());
        // The comparison reads only the two ids, so the key needs no collider references.
        return std::binary_search(pairs_.begin(), pairs_.end(), key);
    };
    // Exits first, so a handler counting what it overlaps never sees one pair twice.
    for (std::size_t k = 0, n = events_.size() * 2; k < n; ++k) {
        // The index runs over the list twice, exits on the first pass and enters on the second:
        // with 3 events, k = 0 to 2 sends exits and k = 3 to 5 sends enters. With no events the
        // loop does not run, so there is no modulo by zero.
        const Event& e = events_[k % events_.size()];
        if (e.enter != (k >= events_.size())) continue;
        Collider2D* a = e.self.Get();
        Collider2D* b = e.other.Get();
        if (!a || !b) continue;
        // A collider disabled by an earlier handler has already sent this pair's exit: an enter
        // after it would leave the pair open for ever.
        if (e.enter && !stillTouching(a, b)) continue;
        notify(a, b, e.enter);
        // The first call may have destroyed either collider or ended the pair, so both are looked
        // up again before the other side is told.
        a = e.self.Get();
        b = e.other.Get();
        if (!a || !b || (e.enter && !stillTouching(a, b))) continue;
        notify(b, a, e.enter);
    }
    events_.clear();
}

void Physics2DWorld::sendExitsFor(Collider2D* gone) {
    const auto id = static_cast<std::uint64_t>(gone->InstanceId());
    std::size_t found = 0;
    for (const Pair& p : pairs_)
        if (p.a == id || p.b == id) ++found;
    // The usual case of a collider without pairs ends here, before anything is allocated.
    if (found == 0) return;
    // Taken out first: handlers may disable further colliders while these are sent.
    std::vector<ObjectRef<Collider2D>> others;
    others.reserve(found);
    // Erasing keeps the remaining pairs in order, which a dispatch in progress needs for its
    // binary search.
    std::erase_if(pairs_, [&](const Pair& p) {
        if (p.a != id && p.b != id) return false;
        others.push_back(p.a == id ? p.cb : p.ca);
        return true;
    });
    ObjectRef<Collider2D> self(gone);
    // Each receiver is checked just before its own call, since the handler before it may have
    // destroyed it.
    for (auto& o : others) {
        if (!o) continue;
        if (self) notify(gone, o.Get(), false);
        if (o) notify(o.Get(), self.Get(), false);
    }
}

void Physics2DWorld::notify(Collider2D* self, Collider2D* other, bool enter) {
    ObjectRef<Collider2D> alive(self);
    auto sendTo = [&](GameObject* go) {
        ObjectRef<GameObject> goAlive(go);
        // The component count is read again on each pass, because a handler can add or remove
        // components. The loop ends as soon as the object or the notified collider is gone.
        for (std::size_t i = 0; goAlive && alive && i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
            // Component and the handler interface are separate bases, so only a dynamic cast can
            // find the interface on a given component.
            auto* h = dynamic_cast<ITriggerHandler2D*>(c);
            if (!h) continue;
            if (enter)
                h->OnTriggerEnter2D(other);
            else
                h->OnTriggerExit2D(other);
        }
    };
    GameObject* own = self->gameObject();
    // Looked up before any handler runs, so the body that is told is the one the collider had when
    // the event was sent.
    Rigidbody2D* body = self->attachedRigidbody();
    GameObject* bodyGo = body ? body->gameObject() : nullptr;
    sendTo(own);
    // A body on the collider's own object was already covered by the first call; sending again
    // would deliver the event twice.
    if (alive && bodyGo && bodyGo != own) sendTo(bodyGo);
}

// ---- bodies ----

Vector2 Rigidbody2D::position() const {
    return Vector2(transform()->position());
}

void Rigidbody2D::MovePosition(Vector2 p) {
    const Vector3 cur = transform()->position();
    // Keeping z matters beyond drawing: it is the plane that ray intersections meet and the depth
    // that orders point queries.
    transform()->SetPosition({p.x, p.y, cur.z});
}

void Rigidbody2D::OnEnable() {
    Physics2DWorld::Get().AddBody(this);
}

void Rigidbody2D::OnDisable() {
    Physics2DWorld::Get().RemoveBody(this);
}

TOLQ_NAMED_ENUM(RigidbodyType2D, TOLQ_ENUM_NAME(RigidbodyType2D, Dynamic),
                TOLQ_ENUM_NAME(RigidbodyType2D, Kinematic),
                TOLQ_ENUM_NAME(RigidbodyType2D, Static));

}  // namespace Tolq::Engine

using namespace Tolq::Engine;

// isKinematic is not a property of its own, since it is computed from bodyType.
TOLQ_COMPONENT(Rigidbody2D, "Rigidbody2D") {
    t.Property<RigidbodyType2D>("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType);
    t.Property<bool>("simulated", &Rigidbody2D::simulated, &Rigidbody2D::SetSimulated);
    t.Property<const Vector2&>("velocity", &Rigidbody2D::velocity, &Rigidbody2D::SetVelocity);
    t.Property<float>("angularVelocity", &Rigidbody2D::angularVelocity,
                      &Rigidbody2D::SetAngularVelocity);
}
