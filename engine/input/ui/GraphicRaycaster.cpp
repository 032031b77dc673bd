/*
 * Finds the graphics of a root canvas under a pointer and appends them to the results, topmost
 * first. Raycast first has Gather bring a cached copy of the hierarchy up to date: Walk rebuilds
 * it when the structure changes, Refresh re-places what moved, and Project turns the placed
 * rectangles into screen boxes. It then narrows the candidates by box, by rectangle and, where
 * needed, by the graphic's own Raycast, and finally sorts them and tests facing and distance. The
 * cached arrays refer to each other by index (boxes_ and stale_ run parallel to drawn_, whose
 * entries name a node), so they must be rebuilt together.
 */
#include "engine/input/ui/GraphicRaycaster.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <typeinfo>

#include "engine/core/EnumCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneRevision.h"
#include "engine/core/Transform.h"
#include "engine/input/EventData.h"
#include "engine/input/TypeTest.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tolq::Engine {

namespace {

// Whether the graphic's Raycast is the base one (its rectangle and the filters above it): true
// for exactly Image and Text. Other types always take their own.
struct BaseRaycastQuestion;
// Compares exact types instead of using IsA, because a class derived from Image or Text may
// override Raycast and must not count as base. The tag type needs no definition: it only gives
// this question its own PerType cache.
bool BaseRaycast(const Graphic* g) {
    return PerType<BaseRaycastQuestion>(g, [](const Component* c) {
        const std::type_info& t = typeid(*c);
        return t == typeid(Image) || t == typeid(Text);
    });
}

// Returns the first canvas that is not being destroyed, even a disabled one; Raycast checks the
// enabled state itself. The static_cast is valid only because IsA has just confirmed the type.
Canvas* CanvasOn(const GameObject* go) {
    for (const auto& c : go->components())
        if (!c->IsDestroying() && IsA<Canvas>(c.get())) return static_cast<Canvas*>(c.get());
    return nullptr;
}

}  // namespace

// These are starting capacities, not limits; they spare small canvases the repeated growth during
// the first walk.
GraphicRaycaster::GraphicRaycaster() {
    nodes_.reserve(256);
    drawn_.reserve(256);
    boxes_.reserve(256);
    stale_.reserve(256);
    nested_.reserve(16);
    nestedNow_.reserve(16);
    hits_.reserve(64);
}

Canvas* GraphicRaycaster::canvas() const {
    return gameObject() ? CanvasOn(gameObject()) : nullptr;
}

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

// Without a canvas, or under a root that is not an overlay, the answer is the lowest int, so no
// overlay's order can rank below it.
int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    // An overlay canvas draws over every camera, so its own order ranks it.
    return c && c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay ? c->sortingOrder()
                                                                                : INT_MIN;
}

int GraphicRaycaster::renderOrderPriority() const {
    return sortOrderPriority();
}

// The matrix above this object, not its own: Walk multiplies the object's local matrix in itself,
// and using the object's world matrix here would apply it twice. At the top of the scene it is the
// identity.
Matrix4 GraphicRaycaster::UpWorld() const {
    Transform* up = transform()->parent();
    return up ? up->LocalToWorldMatrix() : Matrix4(1.0f);
}

Quaternion GraphicRaycaster::UpRotation() const {
    Transform* up = transform()->parent();
    return up ? up->rotation() : Quaternion(1, 0, 0, 0);
}

