// Pictures, atlases, materials and their scene-data paths, from a resource folder made per test.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneData.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace {

// Fixture that writes a small resource tree to a temporary folder and points Resources at it. The
// tree holds one picture saved twice, as a plain sprite and as an atlas, plus a material that
// refers to the first.
class ResourceTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Tests within one process share the name, so the folder is emptied before it is
        // filled.
        root_ = fs::path(::testing::TempDir()) / ("tolq_render_res_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Atlas");
        fs::create_directories(root_ / "Img");
        fs::create_directories(root_ / "Mat");
        // The colour encodes the position, so a test can tell which pixel it got: (10, 3) gives
        // red 40 and green 24. The largest values, 63 * 4 = 252 and 31 * 8 = 248, still fit a
        // byte.
        Texture2D pic(64, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                pic.SetPixel(
                    x, y,
                    {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 8), 7, 255});
        ASSERT_TRUE(ImageIO::SavePNG(pic, (root_ / "Atlas/ui.png").string()));
        ASSERT_TRUE(ImageIO::SavePNG(pic, (root_ / "Img/logo.png").string()));
        // Settings in a file beside the picture: at 32 pixels per unit the 64 px wide logo is 2
        // units wide.
        Write("Img/logo.sprite.json", R"({"pivot": [0, 1], "pixelsPerUnit": 32})");
        // Rects are x, y, width, height in pixels with y counted from the top of the picture, so
        // btn is the top left quarter and icon the bottom right one.
        Write("Atlas/ui.atlas.json", R"({"sprites": {
            "btn": {"rect": [0, 0, 32, 16], "border": [4, 4, 4, 4]},
            "icon": {"rect": [32, 16, 32, 16], "pivot": [0, 0]}}})");
        // The last two hex digits of the colour are its alpha, 0x80 = 128. The texture is named by
        // resource path, so loading this material also loads the logo.
        Write("Mat/gray.mat.json", R"({"shader": "TolqUI/Default", "keywords": ["UI_GRAY"],
            "floats": {"_Level": 2}, "colors": {"_Color": "#FF000080"}, "textures": {"_Extra": "Img/logo"}})");
        Resources::SetRoot(root_);
    }
    void TearDown() override {
        // The root is shared by the whole process. Put it back before the folder disappears, or
        // later tests would look for resources in a deleted place.
        Resources::SetRoot("assets/Resources");
        fs::remove_all(root_);
        EngineTest::TearDown();
    }
    // Writes a file below the root, whose parent folder must already exist. The temporary stream
    // closes at the end of the statement, so the text is on disk before a test loads it. A failed
    // open is not reported here.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel) << text;
    }
    fs::path root_;
};

