#pragma once
// Canvases draw the UI graphics below them in hierarchy order (later siblings over earlier ones).
// A root canvas in "screen space with a camera" sits planeDistance in front of its camera, turned
// like it and scaled so one canvas unit is scaleFactor screen pixels; its UI objects therefore
// have world positions. Without a camera it draws as an overlay in screen pixels. A nested canvas
// with overrideSorting sorts on its own layer and order.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/RenderTypes.h"

namespace Tolq::Engine {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component, public RenderProvider {
public:
    Canvas();
    ~Canvas() override;

    // Places, lays out and rebuilds every root canvas now (the renderer does it every frame).
    static void ForceUpdateCanvases();
    // Enabled canvases in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();

    RenderMode renderMode() const { return mode_; }
    void SetRenderMode(RenderMode m);
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* cam);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d);
    const std::string& sortingLayerName() const { return layerName_; }
    void SetSortingLayerName(const std::string& name);
    int sortingLayerID() const { return layerId_; }
    void SetSortingLayerID(int id);
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int o) { order_ = o; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool o) { overrideSorting_ = o; }
    // Screen pixels per canvas unit (set by a CanvasScaler when there is one).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float p) { referencePixelsPerUnit_ = p; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The camera pointer events on this canvas are seen through (nullptr for an overlay).
    Camera* eventCamera() const;
    RectTransform* rectTransform() const;

    // Graphics this canvas draws, in draw order, as of now (the pointer raycaster's list).
    void GetGraphics(std::vector<Graphic*>& out) const;

    void OnEnable() override;
    void OnDisable() override;

    void PrepareFrame() override;
    void Collect(RenderCollector& out) override;

private:
    friend struct CanvasFields;
    struct Entry {
        Graphic* graphic;
        int clip;  // index into clips_, -1 when not clipped
    };
    struct Segment {
        const Canvas* canvas;  // whose sorting applies
        std::uint32_t first, count;
    };
    void Place();
    void Walk(GameObject* go, int clip, const Canvas* sortBy, bool prepare);
    void EmitGraphic(const Entry& e, const Matrix4& canvasToWorld, const Matrix4& worldToCanvas,
                     RenderCollector& out);

    RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
    ObjectRef<Camera> camera_;
    float planeDistance_ = 100.0f;
    std::string layerName_ = "Default";
    int layerId_ = 0;
    int order_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;

    std::vector<Entry> entries_;
    std::vector<Segment> segments_;
    std::vector<Rect> clips_;
    Matrix4 walkWorldToCanvas_{1.0f};
    std::vector<Vertex> scratch_;
    std::vector<std::uint32_t> scratchIdx_;
    std::vector<Vertex> poly_, polyTmp_;
};

}  // namespace Tolq::Engine
