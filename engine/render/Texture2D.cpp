/*
 * Keeps a picture's pixels on the CPU and decides when they may be dropped and read again. A load
 * takes the result of an earlier Prefetch of the same file, or decodes on the spot, and marks the
 * picture as releasable. ReleasePixels may then empty the buffer, and EnsurePixels refills it from
 * the file before the accessors touch it. SetPixel, Resize and the non-const Data clear the mark,
 * because a reread would lose what was written. SetPixel and Resize also raise the version, so
 * that the next draw uploads again.
 */
#include "engine/render/Texture2D.h"
#include "engine/core/Profile.h"

#include <chrono>
#include <cstring>
#include <future>
#include <map>
#include <optional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"

namespace Tolq::Engine {

Texture2D::Texture2D(int width, int height, std::string name)
    : width_(width),
      height_(height),
      name_(std::move(name)),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}

Texture2D::~Texture2D() {
    if (gpuHandle) Renderer::ReleaseTexture(gpuHandle, gpuContext);
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::string& bytes, const std::string& what) {
    Profile::Scope profile("textures");
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    if (!ImageIO::Decode(bytes, w, h, rgba, &error))
        throw std::runtime_error(what + ": not a readable picture (" + error + ")");
    // Starts at 0x0 so that no zeroed buffer is allocated only to be replaced by the decoded one.
    auto tex = std::make_shared<Texture2D>(0, 0);
    tex->width_ = w;
    tex->height_ = h;
    tex->pixels_ = std::move(rgba);
    return tex;
}

namespace {
struct Decoded {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};
// The file is kept beside the result so that a load which resolved the same path to another file
// does not take it.
struct Prefetched {
    std::filesystem::path file;
    std::future<Decoded> pixels;
};
// Touched by the main thread only; the workers fill their futures.
std::map<std::string, Prefetched, std::less<>>& Prefetches() {
    static std::map<std::string, Prefetched, std::less<>> prefetches;
    return prefetches;
}
}  // namespace

void Texture2D::Prefetch(const std::string& path) {
#ifdef __EMSCRIPTEN__
    return;  // the page has no worker threads
#endif
    if (Prefetches().count(path)) return;
    std::optional<std::filesystem::path> file;
    // Extensions are tried in the order of kExtensions, so a .png wins over a .jpg of the same
    // name.
    for (std::string_view ext : kExtensions)
        if ((file = Resources::Find(path, {ext}))) break;
    if (!file) return;
    // A failure here is left to the load, which reports it as usual.
    auto decode = [file = *file] {
        Decoded d;
        try {
            d.ok = ImageIO::Decode(Resources::ReadFile(file), d.width, d.height, d.rgba, nullptr);
        } catch (const std::exception&) {
            d.ok = false;
        }
        return d;
    };
    Prefetches().emplace(path, Prefetched{*file, std::async(std::launch::async, decode)});
}

void Texture2D::DropPrefetches() {
    // One still decoding stays until it is done: dropping it now would wait for it.
    auto& all = Prefetches();
    for (auto it = all.begin(); it != all.end();)
        if (it->second.pixels.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            it = all.erase(it);
        else
            ++it;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path,
                                                   const std::filesystem::path& file) {
    std::shared_ptr<Texture2D> tex;
    // An entry serves one load: a future can be read once, so it is erased after get(). A failed
    // decode leaves tex empty and falls through to Decode below, which throws with the file's
    // name.
    if (auto it = Prefetches().find(path); it != Prefetches().end() && it->second.file == file) {
        Decoded d;
        {
            Profile::Scope profile("textures");  // the wait, if the worker is still at it
            d = it->second.pixels.get();
        }
        Prefetches().erase(it);
        if (d.ok) {
            tex = std::make_shared<Texture2D>(0, 0);
            tex->width_ = d.width;
            tex->height_ = d.height;
            tex->pixels_ = std::move(d.rgba);
        }
    }
    if (!tex) tex = Decode(Resources::ReadFile(file), file.string());
    tex->name_ = path;
    tex->file_ = file;
    tex->releasable_ = true;
    return tex;
}

bool Texture2D::ReleasePixels() const {
    if (!releasable_ || pixels_.empty()) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
    return true;
}

// Const because reading may trigger it; pixels_ is mutable for this. Whatever happens, the buffer
// ends up with width * height * 4 bytes, so callers can index it by the known size.
void Texture2D::EnsurePixels() const {
    if (PixelsHeld()) return;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    try {
        if (ImageIO::Decode(Resources::ReadFile(file_), w, h, rgba, &error) && w == width_ &&
            h == height_) {
            pixels_ = std::move(rgba);
            return;
        }
        if (error.empty()) error = "its size changed";
    } catch (const std::exception& e) {
        error = e.what();
    }
    // The file changed or went while the game ran: a transparent picture of the same size.
    Log::Error(
        Cat("Texture2D '", name_, "': cannot read ", file_.string(), " again (", error, ")"));
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
}

// Does not raise the version: the caller writes afterwards and then calls MarkChanged.
std::uint8_t* Texture2D::Data() {
    EnsurePixels();
    releasable_ = false;
    return pixels_.data();
}

const std::uint8_t* Texture2D::Data() const {
    EnsurePixels();
    return pixels_.data();
}

std::shared_ptr<Texture2D> Texture2D::LoadResource(const std::string& path) {
    return Resources::Load<Texture2D>(path);
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1, "White");
        t->SetPixel(0, 0, Color32{255, 255, 255, 255});
        return t;
    }();
    return white;
}

// The range test comes first, so a miss returns transparent without reading the file again. In a
// picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32{0, 0, 0, 0};
    EnsurePixels();
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    EnsurePixels();
    releasable_ = false;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    ++version_;
}

void Texture2D::Resize(int width, int height) {
    EnsurePixels();
    releasable_ = false;
    std::vector<std::uint8_t> next(static_cast<std::size_t>(width) * height * 4, 0);
    const int w = std::min(width, width_), h = std::min(height, height_);
    // Copied row by row because the row length changes: going from 2 to 4 pixels wide, row 1 moves
    // from byte 8 to byte 16. Added area stays transparent, and a smaller size crops.
    for (int y = 0; y < h; ++y)
        std::memcpy(&next[static_cast<std::size_t>(y) * width * 4],
                    &pixels_[static_cast<std::size_t>(y) * width_ * 4],
                    static_cast<std::size_t>(w) * 4);
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
    ++version_;
}

}  // namespace Tolq::Engine
