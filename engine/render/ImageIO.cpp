#include "engine/render/ImageIO.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture2D.h"

namespace Tolq::Engine::ImageIO {

namespace {
// An SDL stream that appends to a string.
SDL_RWops* StringWriter(std::string* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64, int whence) -> Sint64 {
        // Encoders only ask where they are; writes always append.
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END
                   ? static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size())
                   : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)
            ->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

template <class Encode>
std::string EncodeWith(const Texture2D& tex, std::string* error, const char* what, Encode encode) {
    std::string out;
    if (tex.width() <= 0 || tex.height() <= 0) {
        if (error) *error = std::string(what) + ": the picture is empty";
        return out;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(tex.Data()),
                                                        tex.width(), tex.height(), 32,
                                                        tex.width() * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_RWops* rw = s ? StringWriter(&out) : nullptr;
    const bool ok = rw && encode(s, rw) == 0;
    if (s) SDL_FreeSurface(s);
    if (!ok) {
        if (error) *error = std::string(what) + ": " + IMG_GetError();
        out.clear();
    }
    return out;
}

bool Save(const std::string& bytes, const std::string& path, std::string* error,
          const std::string& encodeError) {
    if (bytes.empty()) {
        Log::Error(Cat("cannot write ", path, ": ", encodeError));
        if (error) *error = encodeError;
        return false;
    }
    std::string err;
    if (!Platform::WriteFileAtomic(path, bytes, &err, /*shared=*/true)) {
        Log::Error(Cat("cannot write ", path, ": ", err));
        if (error) *error = err;
        return false;
    }
    return true;
}
}  // namespace

std::string EncodePNG(const Texture2D& tex, std::string* error) {
    return EncodeWith(tex, error, "PNG",
                      [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

std::string EncodeJPG(const Texture2D& tex, int quality, std::string* error) {
    quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    return EncodeWith(tex, error, "JPEG", [quality](SDL_Surface* s, SDL_RWops* rw) {
        return IMG_SaveJPG_RW(s, rw, 1, quality);
    });
}

bool SavePNG(const Texture2D& tex, const std::string& path, std::string* error) {
    std::string err;
    std::string bytes = EncodePNG(tex, &err);
    return Save(bytes, path, error, err);
}

bool SaveJPG(const Texture2D& tex, const std::string& path, int quality, std::string* error) {
    std::string err;
    std::string bytes = EncodeJPG(tex, quality, &err);
    return Save(bytes, path, error, err);
}

}  // namespace Tolq::Engine::ImageIO