// Goes depth first, adding an object before its children. Refresh relies on that order of nodes_,
// and the running count of drawn_ becomes the depth, so a child's graphics rank above its parent's
// and a later sibling's above an earlier one's. An inactive object ends its whole branch, which
// can only return through a new walk.
void GraphicRaycaster::Walk(GameObject* go, int parentNode, const Canvas* sortBy, bool filtered) {
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    // World matrices and rotations are carried down the walk: one product per object.
    Transform* t = go->transform();
    // This refers into nodes_ and may dangle once the push_back below grows the vector, so it may
    // be read only while n is being built. Children get their parent as an index for the same
    // reason.
    const Matrix4& parentWorld =
        parentNode >= 0 ? nodes_[static_cast<std::size_t>(parentNode)].world : upWorld_;
    const Quaternion parentRotation =
        parentNode >= 0 ? nodes_[static_cast<std::size_t>(parentNode)].rotation : upRotation_;
    Node n{t,
           IsA<RectTransform>(t) ? static_cast<RectTransform*>(t) : nullptr,
           parentNode,
           t->version(),
           false,
           parentWorld * t->LocalMatrix(),
           parentRotation * t->localRotation()};
    const int self = static_cast<int>(nodes_.size());
    nodes_.push_back(n);
    // Nested canvases that sort on their own are few: look them up instead of asking every object.
    // A graphic's filters are looked for up to the canvas that sorts it (Graphic::Raycast).
    if (go == gameObject()) filtered = false;
    for (const Canvas* nested : nested_)
        if (nested->gameObject() == go && go != gameObject()) {
            sortBy = nested;
            filtered = false;
        }
    // This loop must finish before graphics are recorded, so that a filter listed after a graphic
    // on the same object still counts. It also runs after the resets above, so filters on the
    // sorting canvas's own object apply. The flag passes down to the children.
    for (const auto& c : go->components())
        if (!c->IsDestroying() && c->enabled() && IsA<ICanvasRaycastFilter>(c.get()))
            filtered = true;
    for (const auto& c : go->components()) {
        if (c->IsDestroying() || !c->enabled() || !IsA<Graphic>(c.get())) continue;
        auto* g = static_cast<Graphic*>(c.get());
        // Graphic, canvas, depth, node and the unfiltered flag are final here; the geometry is a
        // placeholder until Place fills it in.
        Drawn d{g,         sortBy,    static_cast<int>(drawn_.size()),
                self,      0,         !filtered && BaseRaycast(g),
                {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                {0, 0, 1}, 0,         0,
                {0, 0, 0}, {0, 0, 1}, false,
                false};
        Place(d);
        drawn_.push_back(std::move(d));
    }
    for (std::size_t i = 0; i < go->childCount(); ++i) Walk(go->child(i), self, sortBy, filtered);
}

// Works out the world-space rectangle from the node's matrix and rotation, so the node must be
// current first. Without a RectTransform the entry stays not flat, and Raycast never reports it.
void GraphicRaycaster::Place(Drawn& d) {
    const Node& n = nodes_[static_cast<std::size_t>(d.node)];
    const Matrix4& m = n.world;
    d.position = Vector3(m[3]);
    d.forward = n.rotation * Vector3(0, 0, 1);
    d.flat = d.plain = false;
    RectTransform* rt = n.rect;
    if (!rt) return;
    d.rectVersion = rt->rectVersion();
    // A rectangle its anchors do not stretch is its size delta; only stretched ones need their
    // parents' rectangles.
    const Vector2 size = rt->anchorMin() == rt->anchorMax() ? rt->sizeDelta() : rt->rect().size();
    // The corner is measured from the pivot: a 100 by 40 rectangle with pivot (0.5, 0.5) starts at
    // (-50, -20). With an identity matrix its edges are (100, 0, 0) and (0, 40, 0), and the
    // squared lengths 10000 and 1600.
    const Vector2 lo = -rt->pivot() * size;
    const Vector3 w0(m * Vector4(lo.x, lo.y, 0, 1));
    d.corner = w0;
    d.edgeX = Vector3(m * Vector4(lo.x + size.x, lo.y, 0, 1)) - w0;
    d.edgeY = Vector3(m * Vector4(lo.x, lo.y + size.y, 0, 1)) - w0;
    d.lenX2 = glm::dot(d.edgeX, d.edgeX);
    d.lenY2 = glm::dot(d.edgeY, d.edgeY);
    const Vector3 normal = glm::cross(d.edgeX, d.edgeY);
    // False when a side has no length or both sides lie on one line. This guards the normalize
    // below and the divisions by the squared lengths in Raycast.
    d.flat = d.lenX2 > 0 && d.lenY2 > 0 && glm::dot(normal, normal) > 0;
    d.normal = d.flat ? glm::normalize(normal) : Vector3(0, 0, 1);
    // The exact test meets the plane through the position along the forward vector: the same
    // plane unless a parent's uneven scale skews the rectangle.
    d.plain = d.flat && d.unfiltered && std::fabs(glm::dot(d.normal, d.forward)) > 1 - 1e-5f;
}

// Updates the cached nodes without walking the scene and returns whether a graphic was re-placed.
// One forward pass is enough because parents come before children: the parent's moved flag and
// matrices already belong to this pass when a child reads them, so a moved ancestor reaches its
// whole branch.
bool GraphicRaycaster::Refresh() {
    const Matrix4 up = UpWorld();
    const bool upMoved = up != upWorld_;
    upWorld_ = up;
    upRotation_ = UpRotation();
    for (Node& n : nodes_) {
        Node* parent = n.parent >= 0 ? &nodes_[static_cast<std::size_t>(n.parent)] : nullptr;
        n.moved = (parent ? parent->moved : upMoved) || n.transform->version() != n.version;
        if (!n.moved) continue;
        n.version = n.transform->version();
        n.world = (parent ? parent->world : upWorld_) * n.transform->LocalMatrix();
        n.rotation = (parent ? parent->rotation : upRotation_) * n.transform->localRotation();
    }
    bool any = false;
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        Drawn& d = drawn_[i];
        const Node& n = nodes_[static_cast<std::size_t>(d.node)];
        // A rectangle can change size under a still transform (its own or its parent's).
        if (!n.moved && (!n.rect || n.rect->rectVersion() == d.rectVersion)) continue;
        Place(d);
        // Place changes only world geometry; the mark tells Project that this entry's screen box
        // is out of date.
        stale_[i] = true;
        any = true;
    }
    return any;
}

