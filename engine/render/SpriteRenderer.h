#pragma once
// Draws a sprite in the world: its pivot at the object's position, 100 picture pixels per unit.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class Sprite;
class Material;

class SpriteRenderer : public Component {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(const std::shared_ptr<Sprite>& s) { sprite_ = s; }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }

    const std::string& sortingLayerName() const { return layerName_; }
    void SetSortingLayerName(const std::string& name);
    int sortingLayerID() const { return layerId_; }
    void SetSortingLayerID(int id);
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int o) { order_ = o; }

    // The shared default sprite material unless one was set.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(const std::shared_ptr<Material>& m);

    // World-space corners (bottom-left, top-left, top-right, bottom-right); false without a sprite.
    bool GetWorldCorners(Vector3 out[4]) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::White();
    bool flipX_ = false, flipY_ = false;
    std::string layerName_ = "Default";
    int layerId_ = 0;
    int order_ = 0;
    std::shared_ptr<Material> material_;
};

}  // namespace Tolq::Engine
