// The null backend: draws nothing. The front end keeps the draw list; this only plays the part
// of the render targets so image effects run exactly as they would on the GPU.
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace Tolq::Engine {

namespace {
class NullBackend final : public RenderBackend {
public:
    NullBackend(int w, int h) { Resize(w, h); }
    bool IsNull() const override { return true; }
    void ClearScreen(Color) override {}
    void Resize(int w, int h) override {
        for (int i = 0; i < 2; ++i) {
            targets_[i].width_ = w;
            targets_[i].height_ = h;
            targets_[i].index = i + 1;
        }
    }
    void BeginFrame(const FrameData& f) override {
        if (f.width != targets_[0].width_ || f.height != targets_[0].height_)
            Resize(f.width, f.height);
    }
    void BeginPass(const FrameData&, const CameraPass&) override { source_ = 0; }
    void DrawBatch(const FrameData&, const CameraPass&, const Batch&) override {}
    RenderTexture& EffectSource() override { return targets_[source_]; }
    RenderTexture& EffectTarget() override { return targets_[1 - source_]; }
    void SwapEffectTargets() override { source_ = 1 - source_; }
    void Blit(const RenderTexture&, const RenderTexture&, const Material*) override {}
    void EndPass(const FrameData&, const CameraPass&) override {}
    void EndFrame(const FrameData&) override {}
    std::shared_ptr<Texture2D> ReadFrame(std::string* error) override {
        if (error)
            *error = "the null renderer draws no pixels (run with the GLES renderer for pictures)";
        return nullptr;
    }
    void ReleaseTexture(std::uint32_t) override {}

private:
    RenderTexture targets_[2];
    int source_ = 0;
};
}  // namespace

std::unique_ptr<RenderBackend> MakeNullBackend(int w, int h) {
    return std::make_unique<NullBackend>(w, h);
}

}  // namespace Tolq::Engine
