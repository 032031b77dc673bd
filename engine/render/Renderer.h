#pragma once
// The renderer: collects what every camera sees, sorts and batches it, and hands it to a
// backend: GLES3 (a window or SDL's offscreen driver) or the null backend, which draws nothing
// and keeps the draw list for tests. It joins the frame in FramePhase::Render.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

struct SDL_Window;

namespace Tolq::Engine {

class Texture2D;

// What the last frame drew, in order (kept by every backend).
struct DrawRecord {
    enum class Kind { Clear, Draw, Blit };
    Kind kind = Kind::Draw;
    const Camera* camera = nullptr;  // the pass; nullptr for the overlay pass
    const Material* material = nullptr;
    const Texture2D* texture = nullptr;  // the first of the batch's textures
    int textureCount = 1;
    std::uint32_t indexCount = 0;
    std::uint32_t firstItem = 0, itemCount = 0;  // into DrawList::items
    bool grab = false;
    int source = 0, destination = 0;  // Blit: render targets (0 = the camera's output)
};

struct DrawList {
    std::vector<DrawRecord> records;
    std::vector<const Object*> items;  // every drawn item in order
    int drawCalls = 0;                 // Draw and Blit records
    // Names of the objects of the drawn items, in order (tests).
    std::vector<std::string> ItemNames() const;
};

class Renderer {
public:
    // Uses the GL ES 3 context current on window (the app creates both). False with a message
    // when the context lacks what the renderer needs.
    static bool InitGles(SDL_Window* window, int width, int height, std::string* error = nullptr);
    static void InitNull(int width, int height);
    static void Shutdown();
    static bool Active();
    static bool IsNull();
    // The drawable size changed.
    static void Resize(int width, int height);

    // Draws one frame now (the Render phase calls this; tests and benchmarks may too).
    static void RenderFrame();
    static const DrawList& LastDrawList();
    // CPU time of the last RenderFrame on the main thread (collecting, batching, GL calls).
    static double LastFrameCpuSeconds();

    // PNG of the last frame read back from the GPU. The null backend has no pixels and refuses.
    static bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
    // The last frame as a picture (nullptr on the null backend).
    static std::shared_ptr<Texture2D> CaptureScreenshot(std::string* error = nullptr);

    static void AddProvider(RenderProvider* p);
    static void RemoveProvider(RenderProvider* p);

    // GPU objects of destroyed textures; deleted by the backend on its next frame.
    static void ReleaseTexture(std::uint32_t handle, std::uint32_t context);

    // Full-screen pass of an image effect (Graphics::Blit).
    static void Blit(const RenderTexture& src, const RenderTexture& dst, const Material* material,
                     int pass);
};

// The backend interface (GLES3 and null).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool IsNull() const = 0;
    virtual void Resize(int w, int h) = 0;
    virtual void BeginFrame(const FrameData& frame) = 0;
    // Binds the pass's target (an offscreen picture when the camera has image effects) and clears.
    virtual void BeginPass(const FrameData& frame, const CameraPass& pass) = 0;
    virtual void DrawBatch(const FrameData& frame, const CameraPass& pass, const Batch& batch) = 0;
    // Image effects: the pass's picture, and a free target to write the next step into.
    virtual RenderTexture& EffectSource() = 0;
    virtual RenderTexture& EffectTarget() = 0;
    virtual void SwapEffectTargets() = 0;
    virtual void Blit(const RenderTexture& src, const RenderTexture& dst,
                      const Material* material) = 0;
    // Puts the pass's picture (after its effects) on the frame.
    virtual void EndPass(const FrameData& frame, const CameraPass& pass) = 0;
    virtual void EndFrame(const FrameData& frame) = 0;
    virtual std::shared_ptr<Texture2D> ReadFrame(std::string* error) = 0;
    virtual void ReleaseTexture(std::uint32_t handle) = 0;
    // Textures uploaded by an earlier backend carry another serial and are uploaded again.
    virtual std::uint32_t serial() const { return 0; }
};

}  // namespace Tolq::Engine
