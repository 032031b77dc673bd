/*
 * Turns the UI objects below a root canvas into sorted, clipped triangles. PrepareFrame applies
 * the scaler, places the canvas and walks the tree into three lists: graphics in draw order, runs
 * of graphics that sort alike, and mask rectangles in canvas space. Collect reads those lists for
 * each camera or the overlay, so it draws what the last PrepareFrame found. Nested canvases return
 * early from both; the root's walk covers their graphics. OnEnable and OnDisable keep the shared
 * list of canvases in step with the renderer's providers.
 */
#include "engine/ui/Canvas.h"

#include "engine/input/TypeTest.h"

#include <algorithm>

#include "engine/core/EnumCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Tolq::Engine {

namespace {
// A function-local static is built on first use, so it is ready whatever order other static
// objects start in.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> v;
    return v;
}

// Sutherland-Hodgman against one edge of an axis-aligned rectangle: keep where sign*(p[axis]-at) >=
// 0.
void ClipEdge(const std::vector<Vertex>& in, std::vector<Vertex>& out, int axis, float at,
              float sign) {
    // in and out must be different vectors: clearing out would otherwise empty the input.
    out.clear();
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[(i + 1) % n];
        const float da = sign * (a.position[axis] - at), db = sign * (b.position[axis] - at);
        if (da >= 0) out.push_back(a);
        // The edge from a to b crosses the line, so a new vertex goes where it does. da and db lie
        // on different sides here, so da - db is not zero. With at = 10, sign = 1, a at 4 and b at
        // 16: da = -6, db = 6, t = 0.5, and the new vertex lies at 10.
        if ((da >= 0) != (db >= 0)) {
            const float t = da / (da - db);
            Vertex v;
            v.position = a.position + (b.position - a.position) * t;
            v.uv = a.uv + (b.uv - a.uv) * t;
            auto lerp8 = [t](std::uint8_t x, std::uint8_t y) {
                return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
            };
            v.color = {lerp8(a.color.r, b.color.r), lerp8(a.color.g, b.color.g),
                       lerp8(a.color.b, b.color.b), lerp8(a.color.a, b.color.a)};
            out.push_back(v);
        }
    }
}
}  // namespace

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

const std::vector<Canvas*>& Canvas::allCanvases() {
    return Enabled();
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : Enabled()) c->PrepareFrame();
}

void Canvas::SetRenderMode(RenderMode m) {
    mode_ = m;
    Place();
}

Camera* Canvas::worldCamera() const {
    return camera_.Get();
}

void Canvas::SetWorldCamera(Camera* cam) {
    camera_ = cam;
    Place();
}

void Canvas::SetPlaneDistance(float d) {
    planeDistance_ = d;
    Place();
}

void Canvas::SetSortingLayerName(const std::string& name) {
    // A negative id means the name is unknown; name and id then fall back together, so the pair
    // stays consistent.
    const int id = SortingLayer::NameToID(name);
    if (id < 0) {
        Log::Warning(Cat("Canvas: no sorting layer '", name, "'; using \"Default\""));
        layerName_ = "Default";
        layerId_ = 0;
        return;
    }
    layerName_ = name;
    layerId_ = id;
}

void Canvas::SetSortingLayerID(int id) {
    SetSortingLayerName(SortingLayer::IDToName(id));
}

void Canvas::SetScaleFactor(float f) {
    // A factor of zero or less is ignored because Place divides by it. An unchanged one returns
    // early, since the scaler sets it again every frame.
    if (f <= 0 || f == scaleFactor_) return;
    scaleFactor_ = f;
    Place();
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent, so this canvas does not count itself. A disabled or dying
    // canvas above does not count either, and this one then acts as a root.
    for (const GameObject* g = gameObject()->parent(); g; g = g->parent())
        for (auto& c : g->components())
            if (auto* cv = dynamic_cast<Canvas*>(c.get());
                cv && cv->enabled() && !cv->IsDestroying())
                return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // There is no early exit: each match replaces the last, so the outermost enabled canvas wins.
    // For A > B > C, starting at C finds B, then A, and returns A.
    for (const GameObject* g = gameObject()->parent(); g; g = g->parent())
        for (auto& c : g->components())
            if (auto* cv = dynamic_cast<Canvas*>(c.get());
                cv && cv->enabled() && !cv->IsDestroying())
                root = cv;
    return const_cast<Canvas*>(root);
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    // The root's mode decides, whatever mode a nested canvas holds. A camera canvas with no camera
    // gives nullptr, just like the overlay it is drawn as.
    switch (root->mode_) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->camera_.Get();
        case RenderMode::WorldSpace:
            return root->camera_ ? root->camera_.Get() : Camera::main();
    }
    return nullptr;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void Canvas::OnEnable() {
    // Nested canvases register as well, so one that later becomes a root is already in both lists.
    Enabled().push_back(this);
    Renderer::AddProvider(this);
    Place();
}

