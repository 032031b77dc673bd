#pragma once
// Camera image effects: a component on a camera's object that implements ImageEffect gets the
// camera's finished picture and writes the one shown, usually through Graphics::Blit.
#include "engine/render/Texture2D.h"

namespace Tolq::Engine {

class Material;

class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    virtual void OnRenderImage(const RenderTexture& source, const RenderTexture& destination) = 0;
};

namespace Graphics {
// Draws source over the whole of destination through material (a plain copy when null); the
// material's _MainTex is the source.
void Blit(const RenderTexture& source, const RenderTexture& destination,
          const Material* material = nullptr, int pass = 0);
}  // namespace Graphics

}  // namespace Tolq::Engine
