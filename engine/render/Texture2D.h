#pragma once
// Pictures: RGBA8 pixels, uploaded to the GPU lazily by the backend that draws them. Rows are
// stored top row first. Pictures made in code keep their pixels on the CPU (glyph atlases write
// them); pictures loaded from a file let the GPU backend drop the CPU copy once uploaded, so
// the picture is not held twice, and read the file again should the pixels be asked for (a
// read, another backend, a new filter).
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace Tolq::Engine {

enum class FilterMode { Point, Bilinear };

class Texture2D {
public:
    static constexpr std::array<std::string_view, 2> kExtensions{".png", ".jpg"};
    // Throws std::runtime_error naming the file when it cannot be decoded.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path,
                                                   const std::filesystem::path& file);
    static std::shared_ptr<Texture2D> LoadResource(const std::string& path);
    // Decodes PNG or JPEG bytes; throws naming `what` on failure.
    static std::shared_ptr<Texture2D> Decode(const std::string& bytes, const std::string& what);
    // Reads and decodes a picture file on a worker thread; the first load of that path takes
    // the pixels, waiting for them if need be. For the pictures the first screens need, decoded
    // while the window opens. DropPrefetches forgets those no load has taken (once decoded).
    static void Prefetch(const std::string& path);
    static void DropPrefetches();
    // A 1x1 opaque white picture, for untextured quads.
    static const std::shared_ptr<Texture2D>& White();

    Texture2D(int width, int height, std::string name = {});
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    const std::string& ResourcePath() const { return name_; }
    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode f) {
        filter_ = f;
        ++version_;
    }

    // x, y from the top-left corner.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // The pixels, read from the file again if the copy was dropped. Writing through Data()
    // makes the picture keep its pixels from then on.
    std::uint8_t* Data();
    const std::uint8_t* Data() const;

    // After an upload: drops the CPU copy of a picture that can read its file again. True when
    // it did.
    bool ReleasePixels() const;
    bool PixelsHeld() const { return !pixels_.empty() || width_ * height_ == 0; }
    // Call after writing pixels through Data(): the next draw uploads them.
    void MarkChanged() { ++version_; }
    // Grows the picture, keeping its pixels at the top-left (glyph atlases grow this way).
    void Resize(int width, int height);

    // Backend bookkeeping: the GPU object and the version it holds.
    std::uint32_t version() const { return version_; }
    mutable std::uint32_t gpuHandle = 0;
    mutable std::uint32_t gpuVersion = 0;
    mutable int gpuWidth = 0, gpuHeight = 0;
    mutable std::uint32_t gpuContext = 0;  // which backend made gpuHandle

private:
    int width_, height_;
    std::string name_;
    FilterMode filter_ = FilterMode::Bilinear;
    void EnsurePixels() const;
    mutable std::vector<std::uint8_t> pixels_;
    std::filesystem::path file_;  // where a loaded picture came from (ReleasePixels)
    bool releasable_ = false;
    std::uint32_t version_ = 1;
};

// An offscreen picture the renderer draws into (camera targets and image-effect passes).
class RenderTexture {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    // Backend objects.
    std::uint32_t framebuffer = 0, texture = 0;
    int width_ = 0, height_ = 0;
    int index = 0;  // which of the backend's targets this is (draw-list records)
};

}  // namespace Tolq::Engine
