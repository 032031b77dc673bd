// One error type for broken content: its text, and the parts each loader fills in.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/SceneData.h"
#include "engine/core/Serialize.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {

// An empty part must take its label and comma with it, including one in the middle: the row with a
// field but no object goes straight from the file to the field.
TEST(ContentErrorTest, TheTextNamesFileObjectAndFieldLeavingOutEmptyParts) {
    const struct {
        ContentPlace place;
        const char* text;
    } cases[] = {
        {{"Scenes/A.scene.json", "Root/Door", "sprite"},
         "Scenes/A.scene.json: object 'Root/Door', field 'sprite': no such sprite"},
        {{"Scenes/A.scene.json", "Root/Door"},
         "Scenes/A.scene.json: object 'Root/Door': no such sprite"},
        {{"EXConfig.json", "", "m_OpenLevelNum"},
         "EXConfig.json: field 'm_OpenLevelNum': no such sprite"},
        {{"save.json"}, "save.json: no such sprite"},
    };
    for (const auto& c : cases) {
        const ContentError e(c.place, "no such sprite");
        EXPECT_EQ(std::string(e.what()), c.text);
        // The parts stay readable one by one, unquoted and without the joined text, so a caller
        // need not parse what().
        EXPECT_EQ(e.File(), c.place.file);
        EXPECT_EQ(e.ObjectPath(), c.place.objectPath);
        EXPECT_EQ(e.Field(), c.place.field);
        EXPECT_EQ(e.Message(), "no such sprite");
    }
}

class ContentErrorSceneTest : public TolqTest::EngineTest {};

TEST_F(ContentErrorSceneTest, SceneLoadErrorsCarryTheirPlace) {
    // The text is valid JSON, so Parse accepts it. The string in "active" is only refused by
    // Build, which must name the child by its path from the root, "r/k".
    const Json doc = SceneData::Parse(
        R"({"name": "r", "children": [{"name": "k", "active": "yes"}]})", "t.prefab.json");
    try {
        SceneData::Build(doc, "t.prefab.json", nullptr);
        FAIL() << "no error";
    } catch (const ContentError& e) {  // what callers that only report content catch
        // Caught through the base type, yet the object thrown is still the scene loader's own
        // error class.
        EXPECT_NE(dynamic_cast<const SceneDataError*>(&e), nullptr);
        EXPECT_EQ(e.File(), "t.prefab.json");
        EXPECT_EQ(e.ObjectPath(), "r/k");
        EXPECT_EQ(e.Field(), "active");
        EXPECT_NE(std::string(e.what()).find(e.Message()), std::string::npos);
    }
    try {
        // Cut off after the colon, so Parse itself throws. No object has been reached yet, which
        // is why only the file is known.
        SceneData::Parse("{\"name\": ", "broken.json");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "broken.json");
        EXPECT_TRUE(e.ObjectPath().empty());
    }
}

}  // namespace
