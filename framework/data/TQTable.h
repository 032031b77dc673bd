#pragma once
// Configuration tables: text resources holding one JSON array of records. This header has the
// record interfaces, the text a table is loaded from, and the error a broken table raises.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/ContentError.h"

namespace Tolq {

// Marker of every record class.
class ITabItem {
public:
    virtual ~ITabItem() = default;
};

template <class K>
class ITabItemWith1Key : public ITabItem {
public:
    virtual K GetKey1() const = 0;
};

template <class K1, class K2>
class ITabItemWith2Key : public ITabItemWith1Key<K1> {
public:
    virtual K2 GetKey2() const = 0;
};

// A text resource as a table receives it: the resource path (for messages) and its text, empty
// when the resource is missing.
struct TQTextAsset {
    std::string path;
    std::string text;

    // Loads the text resource at path; a missing or refused resource gives empty text.
    static TQTextAsset Load(std::string_view path);
};

class IConfigManager {
public:
    virtual ~IConfigManager() = default;
    // Loads the table once; false when the text is empty or the table is already loaded.
    virtual bool Init(const TQTextAsset& text) = 0;
};

// Broken JSON, or a value of the wrong type for its field. The message names the resource and
// the line and column in its text.
class TQTableError : public Engine::ContentError {
public:
    using Engine::ContentError::ContentError;
};

}  // namespace Tolq
