/*
 * Turns table text into checked values and, on failure, names the place in the text. ReadTable has
 * Parse read the whole text, checks every element with RequireObject and hands matched members to
 * the ReadValue overloads, which throw through Context::Fail on a wrong type or range. The parsed
 * JSON carries no text positions, so Fail scans the raw text a second time with LocateRecord and
 * PositionOf. That scan checks little itself and counts on text that Parse has already accepted.
 */
#include "framework/data/TQTableReader.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Tolq {

TQTextAsset TQTextAsset::Load(std::string_view path) {
    TQTextAsset asset;
    asset.path = std::string(path);
    // When nothing loads, the path is still set and the text stays empty, so later messages can
    // name the resource.
    if (auto text = Engine::Resources::LoadText(path)) asset.text = std::move(*text);
    return asset;
}

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t SkipSpace(const std::string& t, std::size_t p) {
    while (p < t.size() && IsSpace(t[p])) ++p;
    return p;
}

// Past the closing quote of the string that opens at p.
std::size_t SkipString(const std::string& t, std::size_t p) {
    // A backslash also skips the character after it, so an escaped quote does not end the string.
    // Without a closing quote the result is the text size, which callers treat as the end.
    for (++p; p < t.size(); ++p) {
        if (t[p] == '\\') {
            ++p;
        } else if (t[p] == '"') {
            return p + 1;
        }
    }
    return t.size();
}

// Past the value that starts at p. Iterative: nesting depth costs nothing.
std::size_t SkipValue(const std::string& t, std::size_t p) {
    if (p >= t.size()) return p;
    if (t[p] == '"') return SkipString(t, p);
    if (t[p] != '{' && t[p] != '[') {
        while (p < t.size() && !IsSpace(t[p]) && t[p] != ',' && t[p] != ']' && t[p] != '}') ++p;
        return p;
    }
    // Braces and brackets share one counter, which is enough for well-formed text. Strings are
    // skipped whole so that a bracket inside one is not counted. For [1,{"a":"]"}] the depth goes
    // 1, 2, 1, 0 and the scan stops after the last bracket.
    std::size_t depth = 0;
    while (p < t.size()) {
        const char c = t[p];
        if (c == '"') {
            p = SkipString(t, p);
            continue;
        }
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') {
            if (--depth == 0) return p + 1;
        }
        ++p;
    }
    return p;
}

// Offsets must refer to the unmodified text, so the byte order mark is stepped over rather than
// removed.
std::size_t SkipBom(const std::string& t) {
    return t.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
}

}  // namespace

TextPosition PositionOf(const std::string& text, std::size_t offset) {
    TextPosition pos;
    const std::size_t end = offset < text.size() ? offset : text.size();
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++pos.line;
            pos.column = 1;
        } else if ((c & 0xC0) != 0x80) {  // continuation bytes belong to the previous character
            ++pos.column;
        }
    }
    return pos;
}

// Walks the raw text value by value. In [{"Id":1},{"Id":2}], index 1 with member "Id" skips the
// first record and its comma, then returns 16, the offset of the 2.
std::size_t LocateRecord(const std::string& t, std::size_t index, const char* member) {
    std::size_t p = SkipSpace(t, SkipBom(t));
    if (p >= t.size() || t[p] != '[') return std::string::npos;
    p = SkipSpace(t, p + 1);
    for (std::size_t i = 0; i < index; ++i) {
        p = SkipSpace(t, SkipValue(t, p));
        if (p >= t.size() || t[p] != ',') return std::string::npos;
        p = SkipSpace(t, p + 1);
    }
    if (p >= t.size()) return std::string::npos;
    if (!member) return p;
    // A record that is not an object has no members, so its own start is the best position to
    // give.
    if (t[p] != '{') return p;
    std::size_t found = std::string::npos;
    p = SkipSpace(t, p + 1);
    while (p < t.size() && t[p] == '"') {
        const std::size_t keyEnd = SkipString(t, p);
        std::string key;
        try {
            // The key is parsed as JSON, quotes included, so that one written with escapes still
            // compares equal to the field name.
            key = TableDetail::Json::parse(t.begin() + static_cast<std::ptrdiff_t>(p),
                                           t.begin() + static_cast<std::ptrdiff_t>(keyEnd))
                      .get<std::string>();
        } catch (const std::exception&) {
            return found;
        }
        p = SkipSpace(t, keyEnd);
        if (p >= t.size() || t[p] != ':') return found;
        p = SkipSpace(t, p + 1);
        // The loop goes on after a match because the parsed object keeps the last value of a
        // repeated name, and the position must belong to that value.
        if (key == member) found = p;
        p = SkipSpace(t, SkipValue(t, p));
        if (p >= t.size() || t[p] != ',') break;
        p = SkipSpace(t, p + 1);
    }
    return found;
}

std::string RecordLineText(const std::string& text, std::size_t index) {
    const std::size_t at = LocateRecord(text, index);
    const std::string ordinal = "(record " + std::to_string(index + 1) + ")";
    // If the record cannot be found, the ordinal alone still identifies it.
    if (at == std::string::npos) return ordinal;
    return std::to_string(PositionOf(text, at).line) + " " + ordinal;
}

