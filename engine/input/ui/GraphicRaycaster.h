#pragma once
// Pointer hits on the UI graphics of a canvas: graphics that are raycast targets, under the
// pointer and not clipped away by a RectMask2D, front-most (last drawn) first. One raycaster on a
// root canvas covers the nested canvases inside it, each graphic sorting by the canvas it draws
// with (a nested canvas that overrides sorting, else the root).
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/BaseRaycaster.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class Canvas;
class Graphic;

class GraphicRaycaster : public BaseRaycaster {
public:
    // 2D colliders in front of the canvas can hide its graphics from the pointer.
    enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

    GraphicRaycaster();

    bool ignoreReversedGraphics() const { return m_IgnoreReversedGraphics; }
    void SetIgnoreReversedGraphics(bool i) { m_IgnoreReversedGraphics = i; }
    BlockingObjects blockingObjects() const { return m_BlockingObjects; }
    void SetBlockingObjects(BlockingObjects b) { m_BlockingObjects = b; }

    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;

private:
    struct Drawn {
        ObjectRef<Graphic> graphic;
        int depth, sortingLayer, sortingOrder;
        // The rectangle in world space as of this frame: a corner and its two edges.
        Vector3 corner, edgeX, edgeY, normal;
        float lenX2, lenY2;
        bool flat;  // false for a degenerate rectangle
    };
    struct Hit {
        int depth;
        const Drawn* drawn;
    };
    Canvas* canvas() const;
    // The canvas's graphics in draw order with their rectangles, gathered once per frame; the
    // rectangles only pre-select: each candidate is then tested exactly (masks included).
    void Gather(Canvas* root);
    void Walk(GameObject* go, const Canvas* sortBy, const Matrix4& parentWorld);

    bool m_IgnoreReversedGraphics = true;
    BlockingObjects m_BlockingObjects = BlockingObjects::None;
    std::vector<Drawn> drawn_;
    std::vector<const Canvas*> nested_;
    std::vector<Hit> hits_;
    std::int64_t gatheredFrame_ = -1;
};

}  // namespace Tolq::Engine
