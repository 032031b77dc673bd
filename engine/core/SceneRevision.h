#pragma once
// Counters bumped by every change that can move, show or hide something in the scene. Caches of
// world-space state (the pointer raycasters' graphic lists, the 2D shape list) compare them to
// skip their work while nothing changed. Main thread only.
#include <cstdint>

namespace Tolq::Engine::SceneRevision {

// Any change: a transform or UI rectangle, or any change Structure() counts.
std::uint64_t Current();
// Changes of what is there rather than where: an object's parent, sibling order or activation, a
// component added, enabled, disabled or marked for destruction. While it stands, every object
// and component seen before is still alive and in the same place in the hierarchy.
std::uint64_t Structure();

void Bump();           // a transform or rectangle changed
void BumpStructure();  // the hierarchy or its components changed (bumps Current() too)

}  // namespace Tolq::Engine::SceneRevision
