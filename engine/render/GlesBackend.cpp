// The GLES 3 backend. A frame whose passes need to read back what was drawn (grab passes, image
// effects) or that is to be read afterwards (screenshots) draws into an offscreen framebuffer
// (the frame picture), copied to the window's framebuffer at the end. Every other frame draws
// straight to the window: the copy would cost a software rasteriser a full-screen pass.
#include <GLES3/gl3.h>

#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace Tolq::Engine {

namespace {

// One compiled variant of a shader with its uniform locations; -1 is GL's answer for a uniform the
// program does not have. params points into the shader's own property list, so the shader must
// outlive this entry.
struct Program {
    GLuint id = 0;
    GLint mvp = -1, mainTex = -1, grabTex = -1, grabTexel = -1, screen = -1;
    GLint extraTex[Batch::kMaxTextures - 1] = {-1, -1, -1};
    std::vector<std::pair<const ShaderProperty*, GLint>> params;
    bool failed = false;
};

// A framebuffer and the colour texture it draws into. Zero means not made.
struct Target {
    GLuint fbo = 0, tex = 0;
};

// Returns 0 on failure, with the driver's message in log, cut to the buffer's size. On success the
// caller owns the shader and has to delete it.
GLuint Compile(GLenum type, const std::string& src, const std::string& name, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = "shader '" + name + "': " + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Without a current context GL calls do nothing and queries answer nothing.
bool ContextCurrent() {
    return glGetString(GL_VERSION) != nullptr;
}

class GlesBackend final : public RenderBackend {
public:
    // Needs a current context. The vertex layouts are recorded once here, and later frames only
    // refill the buffers behind them.
    bool Init(int w, int h, std::string* error) {
        if (!ContextCurrent()) {
            if (error) *error = "no GL ES context is current";
            return false;
        }
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glGenVertexArrays(1, &quadVao_);
        glGenBuffers(1, &quadVbo_);
        // A full-screen quad in clip space for blits.
        const Vertex quad[4] = {{{-1, -1, 0}, {0, 0}, {255, 255, 255, 255}},
                                {{1, -1, 0}, {1, 0}, {255, 255, 255, 255}},
                                {{-1, 1, 0}, {0, 1}, {255, 255, 255, 255}},
                                {{1, 1, 0}, {1, 1}, {255, 255, 255, 255}}};
        glBindVertexArray(quadVao_);
        // Each attribute remembers the array buffer bound when it is set up, so the buffer has to
        // be bound before SetupAttributes.
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        SetupAttributes();
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // The index buffer binding belongs to the vertex array, so it is made while vao_ is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        SetupAttributes();
        glBindVertexArray(0);
        glGenTextures(1, &grabTex_);
        white_ = Texture2D::White();
        copy_ = std::make_unique<Material>(Shader::Find("Hidden/BlitCopy"));
        // Comes after grabTex_ is generated, since Resize gives that texture its storage. It
        // leaves the frame picture's framebuffer bound, and that is the one the status check below
        // looks at.
        Resize(w, h);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            if (error)
                *error = "offscreen framebuffer incomplete (status " + std::to_string(status) + ")";
            return false;
        }
        return true;
    }

    // Frees what the backend made for itself. Handles of uploaded pictures are kept in their
    // Texture2D and are deleted through ReleaseTexture.
    ~GlesBackend() override {
        if (!ContextCurrent()) return;
        for (auto& [k, p] : programs_)
            if (p.id) glDeleteProgram(p.id);
        FreeTargets();
        glDeleteTextures(1, &grabTex_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
        glDeleteBuffers(1, &quadVbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteVertexArrays(1, &quadVao_);
    }

    bool IsNull() const override { return false; }

    // Clears the window's framebuffer, not the frame picture, and leaves it bound; BeginFrame
    // binds its own target again.
    void ClearScreen(Color c) override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w_, h_);
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    std::uint32_t serial() const override { return serial_; }

    void Resize(int w, int h) override {
        FreeTargets();
        // A texture of size zero would leave the framebuffers incomplete.
        w_ = std::max(1, w);
        h_ = std::max(1, h);
        for (Target* t : {&frame_, &effect_[0], &effect_[1]}) MakeTarget(*t);
        // The effect textures' public views carry copies of the GL names, so they must be
        // refreshed whenever the targets are made anew.
        for (int i = 0; i < 2; ++i) {
            effectRT_[i].framebuffer = effect_[i].fbo;
            effectRT_[i].texture = effect_[i].tex;
            effectRT_[i].width_ = w_;
            effectRT_[i].height_ = h_;
            effectRT_[i].index = i + 1;
        }
        // The grab texture has the targets' size, so DrawBatch can copy a whole target into it
        // without reallocating.
        glBindTexture(GL_TEXTURE_2D, grabTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        SetSampling(true);
        glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
    }

    // Uploads the vertices and indices of the whole frame once; each batch then draws its own
    // range of them. The target is settled here for all passes, because a frame cannot move from
    // the window to the picture halfway.
    void BeginFrame(const FrameData& f) override {
        if (f.width != w_ || f.height != h_) Resize(f.width, f.height);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.vertices.size() * sizeof(Vertex)),
                     f.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(f.indices.size() * sizeof(std::uint32_t)),
                     f.indices.data(), GL_STREAM_DRAW);
        // Must be known before the first pass, as BeginPass, EndPass and EndFrame all follow it.
        offscreen_ = keepPicture_ || NeedsPicture(f);
        target_ = offscreen_ ? frame_.fbo : 0;
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        glViewport(0, 0, w_, h_);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // Whatever no camera clears or covers stays opaque black.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void BeginPass(const FrameData&, const CameraPass& pass) override {
        // The pass is drawn into effect_[0], so that is the source the first effect reads.
        source_ = 0;
        const GLuint fbo = pass.hasEffects ? effect_[0].fbo : target_;
        // A pass with effects makes NeedsPicture true, so target_ is the frame picture here and
        // never the window.
        if (pass.hasEffects) CopyTarget(target_, effect_[0].fbo);  // effects see what lies below
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        const Rect& v = pass.viewport;
        glViewport(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
                   static_cast<GLsizei>(v.height));
        // glClear ignores the viewport and is held back only by the scissor, without which a
        // camera with a partial rect would wipe its neighbours. The scissor goes off again because
        // it would also clip later blits. Depth clears nothing here, as depth testing is off.
        if (pass.clearFlags == CameraClearFlags::SolidColor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(v.x), static_cast<GLint>(v.y),
                      static_cast<GLsizei>(v.width), static_cast<GLsizei>(v.height));
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }
        glBindVertexArray(vao_);
    }

