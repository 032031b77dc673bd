#pragma once
// Reads a table's text into records: members are matched to fields by exact name, unknown
// members are ignored, a field without a member keeps its default. Broken JSON and values of the
// wrong type raise TQTableError naming the resource, the line and column, the record and field.
// Include it only where records are read (the record classes' own sources).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/data/TQTable.h"

namespace Tolq {

template <class C, class M>
struct TabField {
    const char* name;
    M C::*member;
};
template <class C, class M>
constexpr TabField<C, M> Field(const char* name, M C::*member) {
    return {name, member};
}

namespace TableDetail {

using Json = nlohmann::json;

// Where a value sits, for messages.
struct Context {
    const TQTextAsset* asset = nullptr;
    std::size_t record = 0;
    std::string field;  // "Levels[2]" inside arrays; empty for the record itself
    [[noreturn]] void Fail(const std::string& what) const;
};

// The whole text as a JSON array.
Json Parse(const TQTextAsset& asset);

void ReadValue(const Json& j, std::int32_t& v, Context& ctx);
void ReadValue(const Json& j, bool& v, Context& ctx);
void ReadValue(const Json& j, float& v, Context& ctx);
void ReadValue(const Json& j, std::string& v, Context& ctx);
void ReadValue(const Json& j, std::map<std::string, std::string>& v, Context& ctx);

template <class T>
void ReadValue(const Json& j, std::vector<T>& v, Context& ctx) {
    if (!j.is_array()) ctx.Fail(std::string("expected an array, got ") + j.type_name());
    v.clear();
    v.reserve(j.size());
    const std::string field = ctx.field;
    for (std::size_t i = 0; i < j.size(); ++i) {
        ctx.field = field + "[" + std::to_string(i) + "]";
        v.emplace_back();
        T& e = v.back();
        ReadValue(j[i], e, ctx);
    }
    ctx.field = field;
}

void RequireObject(const Json& j, Context& ctx);

}  // namespace TableDetail

// Records of type T (default-constructed, then filled field by field) in text order.
template <class T, class... F>
std::vector<std::shared_ptr<T>> ReadTable(const TQTextAsset& asset,
                                          const std::tuple<F...>& fields) {
    using namespace TableDetail;
    const Json doc = Parse(asset);
    std::vector<std::shared_ptr<T>> records;
    records.reserve(doc.size());
    Context ctx;
    ctx.asset = &asset;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const Json& element = doc[i];
        ctx.record = i;
        ctx.field.clear();
        RequireObject(element, ctx);
        auto record = std::make_shared<T>();
        std::apply(
            [&](const auto&... f) {
                auto one = [&](const auto& field) {
                    auto it = element.find(field.name);
                    if (it == element.end()) return;
                    ctx.field = field.name;
                    ReadValue(*it, (*record).*(field.member), ctx);
                };
                (one(f), ...);
            },
            fields);
        records.push_back(std::move(record));
    }
    return records;
}

// Line and column (1-based, columns in characters) of a byte offset.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};
TextPosition PositionOf(const std::string& text, std::size_t offset);

// Byte offset of record `index` of a well-formed table text, or of the value of its member
// `member` when given (the last one when the name repeats). npos when it cannot be found.
std::size_t LocateRecord(const std::string& text, std::size_t index, const char* member = nullptr);

// "4 (record 3)": the line where record `index` starts and its ordinal, for the loading log.
std::string RecordLineText(const std::string& text, std::size_t index);

}  // namespace Tolq
