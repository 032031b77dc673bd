/*
 * Holds one process-wide copy of the screen fit, which Publish overwrites, Clear empties and
 * Current exposes.
 */
#include "framework/ui/canvas/TQScreenFit.h"

#include <optional>

namespace Tolq {

namespace {
std::optional<TQScreenFit>& current() {
    static std::optional<TQScreenFit> fit;
    return fit;
}
}  // namespace

const TQScreenFit* TQScreenFit::Current() {
    // Points into the stored value, so don't keep it across Clear.
    return current() ? &*current() : nullptr;
}

void TQScreenFit::Publish(const TQScreenFit& fit) {
    current() = fit;
}

void TQScreenFit::Clear() {
    current().reset();
}

}  // namespace Tolq
