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
class RectTransform;
class Transform;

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
    // An object of the walked tree, parents before children, with its world placement.
    struct Node {
        Transform* transform;
        RectTransform* rect;  // the same transform when it is a rectangle, else null
        int parent;           // index in nodes_, -1 for the raycaster's own object
        std::uint32_t version;
        bool moved;  // during a refresh: its placement changed
        Matrix4 world;
        Quaternion rotation;
    };
    struct Drawn {
        ObjectRef<Graphic> graphic;
        const Canvas* sortBy;  // whose sorting layer and order apply
        int depth;
        int node;
        std::uint32_t rectVersion;
        // An image or text with no raycast filter up to its canvas.
        bool unfiltered;
        // The rectangle in world space: a corner and its two edges.
        Vector3 corner, edgeX, edgeY, normal;
        float lenX2, lenY2;
        // The graphic's world position and facing, as its transform reports them.
        Vector3 position, forward;
        bool flat;  // false for a degenerate rectangle
        // Unfiltered, and its plane faces its forward: a hit well inside the rectangle needs no
        // further test.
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
    // hierarchy changed (SceneRevision::Structure) or the nested canvases that sort on their own
    // did; when only transforms or rectangles changed, the moved ones are placed again. Screen
    // boxes follow the rectangles and the camera's view. Every pointer of a frame shares them.
    void Gather(Canvas* root, const Camera* cam);
    void Walk(GameObject* go, int parentNode, const Canvas* sortBy, bool filtered);
    void Place(Drawn& d);
    // Places again what moved since the walk; returns whether anything did.
    bool Refresh();
    // Screen boxes of the rectangles marked stale, or of all, with the view last seen.
    void Project(bool all);
    Matrix4 UpWorld() const;
    Quaternion UpRotation() const;

    bool m_IgnoreReversedGraphics = true;
    BlockingObjects m_BlockingObjects = BlockingObjects::None;
    std::vector<Node> nodes_;
    std::vector<Drawn> drawn_;
    std::vector<Box> boxes_;   // parallel to drawn_
    std::vector<bool> stale_;  // parallel to drawn_: its box needs projecting
    std::vector<const Canvas*> nested_, nestedNow_;
    std::vector<Hit> hits_;
    std::uint64_t walkedStructure_ = 0, placedRevision_ = 0;
    const Canvas* walkedRoot_ = nullptr;
    Matrix4 upWorld_{1.0f};  // the placement of the raycaster's parent
    Quaternion upRotation_{1, 0, 0, 0};
    // The view the boxes were projected with.
    const Camera* projectedCamera_ = nullptr;
    Matrix4 projectedView_{0.0f};
    Rect projectedPixels_;
};

}  // namespace Tolq::Engine