// Computes a screen box for each entry, or only for the stale ones when all is false. The boxes
// serve as a quick refusal, so doubtful cases keep the widest box, which refuses nothing and
// leaves the decision to the later tests.
void GraphicRaycaster::Project(bool all) {
    const bool cam = projectedCamera_ != nullptr;
    const Matrix4& view = projectedView_;
    const Rect& px = projectedPixels_;
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        if (!all && !stale_[i]) continue;
        stale_[i] = false;
        const Drawn& d = drawn_[i];
        Box& b = boxes_[i];
        b = {-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX};
        if (!d.flat) continue;
        // The view is linear: the far corners are the near one plus the projected edges.
        const Vector4 c0 = cam ? view * Vector4(d.corner, 1.0f) : Vector4(d.corner, 1.0f);
        // Edges are directions: a fourth component of 0 keeps the view's translation out of them,
        // so adding them to the projected corner does not count it twice.
        const Vector4 ex = cam ? view * Vector4(d.edgeX, 0.0f) : Vector4(d.edgeX, 0.0f);
        const Vector4 ey = cam ? view * Vector4(d.edgeY, 0.0f) : Vector4(d.edgeY, 0.0f);
        const Vector4 clips[4] = {c0, c0 + ex, c0 + ey, c0 + ex + ey};
        Box box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
        bool bounded = true;
        for (const Vector4& clip : clips) {
            Vector2 s{clip.x, clip.y};  // an overlay canvas's world is screen pixels
            if (cam) {
                // A corner behind the camera has no screen position: leave the box open.
                if (!(clip.w > 1e-6f)) bounded = false;
                // Maps -1..1 to the camera's pixels: 0.5 on an 800-pixel width starting at 0 gives
                // 0.75 * 800 = 600. For a corner behind the camera the value is meaningless, but
                // the box is then thrown away.
                s = {px.x + (clip.x / clip.w * 0.5f + 0.5f) * px.width,
                     px.y + (clip.y / clip.w * 0.5f + 0.5f) * px.height};
            }
            box = {std::min(box.x0, s.x), std::min(box.y0, s.y), std::max(box.x1, s.x),
                   std::max(box.y1, s.y)};
        }
        // Adding the four sides tests them together: an infinity in one of them, or two of
        // opposite sign, leaves the sum non-finite.
        if (!bounded || !std::isfinite(box.x0 + box.y0 + box.x1 + box.y1)) continue;
        // Wider than the margin the rectangle test below allows, so the box never refuses what
        // that test would take.
        const float pad = 1.0f + 4e-3f * ((box.x1 - box.x0) + (box.y1 - box.y0));
        b = {box.x0 - pad, box.y0 - pad, box.x1 + pad, box.y1 + pad};
    }
}

