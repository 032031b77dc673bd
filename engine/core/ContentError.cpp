/*
 * Builds an exception holding both the finished text for what() and the separate place and
 * message.
 */
#include "engine/core/ContentError.h"

#include <utility>

namespace Tolq::Engine {

// Both arguments are copied, not moved, because Describe reads them within the same call.
ContentError::ContentError(ContentPlace place, std::string message)
    : ContentError(place, message, Describe(place, message)) {}

ContentError::ContentError(ContentPlace place, std::string message, const std::string& text)
    : std::runtime_error(text), place_(std::move(place)), message_(std::move(message)) {}

std::string ContentError::Describe(const ContentPlace& place, const std::string& message) {
    std::string text = place.file.empty() ? std::string("<content>") : place.file;
    if (!place.objectPath.empty()) text += ": object '" + place.objectPath + "'";
    // Without an object path, file "a" and field "x" give "a: field 'x': " before the message.
    if (!place.field.empty())
        text += (place.objectPath.empty() ? ": field '" : ", field '") + place.field + "'";
    return text + ": " + message;
}

}  // namespace Tolq::Engine
