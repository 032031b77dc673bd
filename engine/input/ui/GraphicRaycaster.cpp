#include "engine/input/ui/GraphicRaycaster.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/core/EnumCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/EventData.h"
#include "engine/input/TypeTest.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tolq::Engine {

GraphicRaycaster::GraphicRaycaster() {
    drawn_.reserve(256);
    nested_.reserve(16);
    hits_.reserve(64);
}

Canvas* GraphicRaycaster::canvas() const {
    return gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
}

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    // An overlay canvas draws over every camera, so its own order ranks it.
    return c && c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay ? c->sortingOrder()
                                                                                : INT_MIN;
}

int GraphicRaycaster::renderOrderPriority() const {
    return sortOrderPriority();
}

void GraphicRaycaster::Walk(GameObject* go, const Canvas* sortBy, const Matrix4& parentWorld) {
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    // World matrices are carried down the walk: one product per object.
    const Matrix4 world = parentWorld * go->transform()->LocalMatrix();
    // Nested canvases that sort on their own are few: look them up instead of asking every object.
    for (const Canvas* nested : nested_)
        if (nested->gameObject() == go && go != gameObject()) sortBy = nested;
    for (const auto& c : go->components()) {
        if (c->IsDestroying() || !c->enabled() || !IsA<Graphic>(c.get())) continue;
        auto* g = static_cast<Graphic*>(c.get());
        Drawn d{g,
                static_cast<int>(drawn_.size()),
                sortBy->sortingLayerID(),
                sortBy->sortingOrder(),
                {0, 0, 0},
                {0, 0, 0},
                {0, 0, 0},
                {0, 0, 1},
                0,
                0,
                false};
        Transform* t = g->transform();
        if (IsA<RectTransform>(t)) {
            auto* rt = static_cast<RectTransform*>(t);
            // A rectangle its anchors do not stretch is its size delta; only stretched ones need
            // their parents' rectangles.
            const Vector2 size =
                rt->anchorMin() == rt->anchorMax() ? rt->sizeDelta() : rt->rect().size();
            const Vector2 lo = -rt->pivot() * size;
            const Matrix4& m = world;
            const Vector3 w0(m * Vector4(lo.x, lo.y, 0, 1));
            d.corner = w0;
            d.edgeX = Vector3(m * Vector4(lo.x + size.x, lo.y, 0, 1)) - w0;
            d.edgeY = Vector3(m * Vector4(lo.x, lo.y + size.y, 0, 1)) - w0;
            d.lenX2 = glm::dot(d.edgeX, d.edgeX);
            d.lenY2 = glm::dot(d.edgeY, d.edgeY);
            const Vector3 n = glm::cross(d.edgeX, d.edgeY);
            d.flat = d.lenX2 > 0 && d.lenY2 > 0 && glm::dot(n, n) > 0;
            if (d.flat) d.normal = glm::normalize(n);
        }
        drawn_.push_back(d);
    }
    for (std::size_t i = 0; i < go->childCount(); ++i) Walk(go->child(i), sortBy, world);
}

void GraphicRaycaster::Gather(Canvas* root) {
    if (gatheredFrame_ == Time::frameCount() && !drawn_.empty()) return;
    gatheredFrame_ = Time::frameCount();
    drawn_.clear();
    nested_.clear();
    for (Canvas* c : Canvas::allCanvases())
        if (c != root && c->overrideSorting() && c->isActiveAndEnabled()) nested_.push_back(c);
    Transform* up = transform()->parent();
    Walk(gameObject(), root, up ? up->LocalToWorldMatrix() : Matrix4(1.0f));
}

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
    Gather(c);

    Vector3 camPos{0, 0, 0}, camForward{0, 0, 1}, rayDir{0, 0, 1};
    Vector3 rayOrigin{pos.x, pos.y, -1000.0f};  // an overlay canvas's world is screen pixels
    float hitDistance = FLT_MAX;
    if (cam) {
        camPos = cam->transform()->position();
        camForward = cam->transform()->rotation() * Vector3(0, 0, 1);
        const Vector3 nearPt = cam->ScreenToWorldPoint({pos.x, pos.y, cam->nearClipPlane()});
        const Vector3 farPt = cam->ScreenToWorldPoint({pos.x, pos.y, cam->farClipPlane()});
        rayDir = glm::normalize(farPt - nearPt);
        rayOrigin = nearPt;
        const bool block2D =
            m_BlockingObjects == BlockingObjects::TwoD || m_BlockingObjects == BlockingObjects::All;
        if (block2D) {
            std::array<RaycastHit2D, 1> first{};
            Ray ray{nearPt, rayDir};
            if (Physics2D::GetRayIntersection(ray, first, glm::length(farPt - nearPt)) > 0)
                hitDistance = glm::length(ray.GetPoint(first[0].distance) - camPos);
        }
    }

    hits_.clear();
    constexpr float kMargin = 1e-3f;  // the pre-selection errs towards the exact test
    for (const Drawn& d : drawn_) {
        if (!d.flat) continue;
        const float denom = glm::dot(d.normal, rayDir);
        if (std::fabs(denom) < 1e-8f) continue;
        const Vector3 w = rayOrigin + rayDir * (glm::dot(d.corner - rayOrigin, d.normal) / denom);
        const float u = glm::dot(w - d.corner, d.edgeX) / d.lenX2;
        const float v = glm::dot(w - d.corner, d.edgeY) / d.lenY2;
        if (u < -kMargin || u > 1 + kMargin || v < -kMargin || v > 1 + kMargin) continue;
        Graphic* g = d.graphic.Get();
        if (!g || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
        if (!g->Raycast(pos, cam)) continue;
        hits_.push_back({d.depth, &d});
    }
    std::sort(hits_.begin(), hits_.end(),
              [](const Hit& a, const Hit& b) { return a.depth > b.depth; });

    for (const Hit& h : hits_) {
        Graphic* g = h.drawn->graphic.Get();
        Transform* t = g->transform();
        const Vector3 forward = t->rotation() * Vector3(0, 0, 1);
        // A graphic turned away from the viewer shows its back and takes no pointer.
        if (m_IgnoreReversedGraphics && glm::dot(cam ? camForward : Vector3(0, 0, 1), forward) <= 0)
            continue;
        float distance = 0;
        Vector3 world{pos.x, pos.y, 0};
        if (cam && c->renderMode() != RenderMode::ScreenSpaceOverlay) {
            const float denom = glm::dot(forward, rayDir);
            if (std::fabs(denom) < 1e-6f) continue;
            distance = glm::dot(forward, t->position() - camPos) / denom;
            if (distance < 0) continue;
            world = camPos + rayDir * distance;
        }
        if (distance >= hitDistance) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.module = this;
        r.distance = distance;
        r.screenPosition = pos;
        r.index = static_cast<float>(results.size());
        r.depth = h.depth;
        r.sortingLayer = h.drawn->sortingLayer;
        r.sortingOrder = h.drawn->sortingOrder;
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

TOLQ_COMPONENT(GraphicRaycaster, "GraphicRaycaster") {
    t.Base<Tolq::Engine::BaseRaycaster>();
    t.Property<bool>("m_IgnoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics,
                     &GraphicRaycaster::SetIgnoreReversedGraphics);
    t.Property<GraphicRaycaster::BlockingObjects>("m_BlockingObjects",
                                                  &GraphicRaycaster::blockingObjects,
                                                  &GraphicRaycaster::SetBlockingObjects);
}
