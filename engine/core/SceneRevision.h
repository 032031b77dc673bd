#pragma once
// A counter bumped by every change that can move, show or hide something in the scene: any
// transform or UI rectangle, an object's parent, sibling order or activation, a component added,
// enabled, disabled or marked for destruction. Caches of world-space state (the pointer
// raycasters' graphic lists, the 2D shape list) compare it to skip their work while nothing
// changed. Main thread only.
#include <cstdint>

namespace Tolq::Engine::SceneRevision {

std::uint64_t Current();
void Bump();

}  // namespace Tolq::Engine::SceneRevision
