/*
 * Gathers geometry from the registered providers once per camera, sorts and batches it, then plays
 * the result on the backend while recording clears, draws and blits. A frame has two halves: the
 * passes of all cameras and the overlay are first built into one FrameData, and only then does the
 * backend see BeginFrame, the passes and EndFrame. A single state object holds the backend, the
 * providers and the reused buffers. Nothing is drawn until InitNull or InitGles sets a backend and
 * joins the engine loop. Shutdown drops the backend but keeps the providers registered.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/platform/Platform.h"
#include "engine/render/Batcher.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"

namespace Tolq::Engine {

// ---- collector ----

void RenderCollector::BeginUnit(int layerValue, int order, float depth) {
    // A unit owns one unbroken run of items starting at the current end of the list; Add and
    // EndQuads extend the newest unit only. The unit's index doubles as its sequence number for
    // breaking ties.
    units_.push_back({layerValue, order, depth, static_cast<std::uint32_t>(units_.size()),
                      static_cast<std::uint32_t>(items_.size()), 0});
}

void RenderCollector::Add(const Material* material, const Texture2D* texture,
                          std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                          const Object* source) {
    // Items added before any BeginUnit get a default unit with layer 0, order 0 and depth 0.
    if (units_.empty()) BeginUnit(0, 0, 0);
    const auto base = static_cast<std::uint32_t>(vertices_->size());
    vertices_->insert(vertices_->end(), vertices.begin(), vertices.end());
    RenderItem item{material,
                    texture,
                    static_cast<std::uint32_t>(indices_.size()),
                    static_cast<std::uint32_t>(indices.size()),
                    source,
                    base,
                    static_cast<std::uint32_t>(vertices.size())};
    // Indices arrive relative to the item's own vertices and are stored as positions in the
    // frame's buffer: with base 100, index 2 becomes 102.
    for (std::uint32_t i : indices) indices_.push_back(base + i);
    items_.push_back(item);
    ++units_.back().itemCount;
}

// The returned pointer looks into the frame's vertex vector, so another Add or BeginQuads before
// EndQuads may leave it dangling. There is one set of pending fields, so these pairs cannot nest.
Vertex* RenderCollector::BeginQuads(const Material* material, const Texture2D* texture,
                                    std::size_t quadCount) {
    pendingMaterial_ = material;
    pendingTexture_ = texture;
    pendingFirst_ = vertices_->size();
    pendingQuads_ = quadCount;
    vertices_->resize(vertices_->size() + quadCount * 4);
    return vertices_->data() + pendingFirst_;
}

void RenderCollector::EndQuads(const Object* source) {
    if (units_.empty()) BeginUnit(0, 0, 0);
    RenderItem item{pendingMaterial_,
                    pendingTexture_,
                    static_cast<std::uint32_t>(indices_.size()),
                    static_cast<std::uint32_t>(pendingQuads_ * 6),
                    source,
                    static_cast<std::uint32_t>(pendingFirst_),
                    static_cast<std::uint32_t>(pendingQuads_ * 4)};
    // Each quad becomes two triangles over its four corners. The second quad of a run starting at
    // vertex 10 has base 14 and gives 14, 15, 16 and 14, 16, 17.
    for (std::size_t q = 0; q < pendingQuads_; ++q) {
        const auto b = static_cast<std::uint32_t>(pendingFirst_ + q * 4);
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(b + k);
    }
    items_.push_back(item);
    ++units_.back().itemCount;
    // A second EndQuads without a new BeginQuads then adds an item with no indices, which
    // CollectPass leaves out.
    pendingQuads_ = 0;
}

// ---- front end ----

struct RendererState {
    std::unique_ptr<RenderBackend> backend;
    std::vector<RenderProvider*> providers;
    RenderCollector collector;
    FrameData frame;
    DrawList drawList;
    std::vector<std::uint32_t> order;      // sorting units
    std::vector<std::uint32_t> drawOrder;  // the pass's items, in draw order
    Batcher batcher;
    std::vector<Camera*> cameras;
    std::vector<ImageEffect*> effects;
    std::vector<std::uint32_t> released;
    // Set only while ExecutePass runs, so that Blit can note the camera it works for.
    const CameraPass* currentPass = nullptr;
    double lastCpuSeconds = 0;
    bool keepPicture = false;         // SetKeepFramePicture, for backends made later
    static inline bool gone = false;  // textures in static caches outlive this

    ~RendererState() { gone = true; }
    void CollectPass(const Camera* cam);
    void ExecutePass(const CameraPass& pass);
};

namespace {
RendererState& S() {
    static RendererState s;
    return s;
}

void RenderPhase() {
    Renderer::RenderFrame();
}

// Removing the phase first keeps a second Init from drawing each frame twice.
void JoinFrame() {
    auto& loop = EngineLoop::Get();
    loop.RemovePhase(FramePhase::Render, Delegate<void()>::From<&RenderPhase>());
    loop.AddPhase(FramePhase::Render, Delegate<void()>::From<&RenderPhase>());
}
}  // namespace

// Builds one pass. Items, indices and units are scratch data cleared for each pass, while vertices
// go straight into the frame and pile up across passes.
void RendererState::CollectPass(const Camera* cam) {
    RenderCollector& c = collector;
    c.camera_ = cam;
    c.view_ = cam ? cam->worldToCameraMatrix() : Matrix4(1.0f);
    c.vertices_ = &frame.vertices;
    c.indices_.clear();
    c.items_.clear();
    c.units_.clear();
    // An index stays usable if a provider registers another one during the call and the list
    // grows; an iterator might not.
    for (std::size_t i = 0; i < providers.size(); ++i) providers[i]->Collect(c);
    // A camera with nothing to draw still gets its pass, since it may have to clear or run image
    // effects.
    if (!cam && c.items_.empty()) return;  // no overlay canvases

    // Sorts unit numbers and leaves the units in place. The sequence number settles full ties,
    // which std::sort alone would leave in no set order.
    order.resize(c.units_.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const auto& x = c.units_[a];
        const auto& y = c.units_[b];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        if (x.depth != y.depth) return x.depth > y.depth;  // far first
        return x.seq < y.seq;
    });

    CameraPass pass;
    pass.camera = cam;
    if (cam) {
        pass.viewProjection = cam->viewProjectionMatrix();
        pass.viewport = cam->pixelRect();
        pass.clearFlags = cam->clearFlags();
        pass.background = cam->backgroundColor();
        effects.clear();
        cam->GetImageEffects(effects);
        pass.hasEffects = !effects.empty();
    } else {
        // Overlay canvases are laid out in screen pixels.
        const float w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
        // Pixel (0, 0) is the bottom-left corner; on a screen 800 wide, x = 400 lands in the
        // middle of clip space. The clear flags stay at Nothing, so the overlay goes over what the
        // cameras drew.
        pass.viewProjection = glm::ortho(0.0f, w, 0.0f, h, -1000.0f, 1000.0f);
        pass.viewport = {0, 0, w, h};
    }
    // All passes share the frame's batch list, so a pass is a range in it: 5 batches before Build
    // and 8 after give firstBatch 5 and batchCount 3.
    pass.firstBatch = static_cast<std::uint32_t>(frame.batches.size());
    drawOrder.clear();
    for (std::uint32_t u : order) {
        const auto& unit = c.units_[u];
        for (std::uint32_t i = unit.firstItem; i < unit.firstItem + unit.itemCount; ++i)
            if (c.items_[i].indexCount != 0 && c.items_[i].material) drawOrder.push_back(i);
    }
    batcher.Build(frame, pass.viewProjection, pass.viewport, c.items_, drawOrder, c.indices_);
    pass.batchCount = static_cast<std::uint32_t>(frame.batches.size()) - pass.firstBatch;
    frame.passes.push_back(pass);
}

void RendererState::ExecutePass(const CameraPass& pass) {
    currentPass = &pass;
    backend->BeginPass(frame, pass);
    // This only records the clear; the backend does the clearing in BeginPass.
    if (pass.clearFlags == CameraClearFlags::SolidColor) {
        DrawRecord r;
        r.kind = DrawRecord::Kind::Clear;
        r.camera = pass.camera;
        drawList.records.push_back(r);
    }
    for (std::uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
        const Batch& batch = frame.batches[b];
        backend->DrawBatch(frame, pass, batch);
        DrawRecord r;
        r.camera = pass.camera;
        r.material = batch.material;
        r.texture = batch.texture;
        r.textureCount = batch.textureCount;
        r.indexCount = batch.indexCount;
        r.firstItem = batch.firstItem;
        r.itemCount = batch.itemCount;
        r.grab = batch.grab;
        drawList.records.push_back(r);
        ++drawList.drawCalls;
    }
    if (pass.hasEffects && pass.camera) {
        // The effects list is shared by all passes and was last filled for another camera perhaps,
        // so it is gathered again.
        effects.clear();
        pass.camera->GetImageEffects(effects);
        // The two targets trade places after every effect, so the second effect reads what the
        // first one wrote. The swap happens whether or not the effect drew, so an effect has to
        // fill dst even when it changes nothing.
        for (std::size_t i = 0; i < effects.size(); ++i) {
            RenderTexture& src = backend->EffectSource();
            RenderTexture& dst = backend->EffectTarget();
            effects[i]->OnRenderImage(src, dst);
            backend->SwapEffectTargets();
        }
    }
    backend->EndPass(frame, pass);
    currentPass = nullptr;
}

void Renderer::RenderFrame() {
    auto& s = S();
    if (!s.backend) return;
    // The destructor stores the time when the function ends, so the whole frame below is measured.
    // Without a backend the previous figure stays.
    struct CpuTime {
        double& out;
        double start = Profile::ThreadCpuSeconds();
        ~CpuTime() { out = Profile::ThreadCpuSeconds() - start; }
    } cpuTime{s.lastCpuSeconds};
    // Handles queued since the last frame are freed before new work starts.
    for (std::uint32_t h : s.released) s.backend->ReleaseTexture(h);
    s.released.clear();
    const auto screen = Platform::Screen();
    auto& f = s.frame;
    f.width = screen.width;
    f.height = screen.height;
    f.vertices.clear();
    f.indices.clear();
    f.drawnItems.clear();
    f.batches.clear();
    f.passes.clear();
    s.drawList.records.clear();
    s.drawList.drawCalls = 0;

    // Every provider prepares before the first camera collects, so all cameras see the same
    // finished layout.
    for (std::size_t i = 0; i < s.providers.size(); ++i) s.providers[i]->PrepareFrame();

    // Cameras by depth; equal depths keep the order they were enabled in.
    s.cameras.clear();
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && !c->IsDestroying()) s.cameras.push_back(c);
    // An insertion sort; the strict comparison is what leaves equal depths alone. Depths 1, 0, 1
    // become 0, 1, 1 with the first 1 still ahead.
    for (std::size_t i = 1; i < s.cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && s.cameras[j - 1]->depth() > s.cameras[j]->depth(); --j)
            std::swap(s.cameras[j - 1], s.cameras[j]);
    for (Camera* c : s.cameras) s.CollectPass(c);
    // The overlay pass comes last so that it lies on top of every camera.
    s.CollectPass(nullptr);

    // The firstItem and itemCount of the draw records point into this list.
    s.drawList.items.assign(f.drawnItems.begin(), f.drawnItems.end());
    s.backend->BeginFrame(f);
    for (const CameraPass& p : f.passes) s.ExecutePass(p);
    s.backend->EndFrame(f);
}

void Renderer::Blit(const RenderTexture& src, const RenderTexture& dst, const Material* material,
                    int) {
    auto& s = S();
    if (!s.backend) return;
    DrawRecord r;
    r.kind = DrawRecord::Kind::Blit;
    // A blit made outside a pass is recorded without a camera.
    r.camera = s.currentPass ? s.currentPass->camera : nullptr;
    r.material = material;
    r.source = src.index;
    r.destination = dst.index;
    s.drawList.records.push_back(r);
    ++s.drawList.drawCalls;
    s.backend->Blit(src, dst, material);
}

void Graphics::Blit(const RenderTexture& source, const RenderTexture& destination,
                    const Material* material, int pass) {
    Renderer::Blit(source, destination, material, pass);
}

double Renderer::LastFrameCpuSeconds() {
    return S().lastCpuSeconds;
}

const DrawList& Renderer::LastDrawList() {
    return S().drawList;
}

// Gives one name per item, with "?" where no game object is found, so positions match those in
// items.
std::vector<std::string> DrawList::ItemNames() const {
    std::vector<std::string> out;
    for (const Object* o : items) {
        auto* c = dynamic_cast<const Component*>(o);
        auto* g = c ? c->gameObject() : dynamic_cast<const GameObject*>(o);
        out.push_back(g ? g->name() : std::string("?"));
    }
    return out;
}

void Renderer::InitNull(int width, int height) {
    auto& s = S();
    Platform::SetScreen(width, height);
    s.backend = MakeNullBackend(width, height);
    JoinFrame();
}

bool Renderer::InitGles(int width, int height, std::string* error) {
    auto& s = S();
    Platform::SetScreen(width, height);
    // The new backend is held apart until it is known to work; on failure the current one stays in
    // place.
    auto b = MakeGlesBackend(width, height, error);
    if (!b) return false;
    s.backend = std::move(b);
    // SetKeepFramePicture may have been called before this backend existed.
    s.backend->SetKeepFramePicture(s.keepPicture);
    JoinFrame();
    return true;
}

// Queued texture handles belong to the backend being dropped, so they go with it. The draw list
// holds raw pointers and is emptied too.
void Renderer::Shutdown() {
    auto& s = S();
    EngineLoop::Get().RemovePhase(FramePhase::Render, Delegate<void()>::From<&RenderPhase>());
    s.backend.reset();
    s.keepPicture = false;
    s.released.clear();
    s.drawList = DrawList();
}

bool Renderer::Active() {
    return S().backend != nullptr;
}
bool Renderer::IsNull() {
    return S().backend && S().backend->IsNull();
}

void Renderer::ClearScreen(Color color) {
    if (S().backend) S().backend->ClearScreen(color);
}

void Renderer::Resize(int width, int height) {
    Platform::SetScreen(width, height);
    if (S().backend) S().backend->Resize(width, height);
}

std::shared_ptr<Texture2D> Renderer::CaptureScreenshot(std::string* error) {
    auto& s = S();
    if (!s.backend) {
        if (error) *error = "no renderer is running";
        return nullptr;
    }
    // A frame drawn straight to the window left no picture to read: the same frame again, kept.
    // Nothing has run since it was drawn, so it draws the same pixels.
    if (!s.backend->HasFramePicture()) {
        s.backend->SetKeepFramePicture(true);
        // The extra frame also replaces the draw list and the measured CPU time.
        RenderFrame();
        s.backend->SetKeepFramePicture(s.keepPicture);
    }
    return s.backend->ReadFrame(error);
}

void Renderer::SetKeepFramePicture(bool keep) {
    auto& s = S();
    s.keepPicture = keep;
    if (s.backend) s.backend->SetKeepFramePicture(keep);
}

bool Renderer::LastFrameDrewOffscreen() {
    return S().backend && S().backend->DrewOffscreen();
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
    std::string err;
    auto tex = CaptureScreenshot(&err);
    if (!tex) {
        // Capture errors are logged here, while SavePNG logs its own, so a failure is reported
        // once.
        err = "cannot take a screenshot: " + err;
        Log::Error(err);
        if (error) *error = err;
        return false;
    }
    return ImageIO::SavePNG(*tex, path, error);
}

// Adding the same provider twice has no effect. The list does not own its entries, so a provider
// must be removed before it is destroyed. Registration order decides ties between units that sort
// equal.
void Renderer::AddProvider(RenderProvider* p) {
    auto& v = S().providers;
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}

void Renderer::RemoveProvider(RenderProvider* p) {
    auto& v = S().providers;
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

// Tests gone first, because S() must not be used once the state is destroyed. A handle from an
// earlier backend could name a different texture in this one, so the serial has to match. The
// handle is only queued; RenderFrame frees it.
void Renderer::ReleaseTexture(std::uint32_t handle, std::uint32_t context) {
    if (!RendererState::gone && S().backend && handle && S().backend->serial() == context)
        S().released.push_back(handle);
}

// The backend goes with the engine: its GPU objects must be freed while the window's context
// lives, and a reset engine starts without one.
TOLQ_SUBSYSTEM("Renderer", nullptr, &Renderer::Shutdown, &Renderer::Shutdown);

}  // namespace Tolq::Engine
