#pragma once
// Materials of their own for UI images that switch the grey keyword.
#include <memory>

namespace Tolq {

namespace Engine {
class Image;
class Material;
}  // namespace Engine

namespace TQUIMaterials {
// A new instance of the UI shader "TolqUI/Default".
std::shared_ptr<Engine::Material> NewDefault();
// Switches the grey keyword on the image's own material; an image still on the shared UI
// material gets an instance of its own first, so no other image turns grey with it.
void SetGray(Engine::Image& image, bool gray);
}  // namespace TQUIMaterials

}  // namespace Tolq
