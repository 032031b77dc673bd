#pragma once
// What a render backend implements (GLES3, null, and any other platform's). Engine internals:
// the renderer drives it; game code uses Renderer.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

namespace Tolq::Engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool IsNull() const = 0;
    virtual void Resize(int w, int h) = 0;
    // The whole default framebuffer, before any pass.
    virtual void ClearScreen(Color color) = 0;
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
    // The last frame's picture; nullptr when it was not kept (HasFramePicture).
    virtual std::shared_ptr<Texture2D> ReadFrame(std::string* error) = 0;
    // Whether the last frame went through the offscreen frame picture, and whether that picture
    // can still be read. Frames draw straight to the window unless something reads the picture
    // (grab passes, image effects) or SetKeepFramePicture asked for it.
    virtual bool DrewOffscreen() const { return false; }
    virtual bool HasFramePicture() const { return true; }
    virtual void SetKeepFramePicture(bool) {}
    virtual void ReleaseTexture(std::uint32_t handle) = 0;
    // Textures uploaded by an earlier backend carry another serial and are uploaded again.
    virtual std::uint32_t serial() const { return 0; }
};

std::unique_ptr<RenderBackend> MakeNullBackend(int w, int h);
// nullptr (and why) when no GL ES 3 context is current or it lacks what the renderer needs.
std::unique_ptr<RenderBackend> MakeGlesBackend(int w, int h, std::string* error);

}  // namespace Tolq::Engine
