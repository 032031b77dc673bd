#pragma once
// A UI picture: simple (stretched, optionally keeping its aspect), sliced (9-slice by the
// sprite's border) or filled (horizontal, vertical or radial, by fillAmount). An override sprite
// shows in place of the sprite while it is set. Without a sprite it is a plain coloured rectangle.
#include <memory>

#include "engine/ui/Graphic.h"

namespace Tolq::Engine {

class Sprite;

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left.
    using FillOrigin = int;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(const std::shared_ptr<Sprite>& s);
    const std::shared_ptr<Sprite>& overrideSprite() const { return override_; }
    void SetOverrideSprite(const std::shared_ptr<Sprite>& s);
    // The override when set, else the sprite.
    const std::shared_ptr<Sprite>& activeSprite() const { return override_ ? override_ : sprite_; }

    Type type() const { return type_; }
    void SetType(Type t);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool f);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool c);

    // Sizes the rectangle to the sprite's pixels (scaled by the canvas's reference pixels per
    // unit).
    void SetNativeSize();
    float pixelsPerUnit() const;
    float preferredWidth() const override;
    float preferredHeight() const override;

    const Texture2D* mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void Simple(VertexHelper& vh, const Rect& r);
    void Sliced(VertexHelper& vh, const Rect& r);
    void Filled(VertexHelper& vh, const Rect& r);

    std::shared_ptr<Sprite> sprite_, override_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
};

}  // namespace Tolq::Engine
