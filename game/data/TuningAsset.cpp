/*
 * Turns the JSON text of a tuning asset into typed values and finds the asset's file. A Reader
 * parses the text in its constructor; after that each read looks up one member, leaves the
 * caller's variable alone if it is absent, and ends in Fail if its value does not suit. The Load
 * template in the header joins FindAsset, the parsing and the two log functions.
 */
#include "game/data/TuningAsset.h"

#include <limits>
#include <stdexcept>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Game::Tuning {

using Tolq::Engine::ContentError;

Reader::Reader(const std::string& text, std::string file) : file_(std::move(file)) {
    try {
        doc_ = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from json::exception, so its handler has to come first or the byte
        // position would be lost.
        throw ContentError({file_},
                           "broken JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {  // a number too large for a double, ...
        throw ContentError({file_}, std::string("broken JSON: ") + e.what());
    }
    if (!doc_.is_object())
        throw ContentError(
            {file_}, "a tuning asset is one JSON object, got " + std::string(doc_.type_name()));
}

void Reader::Fail(const char* name, const std::string& what) const {
    throw ContentError({file_, "", name}, what);
}

// nullptr stands for an absent member only. A JSON null is a present value: the number and enum
// reads reject it, and the string read clears the text. The pointer leads into doc_ and is valid
// while the Reader lives.
const nlohmann::json* Reader::Member(const char* name) const {
    auto it = doc_.find(name);
    return it == doc_.end() ? nullptr : &*it;
}

void Reader::Read(const char* name, float& v) const {
    const auto* j = Member(name);
    if (!j) return;
    if (!j->is_number()) Fail(name, std::string("expected a number, got ") + j->type_name());
    const double d = j->get<double>();
    // Compared as a double, before the cast, because converting an out-of-range value to float is
    // undefined. 1e39 is above the float maximum of about 3.4e38 and fails; the negated form would
    // reject a NaN as well.
    if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()))
        Fail(name, "the number " + j->dump() + " does not fit a float");
    v = static_cast<float>(d);
}

void Reader::Read(const char* name, std::int32_t& v) const {
    const auto* j = Member(name);
    if (!j) return;
    // The JSON type decides, not the value: 3.0 is held as floating point and is refused, 3 is
    // accepted.
    if (!j->is_number_integer())
        Fail(name, std::string("expected a whole number, got ") +
                       (j->is_number() ? j->dump() : j->type_name()));
    // Unsigned values are compared as unsigned. Read as a signed 64-bit number,
    // 18446744073709551615 would become -1 and pass the range check.
    const bool fits =
        j->is_number_unsigned()
            ? j->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max())
            : j->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                  j->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) Fail(name, "the number " + j->dump() + " does not fit a 32-bit integer");
    v = static_cast<std::int32_t>(j->get<std::int64_t>());
}

void Reader::Read(const char* name, std::string& v) const {
    const auto* j = Member(name);
    if (!j) return;
    // Unlike an absent member, null overrides the default: a null m_AudioRootPath gives an empty
    // string, not "Audio/".
    if (j->is_null()) {
        v.clear();
        return;
    }
    if (!j->is_string()) Fail(name, std::string("expected a string, got ") + j->type_name());
    v = j->get<std::string>();
}

void Reader::ReadEnum(const char* name, std::int32_t& v,
                      std::initializer_list<const char*> names) const {
    const auto* j = Member(name);
    if (!j) return;
    std::string choices;
    std::int32_t i = 0;
    // Looks for a name and at the same time collects the choices for the error text. With the
    // names NextLevel and FixedNum, "FixedNum" gives 1.
    for (const char* n : names) {
        if (j->is_string() && j->get<std::string>() == n) {
            v = i;
            return;
        }
        choices += (i ? ", " : "") + std::to_string(i) + " (" + n + ")";
        ++i;
    }
    // A number is accepted only if it is the index of a name: with two names 0 and 1 pass, and 2
    // fails.
    if (j->is_number_integer() && j->get<std::int64_t>() >= 0 &&
        j->get<std::int64_t>() < static_cast<std::int64_t>(names.size())) {
        v = static_cast<std::int32_t>(j->get<std::int64_t>());
        return;
    }
    Fail(name, "expected one of " + choices + ", got " + j->dump());
}

void LogMissing(const char* resource) {
    Tolq::Log::Error(Tolq::Cat(resource, ": the resource \"", resource,
                               "\" is missing; using the default values"));
}

void LogBroken(const std::exception& error) {
    Tolq::Log::Error(Tolq::Cat(error.what(), "; using the default values"));
}

std::string FindAsset(const char* resource, std::string* text) {
    auto file = Tolq::Engine::Resources::Find(resource, {".asset.json", ".json"});
    // The empty path is how Load recognizes a missing asset; *text is not written in that case.
    if (!file) return {};
    *text = Tolq::Engine::Resources::ReadFile(*file);
    return file->string();
}

}  // namespace Game::Tuning
