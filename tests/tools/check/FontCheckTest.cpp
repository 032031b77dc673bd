// Every character a player reads against the font: the character map is read from the font file
// itself, and each text with characters the font lacks is reported with their code points.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/ui/Font.h"
#include "tools/check/FontCheck.h"
#include "tools/check/RootFixture.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace {

// Checks a font's character map on its own and then a folder of texts against it. The first two
// tests call FontCharacters::Read directly, once on the default font and once on a file of plain
// words. The coverage test builds a content folder, makes it the resource root and compares the
// complete list of findings with the expected one.
TEST(FontCharacters, TheDefaultFontsMapHasChineseAndLatinButNoEmoji) {
    std::string error;
    const auto font = TolqTools::FontCharacters::Read(Font::DefaultFontFile(), &error);
    ASSERT_TRUE(font) << error;
    for (char32_t c : {U'A', U'z', U'0', U'，', U'中', U'钥', U'…'})
        EXPECT_TRUE(font->Has(c)) << static_cast<unsigned>(c);
    // The two emoji lie above U+FFFF, so a lookup that cut a code point to 16 bits would ask for
    // another character. U+FFFF itself is a noncharacter, which Unicode assigns to no text.
    for (char32_t c : {U'\U0001F600', U'\U0001F984', U'\uFFFF'})
        EXPECT_FALSE(font->Has(c)) << static_cast<unsigned>(c);
}

TEST(FontCharacters, AFileThatIsNoFontIsRefusedWithItsName) {
    const fs::path file = fs::temp_directory_path() / "tolq-not-a-font.ttf";
    // The unnamed stream is destroyed at the semicolon, so the text is flushed and closed before
    // Read opens the file.
    std::ofstream(file) << "not a font at all";
    std::string error;
    EXPECT_FALSE(TolqTools::FontCharacters::Read(file, &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    fs::remove(file);
}

using FontCoverage = TolqTest::ResourceRootTest;

TEST_F(FontCoverage, MissingCharactersAreNamedWithFileRecordAndField) {
    const fs::path root_ = Scratch();
    fs::create_directories(root_ / "Configs/UIText");
    fs::create_directories(root_ / "Scenes");
    // Only the emoji of record 1 is expected back. The Japanese text and the line break in record
    // 2, which the JSON parser makes from \n, must give no finding.
    std::ofstream(root_ / "Configs/SayTextVoCfg.json")
        << R"([{"SayID": 1, "LangTxt": {"zh-cn": "好的", "en": "Fine 😀!", "jp": "はい"}},
              {"SayID": 2, "LangTxt": {"zh-cn": "没事", "en": "ok\n"}}])";
    // The same missing character stands twice in one field, yet one finding is expected.
    std::ofstream(root_ / "Configs/UIText/a.json")
        << R"([{"Key": "A.b", "LangTxt": {"zh-cn": "🦄🦄", "en": "Unicorn"}}])";
    std::ofstream(root_ / "Configs/ChapterStageVoCfg.json")
        << R"([{"ID": "c1", "Name": "章节"}, {"ID": "c2", "Name": "𠀀"}])";
    std::ofstream(root_ / "Scenes/S.scene.json")
        << R"({"objects": [{"name": "Canvas", "children": [{"name": "Label", "components":
              [{"type": "Text", "text": "再见 👋"}]}]}]})";
    // Comes after the files are written, because UseRoot rescans the folder and clears the cache
    // at this point.
    UseRoot(root_);
    std::vector<TolqTools::ContentProblem> problems;
    TolqTools::CheckFontCoverage(problems);
    std::vector<std::string> got;
    for (const auto& p : problems) got.push_back(p.message);
    // Sorting makes the comparison independent of the order in which the folders are visited.
    std::sort(got.begin(), got.end());
    // Keeps what follows the last slash. Without a slash, npos + 1 wraps to 0 and the whole name
    // is kept.
    const std::string font = Font::DefaultFontFile().substr(Font::DefaultFontFile().rfind('/') + 1);
    const std::vector<std::string> want = {
        "Configs/ChapterStageVoCfg.json: record 'c2', field 'Name': U+20000 '𠀀' not in the font " +
            font + " (drawn as nothing)",
        "Configs/SayTextVoCfg.json: record 1, field 'LangTxt.en': U+1F600 '😀' not in the font " +
            font + " (drawn as nothing)",
        "Configs/UIText/a.json: record 'A.b', field 'LangTxt.zh-cn': U+1F984 '🦄' not in the "
        "font " +
            font + " (drawn as nothing)",
        "Scenes/S.scene.json: object 'Canvas/Label', Text 'text': U+1F44B '👋' not in the font " +
            font + " (drawn as nothing)",
    };
    EXPECT_EQ(got, want);
}

}  // namespace
