#pragma once
// The renderer: collects what every camera sees, sorts and batches it, and hands it to a
// backend (engine/render/RenderBackend.h): GLES3 on the GL ES 3 / WebGL 2 context the window
// made current, or the null backend, which draws nothing and keeps the draw list for tests. It
// joins the frame in FramePhase::Render.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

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
    std::vector<const Object*> items;  // every drawn item in the order drawn (batch by batch)
    int drawCalls = 0;                 // Draw and Blit records
    // Names of the objects of the drawn items, in order (tests).
    std::vector<std::string> ItemNames() const;
};

class Renderer {
public:
    // Uses the GL ES 3 context current on this thread (the window backend made it). False with
    // a message when there is none or it lacks what the renderer needs.
    static bool InitGles(int width, int height, std::string* error = nullptr);
    static void InitNull(int width, int height);
    static void Shutdown();
    static bool Active();
    static bool IsNull();
    // The drawable size changed.
    static void Resize(int width, int height);

    // Clears the whole screen to the colour behind every camera, before the frame is drawn (the
    // app calls it once a frame, so parts no camera covers show no stale picture).
    static void ClearScreen(Color color);

    // Draws one frame now (the Render phase calls this; tests and benchmarks may too).
    static void RenderFrame();
    static const DrawList& LastDrawList();
    // CPU time of the last RenderFrame on the main thread (collecting, batching, GL calls).
    static double LastFrameCpuSeconds();

    // PNG of the last frame read back from the GPU. The null backend has no pixels and refuses.
    static bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
    // The last frame as a picture (nullptr on the null backend). A frame drawn straight to the
    // window is drawn once more into the offscreen picture to be read.
    static std::shared_ptr<Texture2D> CaptureScreenshot(std::string* error = nullptr);
    // Frames draw into the offscreen picture (and are copied to the window) only when something
    // reads it: grab passes, image effects, or a screenshot of the coming frame asked for here.
    static void SetKeepFramePicture(bool keep);
    static bool LastFrameDrewOffscreen();

    static void AddProvider(RenderProvider* p);
    static void RemoveProvider(RenderProvider* p);

    // GPU objects of destroyed textures; deleted by the backend on its next frame.
    static void ReleaseTexture(std::uint32_t handle, std::uint32_t context);

    // Full-screen pass of an image effect (Graphics::Blit).
    static void Blit(const RenderTexture& src, const RenderTexture& dst, const Material* material,
                     int pass);
};

}  // namespace Tolq::Engine
