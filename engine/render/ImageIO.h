#pragma once
// Reading and writing pictures with stb_image and stb_image_write, the same decoders on the
// desktop and in the browser: PNG and JPEG in; PNG for screenshots, JPEG (quality 100 unless
// told) for shared pictures out. Files are written atomically (a crash leaves the old file or the
// new one).
#include <cstdint>
#include <string>
#include <vector>

namespace Tolq::Engine {

class Texture2D;

namespace ImageIO {
// PNG or JPEG bytes into top-down RGBA rows; false with *error set when they are not a picture.
bool Decode(const std::string& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba,
            std::string* error = nullptr);
// Encoded bytes; empty with *error set on failure.
std::string EncodePNG(const Texture2D& tex, std::string* error = nullptr);
std::string EncodeJPG(const Texture2D& tex, int quality = 100, std::string* error = nullptr);
bool SavePNG(const Texture2D& tex, const std::string& path, std::string* error = nullptr);
bool SaveJPG(const Texture2D& tex, const std::string& path, int quality = 100,
             std::string* error = nullptr);
}  // namespace ImageIO

}  // namespace Tolq::Engine
