#include "engine/input/ui/GraphicRaycaster.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/EventData.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/EnumCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Tolq::Engine {

GraphicRaycaster::GraphicRaycaster() {
    drawn_.reserve(256);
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

void GraphicRaycaster::Walk(GameObject* go, const Canvas* sortBy) {
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    if (go != gameObject()) {
        if (auto* nested = go->GetComponent<Canvas>();
            nested && nested->enabled() && nested->overrideSorting())
            sortBy = nested;
    }
    for (const auto& c : go->components()) {
        if (c->IsDestroying() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get()))
            drawn_.push_back({g, static_cast<int>(drawn_.size()), sortBy->sortingLayerID(),
                              sortBy->sortingOrder()});
    }
    for (std::size_t i = 0; i < go->childCount(); ++i) Walk(go->child(i), sortBy);
}

void GraphicRaycaster::Gather(Canvas* root) {
    if (gatheredFrame_ == Time::frameCount() && !drawn_.empty()) return;
    gatheredFrame_ = Time::frameCount();
    drawn_.clear();
    Walk(gameObject(), root);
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
    float hitDistance = FLT_MAX;
    if (cam) {
        camPos = cam->transform()->position();
        camForward = cam->transform()->rotation() * Vector3(0, 0, 1);
        const Vector3 nearPt = cam->ScreenToWorldPoint({pos.x, pos.y, cam->nearClipPlane()});
        const Vector3 farPt = cam->ScreenToWorldPoint({pos.x, pos.y, cam->farClipPlane()});
        rayDir = glm::normalize(farPt - nearPt);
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
    for (const Drawn& d : drawn_) {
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
