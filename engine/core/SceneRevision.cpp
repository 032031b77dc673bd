/*
 * Two plain counters that start at 1; a structure bump advances both, so watching Current() alone
 * still catches hierarchy changes.
 */
#include "engine/core/SceneRevision.h"

namespace Tolq::Engine::SceneRevision {

namespace {
std::uint64_t g_revision = 1;
std::uint64_t g_structure = 1;
}  // namespace

std::uint64_t Current() {
    return g_revision;
}

std::uint64_t Structure() {
    return g_structure;
}

void Bump() {
    ++g_revision;
}

void BumpStructure() {
    ++g_revision;
    ++g_structure;
}

}  // namespace Tolq::Engine::SceneRevision
