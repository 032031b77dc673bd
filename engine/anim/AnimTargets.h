#pragma once
// Internal: where an animation finds the colour and the sprite of an object. Sprite renderers
// answer first, then UI graphics (colour) and UI images (sprite).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class GameObject;
class Sprite;

namespace AnimTargets {

struct ColorTarget {
    ObjectRef<Component> component;
    Color (*get)(Component*) = nullptr;
    void (*set)(Component*, const Color&) = nullptr;
    explicit operator bool() const { return component && set; }
};

struct SpriteTarget {
    ObjectRef<Component> component;
    void (*set)(Component*, const std::shared_ptr<Sprite>&) = nullptr;
    explicit operator bool() const { return component && set; }
};

bool FindColor(GameObject* go, ColorTarget& out);
bool FindSprite(GameObject* go, SpriteTarget& out);

}  // namespace AnimTargets
}  // namespace Tolq::Engine
