/*
 * Reads the character map out of a font file into sorted code point ranges and looks up the
 * characters of content texts in them. CheckFontCoverage walks the tables, then the scenes and
 * prefabs, and hands each text to one Coverage, which decodes it, fetches the ranges of its font
 * and appends at most one problem per text. Ranges are read once per font name and kept for the
 * whole run. Reads past the end of the font data throw, and FontCharacters::Read turns that into
 * an empty result.
 */
#include "tools/check/FontCheck.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>

#include "engine/core/Resources.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Font.h"
#include "tools/check/CheckJson.h"

namespace TolqTools {

using Tolq::Engine::Font;
using Tolq::Engine::Resources;

namespace {

// Big-endian number of up to 4 bytes, as font files store them: the bytes 01 02 give 0x0102 = 258.
// The bounds check is what lets the parsers follow offsets from the file without testing each one.
std::uint32_t Be(const std::string& d, std::size_t at, int bytes) {
    if (at + static_cast<std::size_t>(bytes) > d.size()) throw std::out_of_range("past the end");
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
    return v;
}

using Ranges = std::vector<std::pair<char32_t, char32_t>>;

// Four parallel arrays of 16-bit values, one entry per segment: ends, starts, deltas, offsets. The
// count is stored doubled, hence the division, and the extra 2 after the ends skips a padding
// word.
void Format4(const std::string& d, std::size_t at, Ranges& out) {
    const std::uint32_t segs = Be(d, at + 6, 2) / 2;
    const std::size_t ends = at + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs,
                      offsets = deltas + 2 * segs;
    for (std::uint32_t s = 0; s < segs; ++s) {
        const std::uint32_t end = Be(d, ends + 2 * s, 2), start = Be(d, starts + 2 * s, 2);
        const std::uint32_t delta = Be(d, deltas + 2 * s, 2), offset = Be(d, offsets + 2 * s, 2);
        // The closing segment starts at 0xFFFF and maps no real character.
        if (start == 0xFFFF) continue;
        for (std::uint32_t c = start; c <= end; ++c) {
            std::uint32_t glyph;
            if (offset == 0) {
                // The delta is added modulo 65536, so it can act as a negative number: 0x41 +
                // 0xFFE3 = 0x10024, masked to glyph 0x24.
                glyph = (c + delta) & 0xFFFF;
            } else {
                // The offset counts from the position of its own entry in the offsets array, not
                // from the start of the subtable. A zero found there means no glyph and must not
                // get the delta added.
                glyph = Be(d, offsets + 2 * s + offset + 2 * (c - start), 2);
                if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
            }
            if (glyph == 0) continue;
            // Grow the last range while characters follow on, so A, B and C end up as one pair
            // even across segments.
            if (!out.empty() && out.back().second + 1 == c)
                out.back().second = c;
            else
                out.emplace_back(c, c);
        }
    }
}

// Groups are 12 bytes each after a 16-byte header: first character, last character, glyph of the
// first. Whole groups become ranges, with no walk over single characters.
void Format12(const std::string& d, std::size_t at, Ranges& out) {
    const std::uint32_t groups = Be(d, at + 12, 4);
    for (std::uint32_t g = 0; g < groups; ++g) {
        const std::size_t p = at + 16 + 12 * static_cast<std::size_t>(g);
        const char32_t first = Be(d, p, 4), last = Be(d, p + 4, 4);
        const std::uint32_t glyph = Be(d, p + 8, 4);
        // A group starting at glyph 0 maps its first character to "missing".
        out.emplace_back(glyph == 0 ? first + 1 : first, last);
    }
}

// A decoded character and where the text is no longer UTF-8 (npos when it all is).
std::vector<char32_t> Decode(const std::string& s, std::size_t& bad) {
    std::vector<char32_t> out;
    bad = std::string::npos;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte announces; -1 marks a byte that
        // cannot start a character.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // All n continuation bytes must lie inside the string: in a 3-byte text, a lead byte at 1
        // with n = 2 would need byte 3 and is bad. With n = 0 the limit is one higher, so a final
        // ASCII byte passes.
        if (n < 0 || i + static_cast<std::size_t>(n) >= s.size() + (n == 0 ? 1 : 0)) {
            bad = i;
            return out;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for n = 1, 2 or 3. C3 A9
        // gives 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t cp = n == 0 ? c : c & (0x3F >> n);
        for (int k = 1; k <= n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                bad = i;
                return out;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}

std::string Utf8(char32_t c) {
    std::string s;
    Tolq::Engine::AppendUtf8(s, c);
    return s;
}

class Coverage {
public:
    explicit Coverage(std::vector<ContentProblem>& out) : out_(out) {}

    // The characters of one text that its font lacks, as one finding.
    void Text(const std::string& file, const std::string& where, const std::string& text,
              const std::string& fontResource = "") {
        // The font is fetched first but judged only after decoding, so broken UTF-8 is reported
        // even when the font cannot be read.
        const Loaded* font = Get(fontResource);
        std::size_t bad = 0;
        const auto chars = Decode(text, bad);
        if (bad != std::string::npos) {
            out_.push_back(
                {file, file + ": " + where + ": not UTF-8 at byte " + std::to_string(bad)});
            return;
        }
        if (!font || !font->chars) return;  // the font loader reports a font it cannot read
        // Each missing character is listed once, in order of first appearance. Control characters
        // below 0x20, such as line breaks, are skipped.
        std::vector<char32_t> missing;
        for (char32_t c : chars)
            if (c >= 0x20 && !font->chars->Has(c) &&
                std::find(missing.begin(), missing.end(), c) == missing.end())
                missing.push_back(c);
        if (missing.empty()) return;
        std::string list;
        for (char32_t c : missing) {
            char code[16];
            // At least four digits, more when needed: U+00E9, U+1F600.
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            list += (list.empty() ? "" : ", ") + std::string(code) + " '" + Utf8(c) + "'";
        }
        out_.push_back({file, file + ": " + where + ": " + list + " not in the font " + font->name +
                                  " (drawn as nothing)"});
    }

private:
    struct Loaded {
        std::string name;
        std::optional<FontCharacters> chars;
    };

    // An empty name stands for the default font. A font that is not found or not readable is
    // cached too, with no chars, so it is not tried again for the next text.
    const Loaded* Get(const std::string& resource) {
        auto it = fonts_.find(resource);
        if (it != fonts_.end()) return &it->second;
        Loaded l;
        std::optional<std::filesystem::path> file;
        if (resource.empty()) {
            file = Font::DefaultFontFile();
        } else if (Resources::IsSafePath(resource)) {
            // The first extension that finds a file wins.
            std::vector<std::string_view> exts(Font::kExtensions.begin(), Font::kExtensions.end());
            for (std::string_view ext : exts)
                if (!file) file = Resources::Find(resource, {ext});
        }
        if (file) {
            l.name = file->filename().string();
            l.chars = FontCharacters::Read(*file);
        }
        // Map nodes do not move, so pointers returned earlier survive later inserts.
        return &fonts_.emplace(resource, std::move(l)).first->second;
    }

    std::vector<ContentProblem>& out_;
    std::map<std::string, Loaded> fonts_;
};

// The first of these keys that is present names the record: a string in quotes, other values as
// JSON, so an ID of 12 gives 12.
std::string RecordName(const Json& r) {
    for (const char* key : {"Key", "ID", "SayID", "LevelID", "ChapterID"})
        if (const Json* k = Member(r, key))
            return k->is_string() ? "'" + k->get<std::string>() + "'" : k->dump();
    return "?";
}

}  // namespace

std::optional<FontCharacters> FontCharacters::Read(const std::filesystem::path& file,
                                                   std::string* error) {
    const std::string d = Resources::ReadFile(file);
    try {
        std::size_t face = 0;
        // In a collection the offset of the first face follows a 12-byte header; a single font
        // starts at 0.
        if (d.compare(0, 4, "ttcf") == 0) face = Be(d, 12, 4);  // the first face, as drawn
        const std::uint32_t tables = Be(d, face + 4, 2);
        // Table records are 16 bytes with the tag first and the offset at +8, counted from the
        // start of the file, not of the face. Zero therefore can mean "not found".
        std::size_t cmap = 0;
        for (std::uint32_t t = 0; t < tables; ++t)
            if (d.compare(face + 12 + 16 * t, 4, "cmap") == 0)
                cmap = Be(d, face + 12 + 16 * t + 8, 4);
        if (cmap == 0) throw std::runtime_error("no character map");
        // The fullest Unicode map: 32-bit (format 12) before 16-bit (format 4).
        std::size_t best = 0;
        std::uint32_t bestFormat = 0;
        const std::uint32_t subtables = Be(d, cmap + 2, 2);
        for (std::uint32_t s = 0; s < subtables; ++s) {
            const std::uint32_t platform = Be(d, cmap + 4 + 8 * s, 2);
            const std::uint32_t encoding = Be(d, cmap + 4 + 8 * s + 2, 2);
            const std::size_t at = cmap + Be(d, cmap + 4 + 8 * s + 4, 4);
            // Platform 0 is Unicode; platform 3 is Windows, where encoding 1 covers the 16-bit
            // range and 10 all of Unicode.
            const bool unicode =
                platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
            const std::uint32_t format = Be(d, at, 2);
            // Strictly greater, so among subtables of the same format the first is kept.
            if (unicode && (format == 12 || format == 4) && format > bestFormat) {
                best = at;
                bestFormat = format;
            }
        }
        if (!best) throw std::runtime_error("no Unicode character map");
        FontCharacters f;
        if (bestFormat == 12)
            Format12(d, best, f.ranges_);
        else
            Format4(d, best, f.ranges_);
        // Has searches by halving and needs this order.
        std::sort(f.ranges_.begin(), f.ranges_.end());
        return f;
    } catch (const std::exception& e) {
        if (error) *error = file.string() + ": " + e.what();
        return std::nullopt;
    }
}

bool FontCharacters::Has(char32_t c) const {
    // Finds the first range that starts after c; only the one before it can hold c. With 20-7E and
    // A0-FF, 0x80 lands on 20-7E and fails its upper end.
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), c,
                               [](char32_t v, const auto& r) { return v < r.first; });
    return it != ranges_.begin() && c <= std::prev(it)->second;
}

void CheckFontCoverage(std::vector<ContentProblem>& problems) {
    Coverage cover(problems);
    // Tables: every language of a language map, and the names shown where no text key has one.
    for (const std::string& path : Resources::List("Configs", ".json")) {
        auto j = ReadJson(path, ".json");
        // Files that do not parse are skipped here, as are tables that are not a list of records.
        if (!j || !j->is_array()) continue;
        const std::string file = path + ".json";
        for (const Json& r : *j) {
            const std::string record = "record " + RecordName(r);
            if (const Json* map = Member(r, "LangTxt"); map && map->is_object())
                for (auto it = map->begin(); it != map->end(); ++it)
                    if (it->is_string())
                        cover.Text(file, record + ", field 'LangTxt." + it.key() + "'",
                                   it->get<std::string>());
            if (auto name = ConstString(r, "Name"))
                cover.Text(file, record + ", field 'Name'", *name);
        }
    }
    // Labels of the scenes and prefabs, in their own font when they name one.
    for (const char* ext : {".scene.json", ".prefab.json"})
        for (const std::string& path : Resources::List("", ext)) {
            auto j = ReadJson(path, ext);
            if (!j) continue;
            const std::string file = path + ext;
            for (const Json& root : RootObjects(*j))
                ForEachObject(root, "", [&](const Json& obj, const std::string& objPath) {
                    const Json* list = Member(obj, "components");
                    if (!list || !list->is_array()) return;
                    // A label without a "font" passes an empty name and is checked against the
                    // default font.
                    for (const Json& c : *list)
                        if (ConstString(c, "type") == "Text")
                            if (auto text = ConstString(c, "text"); text && !text->empty())
                                cover.Text(file, "object '" + objPath + "', Text 'text'", *text,
                                           ConstString(c, "font").value_or(""));
                });
        }
}

}  // namespace TolqTools
