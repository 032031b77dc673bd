/*
 * Turns encoded picture bytes into RGBA rows, and textures back into PNG or JPEG bytes, all in
 * memory; a separate step puts finished bytes on disk. Both encoders run through one wrapper that
 * rejects empty pictures and drops partial output, so an empty string is the sign of failure. The
 * save functions rely on that to tell an encoding error from a write error, and log either one.
 */
#include "engine/render/ImageIO.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture2D.h"

namespace Tolq::Engine::ImageIO {

namespace {
// stb hands over its output in pieces; context is the string given to the encoder, so the pieces
// join up in order.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

template <class Encode>
std::string EncodeWith(const Texture2D& tex, std::string* error, const char* what, Encode encode) {
    std::string out;
    if (tex.width() <= 0 || tex.height() <= 0) {
        if (error) *error = std::string(what) + ": the picture is empty";
        return out;
    }
    if (!encode(&out)) {
        if (error) *error = std::string(what) + ": the encoder failed";
        // Pieces may have arrived before the failure, and Save takes any non-empty string as a
        // finished picture.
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

bool Decode(const std::string& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba,
            std::string* error) {
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        if (error) *error = bytes.empty() ? "the file is empty" : "the file is too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // STBI_rgb_alpha forces four channels whatever the file holds, so a 2 by 3 picture always
    // gives 24 bytes.
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &w, &h, &channels, STBI_rgb_alpha);
    if (!pixels) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown format";
        return false;
    }
    // The outputs are written only after decoding worked; a failed call leaves them as they were.
    width = w;
    height = h;
    rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

std::string EncodePNG(const Texture2D& tex, std::string* error) {
    return EncodeWith(tex, error, "PNG", [&tex](std::string* out) {
        return stbi_write_png_to_func(Append, out, tex.width(), tex.height(), 4, tex.Data(),
                                      tex.width() * 4) != 0;
    });
}

std::string EncodeJPG(const Texture2D& tex, int quality, std::string* error) {
    // Out-of-range qualities are clamped: 0 becomes 1 and 150 becomes 100.
    quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    return EncodeWith(tex, error, "JPEG", [&tex, quality](std::string* out) {
        return stbi_write_jpg_to_func(Append, out, tex.width(), tex.height(), 4, tex.Data(),
                                      quality) != 0;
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