TEST_F(ResourceTest, PicturesAndAtlasEntriesResolveByPath) {
    auto logo = Sprite::LoadResource("Img/logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->rect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(logo->pivot(), Vector2(0, 1));
    EXPECT_FLOAT_EQ(logo->boundsSize().x, 2.0f);
    // x = 10 and y = 3 give 10 * 4 = 40 and 3 * 8 = 24, which shows that rows are neither flipped
    // nor shifted between saving and loading.
    EXPECT_EQ(logo->texture()->GetPixel(10, 3), (Color32{40, 24, 7, 255}));

    // The part before # names the atlas, the part after it the entry.
    auto btn = Sprite::LoadResource("Atlas/ui#btn");
    ASSERT_TRUE(btn);
    EXPECT_EQ(btn->ResourcePath(), "Atlas/ui#btn");
    EXPECT_EQ(btn->border(), Vector4(4, 4, 4, 4));
    EXPECT_EQ(Sprite::LoadResource("Atlas/ui#btn"), btn);  // shared, loaded once
    auto icon = Sprite::LoadResource("Atlas/ui#icon");
    // Entries of one atlas share a single texture object, which lets them be drawn together.
    EXPECT_EQ(icon->texture(), btn->texture());
    // (0, 0) of the rect is its bottom-left: texture row 31 of the picture.
    EXPECT_FLOAT_EQ(icon->UV(0, 0).x, 0.5f);
    // icon starts at x = 32 of 64, hence u = 0.5. Its lower edge is at 16 + 16 = 32 of 32 rows,
    // hence v = 1, with v running downwards.
    EXPECT_FLOAT_EQ(icon->UV(0, 0).y, 1.0f);
    // A name that is simply absent gives null. A file that exists but is broken throws instead, as
    // the next test shows.
    EXPECT_FALSE(Sprite::LoadResource("Atlas/ui#missing"));
    EXPECT_FALSE(Sprite::LoadResource("Img/none"));
}

TEST_F(ResourceTest, BrokenAtlasesNameTheFileAndTheEntry) {
    // Each row pairs an atlas text with the part of the message it must produce. In the first, 60
    // + 10 = 70 passes the width of 64. The number 1e999 is too large for a double, so the parser
    // itself rejects it.
    const struct {
        const char* json;
        const char* expect;
    } cases[] = {
        {R"({"sprites": {"x": {"rect": [60, 0, 10, 10]}}})",
         "object 'x', field 'rect': lies outside the 64x32 picture"},
        {R"({"sprites": {"x": {"rect": [0, 0]}}})",
         "object 'x', field 'rect': must be an array of 4 numbers"},
        {R"({"sprites": []})", "an atlas needs \"sprites\""},
        {R"({"sprites": {)", "broken JSON"},
        {R"({"sprites": {"x": {"rect": [0, 0, 1e999, 1]}}})", "broken JSON"},
        {R"({"texture": "Img/none", "sprites": {}})", "no picture 'Img/none'"},
    };
    for (auto& c : cases) {
        Write("Atlas/bad.atlas.json", c.json);
        // An atlas that names no texture uses the picture of the same name beside it, so the rect
        // checks need a real 64x32 bad.png. From the second case on the copy already exists and
        // has to be overwritten.
        fs::copy_file(root_ / "Atlas/ui.png", root_ / "Atlas/bad.png",
                      fs::copy_options::overwrite_existing);
        Resources::SetRoot(root_);
        try {
            SpriteAtlas::LoadResource("Atlas/bad");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const std::exception& e) {
            // The message must name both the file and the fault, so that whoever edits the atlas
            // can find it.
            EXPECT_NE(std::string(e.what()).find("bad.atlas.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

TEST_F(ResourceTest, SceneDataNamesSpritesAndMaterialsByPath) {
    Json j = Json::parse(R"({"name": "Hero", "components": [
        {"type": "SpriteRenderer", "sprite": "Atlas/ui#icon", "material": "Mat/gray", "sortingOrder": 3}]})");
    // The second argument serves as the file name in error messages; no such file has to exist.
    GameObject* go = SceneData::Build(j, "test.prefab.json", nullptr);
    auto* r = go->GetComponent<SpriteRenderer>();
    // The checks run left to right, so a missing renderer stops the test before it is
    // dereferenced.
    ASSERT_TRUE(r && r->sprite() && r->material());
    EXPECT_EQ(r->sprite()->name(), "icon");
    EXPECT_EQ(r->material()->ResourcePath(), "Mat/gray");
    // Saving writes the resource paths back, not the loaded contents, so each sprite and material
    // has to remember the path it came from.
    Json back = SceneData::Save(go);
    EXPECT_EQ(back["components"][0]["sprite"], "Atlas/ui#icon");
    EXPECT_EQ(back["components"][0]["material"], "Mat/gray");

    // Only the sprite path changes, so the error has to point at that one field. While
    // Sprite::LoadResource answers a missing entry with null, building a scene turns it into an
    // error.
    j["components"][0]["sprite"] = "Atlas/ui#nope";
    try {
        SceneData::Build(j, "test.prefab.json", nullptr);
        ADD_FAILURE();
    } catch (const SceneDataError& e) {
        EXPECT_NE(
            std::string(e.what()).find(
                "test.prefab.json: object 'Hero', field 'sprite': no resource 'Atlas/ui#nope'"),
            std::string::npos)
            << e.what();
    }
}

TEST_F(ResourceTest, MaterialFilesAndBrokenOnes) {
    auto m = Material::LoadResource("Mat/gray");
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->IsKeywordEnabled("UI_GRAY"));
    // The mask has one bit for each keyword the shader knows, and UI_GRAY is the lowest.
    EXPECT_EQ(m->keywordMask(), 1u);
    EXPECT_FLOAT_EQ(m->GetFloat("_Level"), 2.0f);
    EXPECT_NEAR(m->GetColor("_Color").a, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(m->GetTexture("_Extra"));

    Write("Mat/bad.mat.json", R"({"shader": "No/Such"})");
    Write("Mat/bad2.mat.json", R"({"shader": "TolqUI/Default", "floats": {"_Level": "x"}})");
    Resources::SetRoot(root_);
    // A nested field is named with its group, floats._Level, so the message leads to the exact
    // entry. An unknown shader inside a material file throws, whereas an unknown shader/ path
    // further down gives null.
    for (auto [path, expect] :
         {std::pair{"Mat/bad", "no shader named 'No/Such'"},
          std::pair{"Mat/bad2", "field 'floats._Level': expected a number"}}) {
        try {
            Material::LoadResource(path);
            ADD_FAILURE() << path;
        } catch (const SceneDataError& e) {
            EXPECT_NE(std::string(e.what()).find(expect), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(".mat.json"), std::string::npos) << e.what();
        }
    }
    // A built-in shader's name is a material path of its own, shared by every user.
    auto blur = Material::LoadResource("shader/Blur");
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur, Material::LoadResource("shader/Blur"));
    EXPECT_FALSE(Material::LoadResource("shader/None"));
}

TEST(MaterialTest, InstancesAreIndependent) {
    auto shared = Material::DefaultUI();
    // Both copies start from the same shared material. Changes to a must reach neither b nor the
    // original, which other users of the default hold as well.
    Material a(*shared), b(*shared);
    a.EnableKeyword("UI_GRAY");
    a.SetFloat("_Level", 3);
    EXPECT_TRUE(a.IsKeywordEnabled("UI_GRAY"));
    EXPECT_FALSE(b.IsKeywordEnabled("UI_GRAY"));
    EXPECT_FALSE(shared->IsKeywordEnabled("UI_GRAY"));
    EXPECT_FLOAT_EQ(b.GetFloat("_Level"), 0);
    Material c(a);  // copies what a has now
    a.DisableKeyword("UI_GRAY");
    EXPECT_TRUE(c.IsKeywordEnabled("UI_GRAY"));
    EXPECT_EQ(c.keywordMask(), 1u);
    // Turning the keyword off in a clears its bit there, while c keeps the state it copied
    // earlier.
    EXPECT_EQ(a.keywordMask(), 0u);
    // Keywords the shader lacks are kept but select no variant.
    c.EnableKeyword("OTHER");
    EXPECT_TRUE(c.IsKeywordEnabled("OTHER"));
    EXPECT_EQ(c.keywordMask(), 1u);
    // Shader defaults show through until set.
    EXPECT_EQ(b.GetColor("_Color"), Color::White());
}

TEST(ImageIOTest, JpegAndPngEncodeWhatTheyAreGiven) {
    Texture2D t(16, 8);
    // One flat colour leaves JPEG little to lose, so a tolerance of 3 per channel is enough below.
    // PNG is lossless and is compared exactly.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) t.SetPixel(x, y, {200, 40, 90, 255});
    std::string err;
    const std::string jpg = ImageIO::EncodeJPG(t, 100, &err);
    ASSERT_FALSE(jpg.empty()) << err;
    // A JPEG starts with the bytes FF D8. The cast matters because plain char may be signed, and
    // 0xFF would then read as -1.
    EXPECT_EQ(static_cast<unsigned char>(jpg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpg[1]), 0xD8);
    auto back = Texture2D::Decode(jpg, "jpg");
    EXPECT_EQ(back->width(), 16);
    EXPECT_NEAR(back->GetPixel(5, 5).r, 200, 3);
    EXPECT_NEAR(back->GetPixel(5, 5).g, 40, 3);
    auto png = Texture2D::Decode(ImageIO::EncodePNG(t), "png");
    EXPECT_EQ(png->GetPixel(15, 7), (Color32{200, 40, 90, 255}));
    EXPECT_THROW(Texture2D::Decode("not a picture", "x.png"), std::runtime_error);
    // A path below a plain file cannot be written.
    const std::string file = ::testing::TempDir() + "/tolq_plain_file";
    // The plain file takes the place of a folder in the path, which makes the write fail whatever
    // rights the user has.
    std::ofstream(file) << "x";
    EXPECT_FALSE(ImageIO::SaveJPG(t, file + "/x.jpg", 100, &err));
    EXPECT_FALSE(err.empty());
    // Pictures are for sharing; other atomic writes (the save) stay private.
    const mode_t old = ::umask(022);
    const fs::path shot = fs::path(::testing::TempDir()) / "tolq_shared.png";
    const fs::path secret = fs::path(::testing::TempDir()) / "tolq_private.bin";
    EXPECT_TRUE(ImageIO::SavePNG(t, shot.string()));
    EXPECT_TRUE(Platform::WriteFileAtomic(secret, "x"));
    ::umask(old);
    EXPECT_EQ(fs::status(shot).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    // The private file is 0600 although the umask would have let others read it.
    EXPECT_EQ(fs::status(secret).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(shot);
    fs::remove(secret);
}

}  // namespace
