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
        const Canvas* sortBy;  // whose sorting layer and order apply
        int depth;
        // The rectangle in world space: a corner and its two edges.
        Vector3 corner, edgeX, edgeY, normal;
        float lenX2, lenY2;
        // The graphic's world position and facing, as its transform reports them.
        Vector3 position, forward;
        bool flat;  // false for a degenerate rectangle
        // An image or text with no raycast filter up to its canvas whose plane faces its forward:
        // a hit well inside the rectangle needs no further test.
        bool plain;
    };
    // The rectangle's box on the screen: a point outside it cannot hit.
    struct Box {
        float x0, y0, x1, y1;
    };
    struct Hit {
        int depth;
        const Drawn* drawn;
    };
    Canvas* canvas() const;
    // The canvas's graphics in draw order with their rectangles, walked again only when the
    // scene changed (SceneRevision) or the nested canvases that sort on their own did; the
    // screen boxes again when the camera's view did too. Every touch of a frame shares them.
    void Gather(Canvas* root, const Camera* cam);
    void Walk(GameObject* go, const Canvas* sortBy, const Matrix4& parentWorld,
              const Quaternion& parentRotation, bool filtered);
    void Project(const Camera* cam);

    bool m_IgnoreReversedGraphics = true;
    BlockingObjects m_BlockingObjects = BlockingObjects::None;
    std::vector<Drawn> drawn_;
    std::vector<Box> boxes_;  // parallel to drawn_
    std::vector<const Canvas*> nested_, nestedNow_;
    std::vector<Hit> hits_;
    std::uint64_t gatheredRevision_ = 0;
    const Canvas* gatheredRoot_ = nullptr;
    // The view the boxes were projected with.
    const Camera* projectedCamera_ = nullptr;
    Matrix4 projectedView_{0.0f};
    Rect projectedPixels_;
    bool projected_ = false;
};

}  // namespace Tolq::Engine