namespace TableDetail {

// The reader's message without its "[json.exception...] ... at line L, column C: " prefix.
std::string Reason(const Json::exception& e) {
    std::string reason = e.what();
    const std::size_t colon = reason.find(": ");
    if (reason.rfind("[json.exception.parse_error", 0) == 0 && colon != std::string::npos)
        return reason.substr(colon + 2);
    const std::size_t bracket = reason.find("] ");
    return bracket == std::string::npos ? reason : reason.substr(bracket + 2);
}

// Always throws, which lets the ReadValue overloads go on without a return after a failed check.
// For "Levels[2]" the position is the start of the whole Levels value, while the message still
// names the element.
void Context::Fail(const std::string& what) const {
    const std::string& text = asset->text;
    // The member named by the field ("Levels" for "Levels[2]"), else the record itself.
    const std::string member = field.substr(0, field.find('['));
    std::size_t at = LocateRecord(text, record, member.empty() ? nullptr : member.c_str());
    // A member that cannot be found falls back to the start of its record. If that fails too, the
    // message has no line and column.
    if (at == std::string::npos) at = LocateRecord(text, record);
    std::string where;
    if (at != std::string::npos) {
        const TextPosition pos = PositionOf(text, at);
        where = "line " + std::to_string(pos.line) + ", column " + std::to_string(pos.column) + " ";
    }
    const std::string recordName = "record " + std::to_string(record + 1);
    where += "(" + recordName;
    if (!field.empty()) where += ", field '" + field + "'";
    where += ")";
    throw TQTableError({asset->path, recordName, field}, what,
                       asset->path + ": " + where + ": " + what);
}

Json Parse(const TQTextAsset& asset) {
    Json doc;
    try {
        // Empty text is not valid JSON, so it ends in the parse_error branch. That branch must
        // come before the one for Json::exception, its base class.
        doc = Json::parse(asset.text);
    } catch (const Json::parse_error& e) {
        // e.byte is the 1-based offset of the character that broke the text.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        const TextPosition pos = PositionOf(asset.text, at);
        throw TQTableError({asset.path}, "broken JSON at line " + std::to_string(pos.line) +
                                             ", column " + std::to_string(pos.column) + ": " +
                                             Reason(e));
    } catch (const Json::exception& e) {
        // A number too large for a double, and the like: the reader gives no position.
        throw TQTableError({asset.path}, "broken JSON: " + Reason(e));
    }
    if (!doc.is_array())
        throw TQTableError({asset.path}, "a table is one JSON array of records, got " +
                                             std::string(doc.type_name()));
    return doc;
}

void RequireObject(const Json& j, Context& ctx) {
    if (!j.is_object()) ctx.Fail(std::string("a record is a JSON object, got ") + j.type_name());
}

// Accepts numbers written as integers within the 32-bit range. 3000000000 is above 2147483647 and
// fails, and 1.0 fails too because it is stored as a floating-point number.
void ReadValue(const Json& j, std::int32_t& v, Context& ctx) {
    if (j.is_number_integer()) {
        // Unsigned numbers above the signed range read as negative through get<int64_t>.
        const bool fits =
            j.is_number_unsigned()
                ? j.get<std::uint64_t>() <=
                      static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                : (j.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                   j.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
        if (!fits) ctx.Fail("the number " + j.dump() + " does not fit a 32-bit integer");
        v = static_cast<std::int32_t>(j.get<std::int64_t>());
        return;
    }
    if (j.is_number()) ctx.Fail("expected a whole number, got " + j.dump());
    ctx.Fail(std::string("expected a whole number, got ") + j.type_name());
}

void ReadValue(const Json& j, bool& v, Context& ctx) {
    if (!j.is_boolean()) ctx.Fail(std::string("expected true or false, got ") + j.type_name());
    v = j.get<bool>();
}

void ReadValue(const Json& j, float& v, Context& ctx) {
    if (!j.is_number()) ctx.Fail(std::string("expected a number, got ") + j.type_name());
    const double d = j.get<double>();
    // The range is tested as a double before the cast, since converting a value outside the float
    // range is undefined. The negated form also rejects NaN, for which both comparisons are false.
    if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()))
        ctx.Fail("the number " + j.dump() + " does not fit a float");
    v = static_cast<float>(d);
}

void ReadValue(const Json& j, std::string& v, Context& ctx) {
    // A null counts as empty text, unlike in the number and bool overloads, where it is an error.
    if (j.is_null()) {
        v.clear();
        return;
    }
    if (!j.is_string()) ctx.Fail(std::string("expected a string, got ") + j.type_name());
    v = j.get<std::string>();
}

void ReadValue(const Json& j, std::map<std::string, std::string>& v, Context& ctx) {
    if (!j.is_object())
        ctx.Fail(std::string("expected an object of texts by language, got ") + j.type_name());
    v.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.value().is_null()) {
            // Indexing alone inserts the key with an empty text, so a null language is present in
            // the map rather than absent.
            v[it.key()];
            continue;
        }
        if (!it.value().is_string())
            ctx.Fail("the text of \"" + it.key() + "\" must be a string, got " +
                     it.value().type_name());
        v[it.key()] = it.value().get<std::string>();
    }
}

}  // namespace TableDetail
}  // namespace Tolq
