#pragma once
// Every character a player may read against the font that draws it: the texts of the tables (each
// language of a language map, and shown names), of the UI text tables and of the scenes' and
// prefabs' labels. A character the font lacks draws as nothing, so each one is reported with its
// code point, the file, the record or object and the field.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/check/ContentCheck.h"

namespace TolqTools {

// The characters a TrueType or OpenType font (the first face of a collection) maps to glyphs,
// read from its character map, independent of the rasteriser that draws them.
class FontCharacters {
public:
    // Nothing, with the reason in *error, when the file is not a font with a Unicode map.
    static std::optional<FontCharacters> Read(const std::filesystem::path& file,
                                              std::string* error = nullptr);
    bool Has(char32_t c) const;

private:
    std::vector<std::pair<char32_t, char32_t>> ranges_;  // sorted, inclusive
};

// Checks the texts under the resource root against the default font (or a label's own font).
void CheckFontCoverage(std::vector<ContentProblem>& problems);

}  // namespace TolqTools
