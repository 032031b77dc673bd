#pragma once
// Writing pictures: PNG for screenshots, JPEG (quality 100 unless told) for shared pictures.
// Files are written atomically (a crash leaves the old file or the new one).
#include <string>

namespace Tolq::Engine {

class Texture2D;

namespace ImageIO {
// Encoded bytes; empty with *error set on failure.
std::string EncodePNG(const Texture2D& tex, std::string* error = nullptr);
std::string EncodeJPG(const Texture2D& tex, int quality = 100, std::string* error = nullptr);
bool SavePNG(const Texture2D& tex, const std::string& path, std::string* error = nullptr);
bool SaveJPG(const Texture2D& tex, const std::string& path, int quality = 100,
             std::string* error = nullptr);
}  // namespace ImageIO

}  // namespace Tolq::Engine
