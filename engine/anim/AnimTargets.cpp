/*
 * Binds an object to the component that carries its colour or sprite, as a reference plus
 * captureless lambdas that fit plain function pointers. Each lambda casts without a check to the
 * type found in its branch, so callers must hand it the component stored beside it and no other.
 */
#include "engine/anim/AnimTargets.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Tolq::Engine::AnimTargets {

bool FindColor(GameObject* go, ColorTarget& out) {
    // Clearing first means a failed search leaves a target that tests false, even when the caller
    // reuses one filled earlier.
    out = {};
    if (!go) return false;
    if (auto* sr = go->GetComponent<SpriteRenderer>()) {
        out.component = sr;
        out.get = [](Component* c) { return static_cast<SpriteRenderer*>(c)->color(); };
        out.set = [](Component* c, const Color& v) {
            static_cast<SpriteRenderer*>(c)->SetColor(v);
        };
        return true;
    }
    if (auto* g = go->GetComponent<Graphic>()) {
        out.component = g;
        out.get = [](Component* c) { return static_cast<Graphic*>(c)->color(); };
        out.set = [](Component* c, const Color& v) { static_cast<Graphic*>(c)->SetColor(v); };
        return true;
    }
    return false;
}

bool FindSprite(GameObject* go, SpriteTarget& out) {
    out = {};
    if (!go) return false;
    if (auto* sr = go->GetComponent<SpriteRenderer>()) {
        out.component = sr;
        out.set = [](Component* c, const std::shared_ptr<Sprite>& s) {
            static_cast<SpriteRenderer*>(c)->SetSprite(s);
        };
        return true;
    }
    if (auto* img = go->GetComponent<Image>()) {
        out.component = img;
        out.set = [](Component* c, const std::shared_ptr<Sprite>& s) {
            static_cast<Image*>(c)->SetSprite(s);
        };
        return true;
    }
    return false;
}

}  // namespace Tolq::Engine::AnimTargets