// Does the least work that makes the cache current: a new walk if the structure, root or sorting
// canvases changed, a Refresh if only the scene revision did, and a projection if the geometry or
// view changed. When nothing differs from the last call, the boxes stay as they are.
void GraphicRaycaster::Gather(Canvas* root, const Camera* cam) {
    nestedNow_.clear();
    // Collected from all canvases, not only those below the root; Walk matches only those on
    // objects it visits. Comparing the list with the previous one makes a switched sorting
    // override or a disabled canvas force a new walk, since sortBy is fixed during the walk.
    for (Canvas* c : Canvas::allCanvases())
        if (c != root && c->overrideSorting() && c->isActiveAndEnabled()) nestedNow_.push_back(c);
    const std::uint64_t structure = SceneRevision::Structure();
    const std::uint64_t revision = SceneRevision::Current();
    bool all = false, some = false;
    if (structure != walkedStructure_ || root != walkedRoot_ || nested_ != nestedNow_) {
        walkedStructure_ = structure;
        walkedRoot_ = root;
        // Must come before Walk, which reads nested_. Swapping keeps the capacity of both vectors
        // for later calls.
        nested_.swap(nestedNow_);
        nodes_.clear();
        drawn_.clear();
        upWorld_ = UpWorld();
        upRotation_ = UpRotation();
        Walk(gameObject(), -1, root, false);
        boxes_.resize(drawn_.size());
        stale_.assign(drawn_.size(), true);
        all = true;
    } else if (revision != placedRevision_) {
        some = Refresh();
    }
    placedRevision_ = revision;
    // The view is compared whole: projection settings and the screen size move no transform.
    const Matrix4 view = cam ? cam->projectionMatrix() * cam->worldToCameraMatrix() : Matrix4(1.0f);
    const Rect px = cam ? cam->pixelRect() : Rect{};
    if (cam != projectedCamera_ || view != projectedView_ || !(px == projectedPixels_)) {
        all = true;
        projectedCamera_ = cam;
        projectedView_ = view;
        projectedPixels_ = px;
    }
    if (all || some) Project(all);
}