    void DrawBatch(const FrameData&, const CameraPass& pass, const Batch& b) override {
        const Material* m = b.material;
        // A batch with one texture gets the shader variant without slot branches. A missing
        // material or a shader that failed to build skips the batch.
        Program* p = m ? ProgramFor(*m, b.textureCount == 1) : nullptr;
        if (!p) return;
        glUseProgram(p->id);
        glUniformMatrix4fv(p->mvp, 1, GL_FALSE, &pass.viewProjection[0][0]);
        static const int mainTexId = Shader::PropertyToID("_MainTex");
        const Texture2D* materialMain = m->TextureAt(mainTexId);
        // The batch's own texture wins, then the material's, then plain white, which leaves a
        // shader that multiplies by the texture with the vertex colour alone.
        const Texture2D* main = b.texture ? b.texture : materialMain;
        BindTexture(0, main ? main : white_.get());
        glUniform1i(p->mainTex, 0);
        // Further textures of a multi-texture batch on units 2.. (unit 1 is the grab picture);
        // unused samplers still point at a valid texture.
        for (int t = 1; t < Batch::kMaxTextures; ++t) {
            if (p->extraTex[t - 1] < 0) continue;
            const Texture2D* tex = t < b.textureCount ? b.textures[t] : nullptr;
            // A null texture in a used slot means the material's own, just as for slot 0; slots
            // past textureCount get white.
            if (!tex && t < b.textureCount) tex = materialMain;
            BindTexture(t + 1, tex ? tex : white_.get());
            glUniform1i(p->extraTex[t - 1], t + 1);
        }
        glActiveTexture(GL_TEXTURE0);
        if (b.grab) {
            // What this target holds so far, for shaders that filter it.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, grabTex_);
            // Reads from the framebuffer the pass draws into, before this batch is drawn, so the
            // shader sees everything below it. Sampling the target's own texture while drawing to
            // it would be undefined. The copy is made again for each grab batch, so it includes
            // the batches drawn since the last one.
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w_, h_);
            glUniform1i(p->grabTex, 1);
            glUniform2f(p->grabTexel, 1.0f / w_, 1.0f / h_);
            glActiveTexture(GL_TEXTURE0);
        }
        SetParams(*p, *m);
        SetBlend(m->shader()->desc().blend);
        // The last argument is a byte offset into the bound index buffer, at 4 bytes an index:
        // firstIndex 300 starts at byte 1200.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.firstIndex) * 4));
    }

    // The two effect targets take turns: an effect reads source_ and writes the other, then a swap
    // makes the result the next source. After two effects, 0 to 1 and 1 to 0, source_ is 0 again.
    RenderTexture& EffectSource() override { return effectRT_[source_]; }
    RenderTexture& EffectTarget() override { return effectRT_[1 - source_]; }
    void SwapEffectTargets() override { source_ = 1 - source_; }

    // Draws src over all of dst with the material, or as a plain copy when there is none. src and
    // dst must be different targets, since a texture cannot be read while it is drawn to.
    void Blit(const RenderTexture& src, const RenderTexture& dst,
              const Material* material) override {
        const Material& m = material ? *material : *copy_;
        Program* p = ProgramFor(m);
        if (!p) return;
        glBindFramebuffer(GL_FRAMEBUFFER, dst.framebuffer);
        glViewport(0, 0, dst.width(), dst.height());
        glUseProgram(p->id);
        // The quad is already in clip space, so the matrix must leave it alone.
        const Matrix4 identity(1.0f);
        glUniformMatrix4fv(p->mvp, 1, GL_FALSE, &identity[0][0]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, src.texture);
        glUniform1i(p->mainTex, 0);
        SetParams(*p, m);
        // The result replaces what dst held. DrawBatch sets its own blending, so this does not
        // carry over to later batches.
        glDisable(GL_BLEND);
        glBindVertexArray(quadVao_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // DrawBatch expects vao_ to be bound and does not bind it itself.
        glBindVertexArray(vao_);
    }

    void EndPass(const FrameData&, const CameraPass& pass) override {
        // source_ names the last result only if the caller swapped after the last effect. With no
        // swap it is the pass as drawn.
        if (pass.hasEffects) CopyTarget(effect_[source_].fbo, target_);
        // CopyTarget leaves reading and drawing bound to different framebuffers; this joins them
        // again.
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
    }

    void EndFrame(const FrameData&) override {
        if (offscreen_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // Only an offscreen frame leaves a picture for ReadFrame; after a frame drawn to the
        // window, frame_ holds an older one.
        pictureValid_ = offscreen_;
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        glBindVertexArray(0);
    }

    bool DrewOffscreen() const override { return offscreen_; }
    bool HasFramePicture() const override { return pictureValid_; }
    // Takes effect at the next BeginFrame, so a picture can be read only after another frame has
    // been drawn.
    void SetKeepFramePicture(bool keep) override { keepPicture_ = keep; }

    // Returns a new texture with the last frame's picture, or nullptr with the reason in error
    // when the frame went to the window or the read failed.
    std::shared_ptr<Texture2D> ReadFrame(std::string* error) override {
        if (!pictureValid_) {
            if (error) *error = "the last frame was drawn straight to the window";
            return nullptr;
        }
        auto tex = std::make_shared<Texture2D>(w_, h_, "Screenshot");
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(w_) * h_ * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        if (GLenum e = glGetError(); e != GL_NO_ERROR) {
            if (error) *error = "glReadPixels failed (GL error " + std::to_string(e) + ")";
            return nullptr;
        }
        // GL rows run bottom-up; pictures top-down. Screenshots are opaque.
        const std::size_t stride = static_cast<std::size_t>(w_) * 4;
        // With 1080 rows, row 0 of the picture comes from GL row 1079.
        for (int y = 0; y < h_; ++y)
            std::memcpy(tex->Data() + static_cast<std::size_t>(y) * stride,
                        rows.data() + static_cast<std::size_t>(h_ - 1 - y) * stride, stride);
        // Alpha is the fourth byte of each pixel, hence the start at 3.
        for (std::size_t i = 3; i < rows.size(); i += 4) tex->Data()[i] = 255;
        tex->MarkChanged();
        return tex;
    }

    void ReleaseTexture(std::uint32_t handle) override {
        GLuint h = handle;
        glDeleteTextures(1, &h);
    }

private:
    // Grab passes and image effects read what the frame holds so far: from a picture of our own,
    // whose format is known (the window's may lack what a copy into RGBA needs).
    static bool NeedsPicture(const FrameData& f) {
        for (const CameraPass& p : f.passes)
            if (p.hasEffects) return true;
        for (const Batch& b : f.batches)
            if (b.grab) return true;
        return false;
    }

    // Records the Vertex layout in the bound vertex array. Build binds no attribute names, so
    // shader sources have to declare these same locations: 0 position, 1 uv, 2 colour, 3 texture
    // slot.
    static void SetupAttributes() {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(2);
        // Normalised: a byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, texSlot)));
    }

    // Applies to the texture bound on the active unit. The minifying filter must be set, because
    // GL's default expects mipmaps and a texture without them would be incomplete.
    static void SetSampling(bool linear) {
        const GLint f = linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // Overwrites the handles in t, so an old target has to be freed first. Leaves the new texture
    // and framebuffer bound.
    void MakeTarget(Target& t) {
        glGenTextures(1, &t.tex);
        glBindTexture(GL_TEXTURE_2D, t.tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        SetSampling(true);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
    }

    void FreeTargets() {
        for (Target* t : {&frame_, &effect_[0], &effect_[1]}) {
            if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
            if (t->tex) glDeleteTextures(1, &t->tex);
            *t = Target{};
        }
    }

    // Copies the full picture, not just a pass's viewport, and changes both framebuffer bindings;
    // callers bind what they need next.
    void CopyTarget(GLuint from, GLuint to) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }

    // Binds t to a unit and uploads it first if its pixels changed since the last upload. The GL
    // handle and the uploaded version and size are kept on the texture itself. t must not be null,
    // so callers pass white instead. Unit 0 is active afterwards.
    void BindTexture(int unit, const Texture2D* t) {
        glActiveTexture(GL_TEXTURE0 + unit);
        // A handle from another backend means nothing in this context, so it is forgotten, not
        // deleted, and the texture is uploaded anew.
        if (t->gpuContext != serial_) {
            t->gpuHandle = t->gpuVersion = 0;
            t->gpuWidth = t->gpuHeight = 0;
            t->gpuContext = serial_;
        }
        if (!t->gpuHandle) glGenTextures(1, &t->gpuHandle);
        glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
        if (t->gpuVersion != t->version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Storage is allocated only when the size differs, as on the first upload, where the
            // kept size is 0; otherwise the pixels are replaced in place.
            if (t->gpuWidth != t->width() || t->gpuHeight != t->height())
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, t->Data());
            else
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), GL_RGBA,
                                GL_UNSIGNED_BYTE, t->Data());
            SetSampling(t->filterMode() == FilterMode::Bilinear);
            t->gpuVersion = t->version();
            t->gpuWidth = t->width();
            t->gpuHeight = t->height();
            t->ReleasePixels();  // the GPU holds it now (a loaded picture can read its file again)
        }
        glActiveTexture(GL_TEXTURE0);
    }

    void SetBlend(BlendMode mode) {
        if (mode == BlendMode::Opaque) {
            glDisable(GL_BLEND);
            return;
        }
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: drawing alpha 0.5 over
        // 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.5 * 0.5 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    // Sets every material value again for each draw, because materials of one shader and keyword
    // set share a program and its uniforms. The program must already be in use.
    void SetParams(const Program& p, const Material& m) {
        int unit = 2;
        if (p.screen >= 0)
            glUniform4f(p.screen, static_cast<float>(w_), static_cast<float>(h_), 1.0f / w_,
                        1.0f / h_);
        for (auto& [prop, loc] : p.params) {
            const Vector4 v = m.Get(prop->id);
            switch (prop->type) {
                case ShaderPropertyType::Float:
                    glUniform1f(loc, v.x);
                    break;
                case ShaderPropertyType::Vector:
                case ShaderPropertyType::Color:
                    glUniform4f(loc, v.x, v.y, v.z, v.w);
                    break;
                case ShaderPropertyType::Texture: {
                    const Texture2D* t = m.TextureAt(prop->id);
                    BindTexture(unit, t ? t : white_.get());
                    glUniform1i(loc, unit++);
                    break;
                }
            }
        }
    }

    // oneTexture: the batch samples only _MainTex, so a multi-texture shader is built without
    // its slot branches (the software rasteriser would run all four samples for every pixel).
    Program* ProgramFor(const Material& m, bool oneTexture = false) {
        const Shader* s = m.shader().get();
        if (!s) return nullptr;
        // Only a multi-texture shader has two builds; for others the flag is dropped, so the same
        // source is not compiled twice.
        const bool single = oneTexture && s->desc().multiTexture;
        // The top bit keeps the one-texture build apart from the full one of the same shader and
        // keywords.
        const std::uint64_t key = (reinterpret_cast<std::uintptr_t>(s) << 8) ^ m.keywordMask() ^
                                  (single ? std::uint64_t{1} << 63 : 0);
        auto it = programs_.find(key);
        if (it == programs_.end())
            it = programs_.emplace(key, Build(*s, m.keywordMask(), single)).first;
        // Failed builds stay in the map, so a broken shader is compiled and logged once, not on
        // each draw. The pointer stays good as the map grows, since unordered_map does not move
        // its elements.
        return it->second.failed ? nullptr : &it->second;
    }

    // Compiles and links one variant on its first use. Failure is logged and returned as a Program
    // marked failed, with id 0.
    Program Build(const Shader& s, std::uint32_t mask, bool oneTexture) {
        Profile::Scope profile("shaders");
        Program p;
        // The version line has to come first in GLSL, so shader sources must not carry their own.
        std::string header = "#version 300 es\nprecision highp float;\n";
        if (oneTexture) header += "#define TOLQ_ONE_TEXTURE 1\n";
        const auto& kws = s.desc().keywords;
        // Bit i of the mask switches on keyword i: a mask of 5 defines keywords 0 and 2.
        for (std::size_t i = 0; i < kws.size(); ++i)
            if (mask & (1u << i)) header += "#define " + kws[i] + " 1\n";
        std::string log;
        GLuint vs = Compile(GL_VERTEX_SHADER, header + s.desc().vertexSource, s.name(), log);
        // Not compiled when the vertex shader failed, so log keeps the vertex shader's message.
        GLuint fs =
            vs ? Compile(GL_FRAGMENT_SHADER, header + s.desc().fragmentSource, s.name(), log) : 0;
        if (!vs || !fs) {
            Log::Error("GLES: " + log);
            if (vs) glDeleteShader(vs);
            p.failed = true;
            return p;
        }
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        glLinkProgram(p.id);
        // The program holds on to attached shaders; these calls only mark them to go when it is
        // deleted.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048];
            glGetProgramInfoLog(p.id, sizeof buf, nullptr, buf);
            Log::Error("GLES: shader '" + s.name() + "' does not link: " + buf);
            glDeleteProgram(p.id);
            p.id = 0;
            p.failed = true;
            return p;
        }
        p.mvp = glGetUniformLocation(p.id, "u_MVP");
        p.mainTex = glGetUniformLocation(p.id, "_MainTex");
        for (int t = 1; t < Batch::kMaxTextures; ++t)
            p.extraTex[t - 1] =
                glGetUniformLocation(p.id, ("_MainTex" + std::to_string(t)).c_str());
        p.grabTex = glGetUniformLocation(p.id, "_GrabTexture");
        p.grabTexel = glGetUniformLocation(p.id, "_GrabTexelSize");
        p.screen = glGetUniformLocation(p.id, "_ScreenParams");
        // _MainTex is left out because DrawBatch and Blit bind it themselves. Properties this
        // variant does not use have no location and are skipped.
        for (auto& prop : s.desc().properties) {
            if (prop.name == "_MainTex") continue;
            GLint loc = glGetUniformLocation(p.id, prop.name.c_str());
            if (loc >= 0) p.params.emplace_back(&prop, loc);
        }
        return p;
    }

    // Each backend gets its own serial, starting at 1, by which BindTexture tells its own handles
    // from those of an earlier context.
    static inline std::uint32_t nextSerial_ = 1;
    std::uint32_t serial_ = nextSerial_++;
    int w_ = 0, h_ = 0;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, quadVao_ = 0, quadVbo_ = 0, grabTex_ = 0;
    Target frame_, effect_[2];
    RenderTexture effectRT_[2];
    GLuint target_ = 0;  // this frame's: the frame picture's framebuffer or the window's (0)
    bool offscreen_ = false, keepPicture_ = false, pictureValid_ = false;
    // Index into effect_ and effectRT_, 0 or 1.
    int source_ = 0;
    std::shared_ptr<Texture2D> white_;
    std::unique_ptr<Material> copy_;
    std::unordered_map<std::uint64_t, Program> programs_;
};

}  // namespace

// Returns nullptr when Init fails, with the reason in error. The destructor then runs on a
// half-built backend, which works because GL ignores deletes of name 0.
std::unique_ptr<RenderBackend> MakeGlesBackend(int w, int h, std::string* error) {
    auto b = std::make_unique<GlesBackend>();
    if (!b->Init(w, h, error)) return nullptr;
    return b;
}

}  // namespace Tolq::Engine
