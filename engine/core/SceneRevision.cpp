#include "engine/core/SceneRevision.h"

namespace Tolq::Engine::SceneRevision {

namespace {
std::uint64_t g_revision = 1;
}

std::uint64_t Current() {
    return g_revision;
}

void Bump() {
    ++g_revision;
}

}  // namespace Tolq::Engine::SceneRevision