// Appends to results without clearing them, so earlier entries stay in front.
void GraphicRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& results) {
    Canvas* c = canvas();
    // Nested canvases are covered by the raycaster of their root.
    if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) return;
    Camera* cam = c->eventCamera();
    const Vector2 pos = eventData.position();
    if (cam) {
        const Rect px = cam->pixelRect();
        if (pos.x < px.xMin() || pos.x > px.xMax() || pos.y < px.yMin() || pos.y > px.yMax())
            return;
    } else {
        const auto s = Platform::Screen();
        if (pos.x < 0 || pos.y < 0 || pos.x > static_cast<float>(s.width) ||
            pos.y > static_cast<float>(s.height))
            return;
    }
    // Runs only after the cheap refusals. Skipped calls do no harm: Gather compares with the state
    // it last stored, so it catches up on whatever changed in between.
    Gather(c, cam);

    Vector3 camPos{0, 0, 0}, camForward{0, 0, 1}, rayDir{0, 0, 1};
    // The starting depth of -1000 does not limit what is hit: the plane test below accepts points
    // on either side of the origin.
    Vector3 rayOrigin{pos.x, pos.y, -1000.0f};  // an overlay canvas's world is screen pixels
    float hitDistance = FLT_MAX;
    if (cam) {
        camPos = cam->transform()->position();
        camForward = cam->transform()->rotation() * Vector3(0, 0, 1);
        // Taking the direction from two points at the same pixel suits perspective and
        // orthographic cameras alike.
        const Vector3 nearPt = cam->ScreenToWorldPoint({pos.x, pos.y, cam->nearClipPlane()});
        const Vector3 farPt = cam->ScreenToWorldPoint({pos.x, pos.y, cam->farClipPlane()});
        rayDir = glm::normalize(farPt - nearPt);
        rayOrigin = nearPt;
        const bool block2D =
            m_BlockingObjects == BlockingObjects::TwoD || m_BlockingObjects == BlockingObjects::All;
        if (block2D) {
            std::array<RaycastHit2D, 1> first{};
            Ray ray{nearPt, rayDir};
            // The hit is measured from the near plane, but graphics are measured from the camera's
            // position, so it is converted before the two are compared. Without a hit the limit
            // stays FLT_MAX.
            if (Physics2D::GetRayIntersection(ray, first, glm::length(farPt - nearPt)) > 0)
                hitDistance = glm::length(ray.GetPoint(first[0].distance) - camPos);
        }
    }

    hits_.clear();
    constexpr float kMargin = 1e-3f;  // the pre-selection errs towards the exact test
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        const Box& b = boxes_[i];
        if (pos.x < b.x0 || pos.x > b.x1 || pos.y < b.y0 || pos.y > b.y1) continue;
        const Drawn& d = drawn_[i];
        if (!d.flat) continue;
        const float denom = glm::dot(d.normal, rayDir);
        if (std::fabs(denom) < 1e-8f) continue;
        const Vector3 w = rayOrigin + rayDir * (glm::dot(d.corner - rayOrigin, d.normal) / denom);
        // u and v say how far along each edge the point lies, as a fraction: with an edge of (100,
        // 0, 0), a point 25 from the corner gives 2500 / 10000 = 0.25.
        const float u = glm::dot(w - d.corner, d.edgeX) / d.lenX2;
        const float v = glm::dot(w - d.corner, d.edgeY) / d.lenY2;
        if (u < -kMargin || u > 1 + kMargin || v < -kMargin || v > 1 + kMargin) continue;
        Graphic* g = d.graphic.Get();
        // These flags are read from the graphic on each call because the cached entry does not
        // hold them.
        if (!g || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
        // Well inside a plain rectangle the exact test can only agree.
        const bool inside = d.plain && std::fabs(denom) > 1e-4f && u > kMargin && u < 1 - kMargin &&
                            v > kMargin && v < 1 - kMargin;
        if (!inside && !g->Raycast(pos, cam)) continue;
        // The pointer into drawn_ holds only until the next walk rebuilds that vector, which is
        // why hits_ is refilled on every call.
        hits_.push_back({d.depth, &d});
    }
    // Higher depth was drawn later and comes first. Depths are unique within a walk, so it does
    // not matter that std::sort is not stable.
    std::sort(hits_.begin(), hits_.end(),
              [](const Hit& a, const Hit& b) { return a.depth > b.depth; });

    for (const Hit& h : hits_) {
        const Drawn& d = *h.drawn;
        const Vector3& forward = d.forward;
        // A graphic turned away from the viewer shows its back and takes no pointer.
        if (m_IgnoreReversedGraphics && glm::dot(cam ? camForward : Vector3(0, 0, 1), forward) <= 0)
            continue;
        float distance = 0;
        Vector3 world{pos.x, pos.y, 0};
        if (cam && c->renderMode() != RenderMode::ScreenSpaceOverlay) {
            const float denom = glm::dot(forward, rayDir);
            if (std::fabs(denom) < 1e-6f) continue;
            // The length along the ray from the camera to the graphic's plane: with the plane 10
            // ahead, a straight ray gives 10 and one whose dot product with forward is 0.8 gives
            // 12.5. A negative value lies behind the camera.
            distance = glm::dot(forward, d.position - camPos) / denom;
            if (distance < 0) continue;
            world = camPos + rayDir * distance;
        }
        // At an equal distance the blocking object wins. An overlay canvas keeps distance 0 and,
        // having no camera ray, is not blocked.
        if (distance >= hitDistance) continue;
        RaycastResult r;
        r.gameObject = d.graphic.Get()->gameObject();
        r.module = this;
        r.distance = distance;
        r.screenPosition = pos;
        // Counts on from the entries already in results, so the index stays unique across callers
        // that fill the same vector.
        r.index = static_cast<float>(results.size());
        r.depth = h.depth;
        // The sorting values come from the nearest canvas that sorts on its own, not always from
        // the root.
        r.sortingLayer = d.sortBy->sortingLayerID();
        r.sortingOrder = d.sortBy->sortingOrder();
        r.worldPosition = world;
        r.worldNormal = -forward;
        results.push_back(std::move(r));
    }
}

TOLQ_NAMED_ENUM(GraphicRaycaster::BlockingObjects,
                TOLQ_ENUM_NAME(GraphicRaycaster::BlockingObjects, None),
                TOLQ_ENUM_NAME(GraphicRaycaster::BlockingObjects, TwoD),
                TOLQ_ENUM_NAME(GraphicRaycaster::BlockingObjects, ThreeD),
                TOLQ_ENUM_NAME(GraphicRaycaster::BlockingObjects, All));

}  // namespace Tolq::Engine

using Tolq::Engine::GraphicRaycaster;

// Both settings are read and written through their getter and setter, so logic added to those also
// applies to registered access.
TOLQ_COMPONENT(GraphicRaycaster, "GraphicRaycaster") {
    t.Base<Tolq::Engine::BaseRaycaster>();
    t.Property<bool>("m_IgnoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics,
                     &GraphicRaycaster::SetIgnoreReversedGraphics);
    t.Property<GraphicRaycaster::BlockingObjects>("m_BlockingObjects",
                                                  &GraphicRaycaster::blockingObjects,
                                                  &GraphicRaycaster::SetBlockingObjects);
}
