#pragma once
// Reading the game's tuning assets: one JSON object whose members are the asset's field names.
// A missing member keeps its default; unknown members are ignored; a wrong type throws
// ContentError naming the file and the field.
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"

namespace Game::Tuning {

class Reader {
public:
    Reader(const std::string& text, std::string file);

    void Read(const char* name, float& v) const;
    void Read(const char* name, std::int32_t& v) const;
    void Read(const char* name, std::string& v) const;
    // An enumeration by number or by one of its names (names[i] is value i).
    void ReadEnum(const char* name, std::int32_t& v,
                  std::initializer_list<const char*> names) const;

private:
    [[noreturn]] void Fail(const char* name, const std::string& what) const;
    const nlohmann::json* Member(const char* name) const;

    nlohmann::json doc_;
    std::string file_;
};

// The file of the asset resource (".asset.json" or ".json"), or empty when there is none.
std::string FindAsset(const char* resource, std::string* text);

// Logs that an asset is missing and that its default values stand in.
void LogMissing(const char* resource);

// Logs why a broken asset is not used (the file and field) and that its default values stand in.
void LogBroken(const std::exception& error);

// The asset T::kResource read by T::FromJsonText. Without the asset every reader would fail, so
// the values of a new asset stand in and the log says what is missing; a broken one is logged
// with its file and field and the defaults stand in too: broken content never ends the game
// (`./tolq check` reads it with FromJsonText, which throws).
template <class T>
std::shared_ptr<T> Load() {
    std::string text;
    const std::string file = FindAsset(T::kResource, &text);
    if (file.empty()) {
        LogMissing(T::kResource);
        return std::make_shared<T>();
    }
    try {
        return T::FromJsonText(text, file);
    } catch (const Tolq::Engine::ContentError& e) {
        LogBroken(e);
        return std::make_shared<T>();
    }
}

}  // namespace Game::Tuning
