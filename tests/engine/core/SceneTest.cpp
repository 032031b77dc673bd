/*
 * Checks loading scenes, building object trees from JSON and refusing bad input. Scenes come
 * either from registered functions or from files below the resource root, which some tests point
 * to a temporary folder and must put back, since it is shared by the whole process. Failure tests
 * first load a good scene, then ask for bad ones and look at the active scene's name, its root
 * objects, the log and how often the good scene was built.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {
class SceneTest : public TolqTest::EngineTest {};

// The defaults matter: a field that the JSON leaves out keeps its value from here, as speed does
// at 1.5.
struct Counter : Component {
    int value = 0;
    float speed = 1.5f;
    ObjectRef<GameObject> target;
};
TOLQ_COMPONENT(Counter, "SceneTestCounter") {
    t.Field("value", &Counter::value);
    t.Field("speed", &Counter::speed);
    t.Field("target", &Counter::target);
}
}  // namespace

TEST_F(SceneTest, LoadTakesEffectAfterTheFrameAndKeepsPersistentObjects) {
    std::vector<std::string> changes;
    SceneManager::RegisterScene("One", [] { GameObject::Create("inOne")->SetTag("MainCamera"); });
    SceneManager::RegisterScene("Two", [] { GameObject::Create("inTwo"); });
    struct Listener {
        std::vector<std::string>* out;
        // Joins the old and new names, so the first load, which leaves a scene without a name, is
        // recorded as ">One".
        void On(const Scene& a, const Scene& b) { out->push_back(a.name + ">" + b.name); }
    } listener{&changes};
    SceneManager::activeSceneChanged().Add(
        Tolq::Delegate<void(const Scene&, const Scene&)>::Bind<&Listener::On>(&listener));

    auto* kept = GameObject::Create("kept");
    GameObject::DontDestroyOnLoad(kept);
    // LoadScene only asks for the change; the active scene is still the unnamed one until a frame
    // has run.
    SceneManager::LoadScene("One");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "One");
    ASSERT_NE(GameObject::FindWithTag("MainCamera"), nullptr);
    SceneManager::LoadScene("Two");
    Frames(1);
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    // The persistent object is not among the active scene's roots, so only the object of the
    // second scene is counted, although the other one is still alive.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "inTwo");
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), nullptr);
    EXPECT_EQ(kept->name(), "kept");
    EXPECT_EQ(changes, (std::vector<std::string>{">One", "One>Two"}));
}

TEST_F(SceneTest, AFailedLoadKeepsOrReturnsToTheLastGoodScene) {
    namespace fs = std::filesystem;
    const fs::path previousRoot = Resources::Root();
    // The process id keeps test processes running side by side from sharing, and deleting, the
    // same folder.
    const fs::path root = fs::temp_directory_path() / ("tolq_scene_" + std::to_string(::getpid()));
    fs::create_directories(root / "Scenes");
    // This text is cut off and fails to parse, before the good scene is touched. The next file
    // parses, but fails on its second object when "half" has already been made, so there is
    // something to clean up.
    std::ofstream(root / "Scenes/Unparsable.scene.json") << "{\"objects\": [";
    std::ofstream(root / "Scenes/UnknownType.scene.json")
        << R"({"objects": [{"name": "half"}, {"name": "x", "components": [{"type": "Nope"}]}]})";
    Resources::SetRoot(root);
    // The count tells a scene that was left standing from one that was torn down and built again,
    // which the roots alone could not show.
    int goodBuilds = 0;
    SceneManager::RegisterScene("Good", [&] {
        ++goodBuilds;
        GameObject::Create("inGood");
    });
    SceneManager::RegisterScene("Throws", [] {
        GameObject::Create("half");
        throw std::runtime_error("boom");
    });
    struct Case {
        const char* scene;
        int rebuilds;  // 0: the good scene was never unloaded
        const char* logged;
    } cases[] = {
        {"Missing", 0, "no scene named 'Missing'"},
        {"Unparsable", 0, "Scenes/Unparsable.scene.json"},
        {"UnknownType", 1, "unknown component type 'Nope'; back to 'Good'"},
        {"Throws", 1, "LoadScene 'Throws': boom; back to 'Good'"},
    };
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Good"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // The difference is taken per case, as the counter runs on across the table.
        const int before = goodBuilds;
        EXPECT_FALSE(SceneManager::LoadSceneImmediate(c.scene));
        EXPECT_EQ(goodBuilds - before, c.rebuilds);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Good");
        std::vector<GameObject*> roots;
        SceneManager::GetRootGameObjects(roots);
        // A single root proves that the "half" object of a failed build did not stay beside the
        // rebuilt scene.
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(roots[0]->name(), "inGood");
    }
    // Later tests in the same process load their resources through this root.
    Resources::SetRoot(previousRoot);
    fs::remove_all(root);
}

TEST_F(SceneTest, ABrokenSceneAskedForAgainUnchangedIsRefusedWithoutTearingDownTheGoodOne) {
    // A last good scene that asks for the broken one as it starts (the boot scene's first load)
    // must not be torn down and rebuilt every frame.
    namespace fs = std::filesystem;
    const fs::path previousRoot = Resources::Root();
    const fs::path root = fs::temp_directory_path() / ("tolq_again_" + std::to_string(::getpid()));
    fs::create_directories(root / "Scenes");
    const fs::path broken = root / "Scenes/Broken.scene.json";
    std::ofstream(broken) << R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})";
    Resources::SetRoot(root);
    int goodBuilds = 0;
    SceneManager::RegisterScene("Good", [&] { ++goodBuilds; });
    SceneManager::RegisterScene("Other", [] {});
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Good"));
    // The first failure goes through a real build attempt, so the good scene is unloaded and built
    // again, taking the count from 1 to 2.
    EXPECT_FALSE(SceneManager::LoadSceneImmediate("Broken"));
    EXPECT_EQ(goodBuilds, 2) << "back to the good scene, built afresh";
    EXPECT_FALSE(SceneManager::LoadSceneImmediate("Broken"));
    EXPECT_EQ(goodBuilds, 2) << "the second ask leaves the good scene standing";
    EXPECT_TRUE(
        Logged("LoadScene 'Broken': Scenes/Broken.scene.json: failed to build before and "
               "is unchanged; staying on 'Good'"));
    // Once another scene has loaded, or the file has changed, it is tried again.
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Other"));
    // It fails again, and the scene returned to is now "Other", the last one that loaded, no
    // longer "Good".
    EXPECT_FALSE(SceneManager::LoadSceneImmediate("Broken"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Other");
    // Writing a different text to the same path counts as a change, so the load succeeds although
    // this scene failed just before.
    std::ofstream(broken) << R"({"objects": [{"name": "mended"}]})";
    EXPECT_TRUE(SceneManager::LoadSceneImmediate("Broken"));
    Resources::SetRoot(previousRoot);
    fs::remove_all(root);
}

TEST_F(SceneTest, BuildsTreesWithFieldsAndReferences) {
    // The reference to "a/b" stands before the children in the text, so it can only be resolved
    // once the whole tree is there.
    auto doc = SceneData::Parse(R"({"name": "root", "tag": "Player",
        "transform": {"position": [1, 2, 0], "rotation": 90, "scale": [2, 2, 1]},
        "components": [{"type": "SceneTestCounter", "value": 7, "target": {"ref": "a/b"}}],
        "children": [{"name": "a", "active": false, "children": [{"name": "b"}]}]})",
                                "test");
    auto* root = SceneData::Build(doc, "test", nullptr);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->transform()->localPosition(), Vector3(1, 2, 0));
    auto* c = root->GetComponent<Counter>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, 7);
    EXPECT_FLOAT_EQ(c->speed, 1.5f);
    EXPECT_EQ(c->target.Get(), root->Find("a/b"));
    EXPECT_FALSE(root->Find("a")->activeInHierarchy());
    // b is not marked inactive itself; it is inactive in the hierarchy because its parent is.
    EXPECT_FALSE(root->Find("a/b")->activeInHierarchy());
}

// Each case breaks one thing and checks a part of the message, so the author of the data can find
// the place: the path "r/k" names a child through its parent.
TEST_F(SceneTest, BrokenDataNamesFileObjectAndField) {
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {R"({"name": "r", "components": [{"type": "Nope"}]})",
         "test.prefab.json: object 'r': unknown component type 'Nope'"},
        {R"({"name": "r", "children": [{"name": "k", "components": [{"type": "SceneTestCounter", "value": "x"}]}]})",
         "object 'r/k', field 'value': expected an integer"},
        {R"({"name": "r", "components": [{"type": "SceneTestCounter", "value": 1.5}]})",
         "expected an integer, got a fraction"},
        {R"({"name": "r", "components": [{"type": "SceneTestCounter", "target": {"ref": "missing"}}]})",
         "field 'target': no object at 'missing'"},
        {R"({"name": "r", "components": [{"type": "SceneTestCounter", "nope": 1}]})",
         "has no field 'nope'"},
        {R"({"name": "r", "colour": 1})", "unknown object member 'colour'"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto doc = SceneData::Parse(c.json, "test.prefab.json");
        try {
            SceneData::Build(doc, "test.prefab.json", nullptr);
            // Reached only if Build did not throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const SceneDataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
        std::vector<GameObject*> roots;
        SceneManager::GetRootGameObjects(roots);
        // The objects made before the error must be gone as well, including the root "r" itself.
        EXPECT_TRUE(roots.empty()) << "a failed load leaves nothing behind";
    }
    EXPECT_THROW(SceneData::Parse("{\"name\": ", "broken.json"), SceneDataError);
    // A number too large for a double is broken input too, not a crash.
    EXPECT_THROW(SceneData::Parse("{\"objects\": [{\"transform\": {\"position\": [1e999, 0, 0]}}]}",
                                  "huge.json"),
                 SceneDataError);
}

// The list covers climbing out, absolute and drive paths, backslashes, and empty or dot segments.
// Loading must refuse them too, not just the check.
TEST_F(SceneTest, ResourcePathsThatLeaveTheRootAreRefused) {
    for (const char* bad :
         {"../secret", "/etc/passwd", "a/../../b", "a//b", "a\\b", "", "./x", "C:/x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Resources::IsSafePath(bad));
        EXPECT_FALSE(Resources::LoadText(bad).has_value());
    }
    EXPECT_TRUE(Resources::IsSafePath("Configs/LevelCfg"));
}