void Canvas::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    Renderer::RemoveProvider(this);
}

void Canvas::Place() {
    // Setters may run before the component has an object, hence the null test. Nested canvases
    // keep the position their own transform gives them.
    if (!gameObject() || !isActiveAndEnabled() || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Camera* cam = camera_.Get();
    if (mode_ == RenderMode::WorldSpace) return;
    const auto screen = Platform::Screen();
    float pw = static_cast<float>(screen.width), ph = static_cast<float>(screen.height);
    if (mode_ == RenderMode::ScreenSpaceCamera && cam) {
        pw = static_cast<float>(cam->pixelWidth());
        ph = static_cast<float>(cam->pixelHeight());
    }
    // The size is in canvas units: a 1920x1080 screen at scale factor 2 gives 960x540.
    const Vector2 size(pw / scaleFactor_, ph / scaleFactor_);
    // Both anchors at one point make sizeDelta the full size, and the central pivot matches the
    // centre position set below. Each write is guarded by a comparison, so a frame in which
    // nothing moved calls no setter.
    if (rt->anchorMin() != Vector2(0, 0)) rt->SetAnchorMin({0, 0});
    if (rt->anchorMax() != Vector2(0, 0)) rt->SetAnchorMax({0, 0});
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    Vector3 pos, scale;
    Quaternion rot(1, 0, 0, 0);
    if (mode_ == RenderMode::ScreenSpaceCamera && cam) {
        const Transform* ct = cam->transform();
        rot = ct->rotation();
        pos = ct->position() + rot * Vector3(0, 0, planeDistance_);
        float worldPerPixel;
        if (cam->orthographic()) {
            // orthographicSize is half the visible height. With size 5 and 1000 pixels a pixel is
            // 0.01 world units, so at scale factor 2 a canvas unit is 0.02 and the 500-unit canvas
            // height fills the view's 10.
            worldPerPixel = 2.0f * cam->orthographicSize() / ph;
        } else {
            // The visible height grows with distance: a 90 degree view at distance 100 shows 200
            // units, or 0.2 per pixel at 1000 pixels.
            worldPerPixel =
                2.0f * planeDistance_ * std::tan(cam->fieldOfView() * kDeg2Rad * 0.5f) / ph;
        }
        const float s = worldPerPixel * scaleFactor_;
        scale = {s, s, s};
    } else {
        // Overlay, or camera mode without a camera: world units are pixels, and the canvas centre
        // sits at half the screen size.
        pos = {pw * 0.5f, ph * 0.5f, 0};
        scale = {scaleFactor_, scaleFactor_, scaleFactor_};
    }
    if (rt->position() != pos) rt->SetPosition(pos);
    if (rt->rotation() != rot) rt->SetRotation(rot);
    if (rt->localScale() != scale) rt->SetLocalScale(scale);
}

// Visits an object's own components before its children, so children draw over their parent. clip
// and sortBy are passed by value: a mask or nested canvas affects its own subtree and not the
// siblings after it. An inactive or dying object drops its whole subtree.
void Canvas::Walk(GameObject* go, int clip, const Canvas* sortBy, bool prepare) {
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    const Canvas* outer = sortBy;
    bool nestedHere = false;
    // Component kinds by remembered dynamic type (IsA): a dynamic_cast across shared libraries
    // compares type names, and this walk meets every component of the canvas every frame.
    if (go != gameObject()) {
        for (auto& c : go->components()) {
            if (c->IsDestroying() || !IsA<Canvas>(c.get())) continue;
            auto* nested = static_cast<Canvas*>(c.get());
            if (nested->enabled() && nested->overrideSorting()) {
                sortBy = nested;
                nestedHere = true;
                // Starts a new run before this object's graphics are added. A root graphic, a
                // nested canvas with one graphic and another root graphic give the runs (first 0,
                // count 1), (1, 1) and (2, 1).
                segments_.push_back({sortBy, static_cast<std::uint32_t>(entries_.size()), 0});
            }
            break;  // the first canvas of an object is the one that counts
        }
    }
    for (auto& c : go->components()) {
        if (c->IsDestroying() || !c->enabled()) continue;
        // Layout runs on the way down, so graphics rebuilt deeper in the tree see its result.
        if (prepare && IsA<LayoutGroup>(c.get())) static_cast<LayoutGroup*>(c.get())->ForceLayout();
        if (auto* m = IsA<RectMask2D>(c.get()) ? static_cast<RectMask2D*>(c.get()) : nullptr) {
            if (RectTransform* rt = m->rectTransform()) {
                Vector3 w[4];
                rt->GetWorldCorners(w);
                // The limits start reversed so that the first corner sets both. A mask turned
                // relative to the canvas clips to its bounding box in canvas space.
                Vector2 lo(1e30f), hi(-1e30f);
                for (auto& p : w) {
                    const Vector3 l = Vector3(walkWorldToCanvas_ * Vector4(p, 1.0f));
                    lo = glm::min(lo, Vector2(l));
                    hi = glm::max(hi, Vector2(l));
                }
                if (clip >= 0) {
                    const Rect& o = clips_[static_cast<std::size_t>(clip)];
                    lo = glm::max(lo, Vector2(o.xMin(), o.yMin()));
                    // Intersects with the enclosing mask. Holding hi at or above lo keeps the size
                    // from going negative: an outer range 0..100 and an inner 120..150 give lo =
                    // hi = 120, width 0.
                    hi = glm::max(glm::min(hi, Vector2(o.xMax(), o.yMax())), lo);
                }
                clips_.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
                clip = static_cast<int>(clips_.size()) - 1;
            }
        }
        if (auto* g = IsA<Graphic>(c.get()) ? static_cast<Graphic*>(c.get()) : nullptr) {
            if (prepare) g->Rebuild();
            // The depth is the index in draw order, so a higher one is drawn later.
            g->depth_ = static_cast<int>(entries_.size());
            entries_.push_back({g, clip});
            ++segments_.back().count;
        }
    }
    for (std::size_t i = 0; i < go->childCount(); ++i) Walk(go->child(i), clip, sortBy, prepare);
    // What follows a nested canvas belongs to the enclosing one again.
    if (nestedHere) segments_.push_back({outer, static_cast<std::uint32_t>(entries_.size()), 0});
}

void Canvas::PrepareFrame() {
    if (!isActiveAndEnabled() || !isRootCanvas()) return;
    // The order matters: Place divides by the factor the scaler sets, and the matrix taken below
    // must be that of the placed canvas.
    if (auto* scaler = gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scaler->Handle();
    Place();
    entries_.clear();
    segments_.clear();
    clips_.clear();
    // Walk counts graphics into segments_.back(), so the root's run has to exist before it starts.
    segments_.push_back({this, 0, 0});
    walkWorldToCanvas_ = transform()->WorldToLocalMatrix();
    Walk(gameObject(), -1, this, true);
}

void Canvas::GetGraphics(std::vector<Graphic*>& out) const {
    // Appends to out without clearing it, and skips graphics disabled since the last walk.
    for (const Entry& e : entries_)
        if (e.graphic->isActiveAndEnabled()) out.push_back(e.graphic);
}

// Both routes end in world space. Unclipped meshes go there directly; clipped ones pass through
// canvas space, where the mask rectangles are axis-aligned.
void Canvas::EmitGraphic(const Entry& e, const Matrix4& canvasToWorld, const Matrix4& worldToCanvas,
                         RenderCollector& out) {
    Graphic* g = e.graphic;
    const VertexHelper& vh = g->mesh();
    if (vh.indices().empty()) return;
    const Material* mat = g->materialForRendering().get();
    const Texture2D* tex = g->mainTexture();
    const Matrix4 toWorld = g->transform()->LocalToWorldMatrix();
    scratch_.clear();
    scratchIdx_.clear();
    auto convert = [](const UIVertex& v, const Matrix4& m) {
        return Vertex{Vector3(m * Vector4(v.position, 1.0f)), v.uv0, v.color};
    };
    if (e.clip < 0) {
        for (const UIVertex& v : vh.vertices()) scratch_.push_back(convert(v, toWorld));
        scratchIdx_.assign(vh.indices().begin(), vh.indices().end());
    } else {
        const Rect& r = clips_[static_cast<std::size_t>(e.clip)];
        const Matrix4 toCanvas = worldToCanvas * toWorld;
        const auto& idx = vh.indices();
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            poly_.clear();
            for (int k = 0; k < 3; ++k)
                poly_.push_back(convert(vh.vertices()[idx[t + k]], toCanvas));
            // Each pass reads one buffer and writes the other; after four passes the result is
            // back in poly_. Sign 1 keeps what lies above the limit, -1 what lies below.
            ClipEdge(poly_, polyTmp_, 0, r.xMin(), 1);
            ClipEdge(polyTmp_, poly_, 0, r.xMax(), -1);
            ClipEdge(poly_, polyTmp_, 1, r.yMin(), 1);
            ClipEdge(polyTmp_, poly_, 1, r.yMax(), -1);
            if (poly_.size() < 3) continue;
            const auto base = static_cast<std::uint32_t>(scratch_.size());
            for (Vertex v : poly_) {
                v.position = Vector3(canvasToWorld * Vector4(v.position, 1.0f));
                scratch_.push_back(v);
            }
            // Clipping a triangle by a rectangle leaves a convex polygon, so a fan from its first
            // vertex fills it. Five vertices give (0,1,2), (0,2,3) and (0,3,4).
            for (std::uint32_t k = 1; k + 1 < poly_.size(); ++k) {
                scratchIdx_.push_back(base);
                scratchIdx_.push_back(base + k);
                scratchIdx_.push_back(base + k + 1);
            }
        }
        if (scratchIdx_.empty()) return;
    }
    out.Add(mat, tex, scratch_, scratchIdx_, g);
}

void Canvas::Collect(RenderCollector& out) {
    if (!isActiveAndEnabled() || !isRootCanvas() || entries_.empty()) return;
    const Camera* cam = out.camera();
    const bool overlay = mode_ == RenderMode::ScreenSpaceOverlay ||
                         (mode_ == RenderMode::ScreenSpaceCamera && !camera_);
    // An overlay is drawn in the pass without a camera, a camera canvas in its own camera's pass,
    // and a world-space canvas in every camera's pass.
    if (overlay
            ? cam != nullptr
            : (cam == nullptr || (mode_ == RenderMode::ScreenSpaceCamera && cam != camera_.Get())))
        return;
    float depth = 0;
    // View space looks down negative z, so the sign is turned to make depth positive in front of
    // the camera. The canvas's position stands for all of it in the clip-plane test below.
    if (cam) depth = -(out.worldToCamera() * Vector4(transform()->position(), 1.0f)).z;
    if (cam && (depth < cam->nearClipPlane() || depth > cam->farClipPlane())) return;
    const Matrix4 canvasToWorld = transform()->LocalToWorldMatrix();
    const Matrix4 worldToCanvas = glm::inverse(canvasToWorld);
    for (const Segment& s : segments_) {
        // Runs can be empty, such as the one opened after a nested canvas that was the last child.
        if (s.count == 0) continue;
        out.BeginUnit(SortingLayer::GetLayerValueFromID(s.canvas->sortingLayerID()),
                      s.canvas->sortingOrder(), depth);
        for (std::uint32_t i = s.first; i < s.first + s.count; ++i) {
            const Entry& e = entries_[i];
            // The lists date from PrepareFrame, so a graphic may have been disabled since.
            if (!e.graphic->isActiveAndEnabled() || e.graphic->IsDestroying()) continue;
            EmitGraphic(e, canvasToWorld, worldToCanvas, out);
        }
    }
}

TOLQ_NAMED_ENUM(RenderMode, TOLQ_ENUM_NAME(RenderMode, ScreenSpaceOverlay),
                TOLQ_ENUM_NAME(RenderMode, ScreenSpaceCamera),
                TOLQ_ENUM_NAME(RenderMode, WorldSpace));

// A friend of Canvas, so it can name the private camera_. Being a field, worldCamera is written
// without SetWorldCamera; the next PrepareFrame places the canvas by it.
struct CanvasFields {
    static void Describe(TypeBuilder<Canvas>& t) { t.Field("worldCamera", &Canvas::camera_); }
};

TOLQ_COMPONENT(Canvas, "Canvas") {
    CanvasFields::Describe(t);
    t.Property<RenderMode>("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode);
    t.Property<float>("planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance);
    t.Property<const std::string&>("sortingLayerName", &Canvas::sortingLayerName,
                                   &Canvas::SetSortingLayerName);
    t.Property<int>("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder);
    t.Property<bool>("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting);
}

}  // namespace Tolq::Engine
