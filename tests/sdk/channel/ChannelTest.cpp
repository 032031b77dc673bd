// Distribution channels: the plug-in's channel name picks a platform row (or "default"), its
// class is made by name from the game's own classes, and ChannelLink components are adjusted by
// the channel's entries: a component added with its extra values, an object replaced, or nothing.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "sdk/channel/ChannelManager.h"
#include "sdk/plugin/TQPluginSDK.h"
#include "support/EngineFixture.h"

namespace {

using namespace Game;
using namespace Tolq;
namespace fs = std::filesystem;

// A component the channel adds by name; it keeps what it was handed.
class LinkProbe : public Engine::Component, public IChannelLink {
public:
    // Stays empty until the link hands over the entry's "Others" values.
    std::map<std::string, std::string> got;
    void ChannelLink(const std::map<std::string, std::string>& others) override { got = others; }
};

// Records each custom call as the SDK's name, a dot and the method, the form that the platform
// test compares.
class Other : public TQOtherSDKPlugin {
public:
    std::vector<std::string> calls;
    void CustomMethod(const std::string& sdk, const std::string& m) override {
        calls.push_back(sdk + "." + m);
    }
};

// A plug-in system that supplies just a channel name and the recorder for custom calls. A test
// sets the channel before ChannelManager's Init, which picks the row by it.
struct System : TQSystem {
    std::string channel;
    Other other;
    void InitADS(const std::string&, float) override {}
    void InitAnalysis(const std::string&) override {}
    void InitOtherSDK(const std::string&) override {}
    std::string ChannelName() override { return channel; }
    TQADSPlugin* GetTQADSPlugin() override { return nullptr; }
    TQAnalysisPlugin* GetTQAnalysisPlugin() override { return nullptr; }
    TQOtherSDKPlugin* GetTQOtherSDKPlugin() override { return &other; }
};

class ChannelTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Kept so that TearDown can give later tests the real resource folder back.
        original = Engine::Resources::Root();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("tolq-channel-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Configs" / "Channel");
        fs::create_directories(dir / "Prefab");
        // The third row names a class that does not exist but shares the default table, so a
        // missing platform can be told apart from missing entries.
        write(
            "Configs/ChannelPlatformCfg.json",
            R"([{"Name": "default", "ClassName": "DefualtPlatform", "ChannelCfgPath": "Configs/Channel/Default"},
                  {"Name": "oppo", "ClassName": "Oppo", "ChannelCfgPath": "Configs/Channel/Oppo"},
                  {"Name": "odd", "ClassName": "NoSuchPlatform", "ChannelCfgPath": "Configs/Channel/Default"}])");
        // Entry 1 adds a component and entry 2 replaces the object. The others must change
        // nothing: 3 names no replacement, 4 has no Type, and 5 has a Type other than the two in
        // use.
        write(
            "Configs/Channel/Default.json",
            R"([{"ID": 1, "Type": 0, "Info": "LinkProbe", "Others": {"Key1": "https://example.com/rate"}},
                  {"ID": 2, "Type": 1, "Info": "Prefab/Replacement"},
                  {"ID": 3, "Type": 1, "Info": ""},
                  {"ID": 4, "Info": "LinkProbe"},
                  {"ID": 5, "Type": 7, "Info": "LinkProbe"}])");
        // Has an entry for id 1 only, with a different value, so a test can see which table was
        // read and that id 2 does not fall back to the default table.
        write("Configs/Channel/Oppo.json",
              R"([{"ID": 1, "Type": 0, "Info": "LinkProbe", "Others": {"Key1": "oppo-link"}}])");
        write("Prefab/Replacement.prefab.json", R"({"root": {"name": "Replacement"}})");
        Engine::Resources::SetRoot(dir);
        // The files must be written before this scan, which is what makes them known to the
        // resource system.
        Engine::Resources::Rescan();
        system = std::make_shared<System>();
        TQPluginSDKMgr::Init(system);
    }
    void TearDown() override {
        // The root moves back and is scanned again before the folder is deleted, so the resource
        // system is not left pointing at files that are gone.
        Engine::Resources::SetRoot(original);
        Engine::Resources::Rescan();
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // scan. The folder must exist already, as a stream does not create one.
    void write(const char* path, const std::string& text) { std::ofstream(dir / path) << text; }
    // An object under a parent with a ChannelLink of the given id (its fields set before it wakes).
    Engine::GameObject* linked(int id, Engine::GameObject* target = nullptr) {
        auto* parent = Engine::GameObject::Create("Parent");
        auto* go = Engine::GameObject::Create("Button", parent);
        // Adding a component to an active object would wake it at once, with ID and Go still
        // unset.
        go->SetActive(false);
        auto* link = go->AddComponent<ChannelLink>();
        link->ID = id;
        link->Go = target;
        // The link wakes here and applies its entry. For an entry that replaces the object, the
        // returned pointer is valid only until the next frame.
        go->SetActive(true);
        return go;
    }

    fs::path dir, original;
    std::shared_ptr<System> system;
};

TEST_F(ChannelTest, AChannelWithoutARowUsesTheDefaultRowAndItsTable) {
    system->channel = "unknown-store";
    ChannelManager::SP()->Init("Configs/ChannelPlatformCfg");
    // Stops before the row is read through the pointer on the next line.
    ASSERT_NE(ChannelManager::SP()->Row(), nullptr);
    EXPECT_EQ(ChannelManager::SP()->Row()->Name, "default");
    EXPECT_NE(dynamic_cast<DefualtPlatform*>(ChannelManager::Platform()), nullptr);
    auto* go = linked(1);
    auto* probe = go->GetComponent<LinkProbe>();
    ASSERT_NE(probe, nullptr);
    // The values from the table's "Others" arrive unchanged, and there are no extra ones.
    EXPECT_EQ(probe->got,
              (std::map<std::string, std::string>{{"Key1", "https://example.com/rate"}}));
}

TEST_F(ChannelTest, TheChannelsOwnRowPicksItsPlatformAndEntries) {
    system->channel = "oppo";
    ChannelManager::SP()->Init("Configs/ChannelPlatformCfg");
    auto* oppo = dynamic_cast<Oppo*>(ChannelManager::Platform());
    ASSERT_NE(oppo, nullptr);
    oppo->VerifiedInfo();
    // The platform reaches the plug-in through TQPluginSDKMgr, so the call shows up in the fake
    // system registered by SetUp.
    EXPECT_EQ(system->other.calls, (std::vector<std::string>{"OppoGameCenter.DoGetVerifiedInfo"}));
    EXPECT_EQ(linked(1)->GetComponent<LinkProbe>()->got.at("Key1"), "oppo-link");
    EXPECT_EQ(linked(2)->GetComponent<LinkProbe>(), nullptr);  // no entry: unchanged
}

TEST_F(ChannelTest, EntriesReplaceAddOrLeaveTheObject) {
    system->channel = "default";
    ChannelManager::SP()->Init("Configs/ChannelPlatformCfg");
    struct Case {
        int id;
        // Id 9 appears in no table and stands for a link without an entry.
        bool replaced;
    } cases[] = {{2, true}, {3, false}, {4, false}, {5, false}, {9, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* go = linked(c.id);
        // The parent is looked up before the frame, since a replaced button is destroyed during it
        // and must not be touched afterwards.
        auto* parent = go->transform()->parent()->gameObject();
        Frames(1);
        EXPECT_EQ(parent->transform()->Find("Replacement") != nullptr, c.replaced);
        EXPECT_EQ(parent->transform()->Find("Button") == nullptr, c.replaced);
        // The pointer to the button is used only where the object was left in place.
        if (!c.replaced) EXPECT_EQ(go->GetComponent<LinkProbe>(), nullptr);
    }
}

TEST_F(ChannelTest, ALinkWithATargetAdjustsThatObject) {
    ChannelManager::SP()->Init("Configs/ChannelPlatformCfg");
    auto* target = Engine::GameObject::Create("RateButton");
    auto* go = linked(1, target);
    // With a target set, the object that carries the link stays as it was and only the target
    // receives the component.
    EXPECT_EQ(go->GetComponent<LinkProbe>(), nullptr);
    EXPECT_NE(target->GetComponent<LinkProbe>(), nullptr);
}

TEST_F(ChannelTest, APlatformClassTheGameDoesNotHaveLeavesNoPlatformAndSaysSo) {
    system->channel = "odd";
    ChannelManager::SP()->Init("Configs/ChannelPlatformCfg");
    // The unknown class gives a null platform, so callers have to check for it.
    EXPECT_EQ(ChannelManager::Platform(), nullptr);
    EXPECT_TRUE(
        Logged("names the platform class \"NoSuchPlatform\", which the game does not have"));
    // Its entry table still works.
    EXPECT_NE(linked(1)->GetComponent<LinkProbe>(), nullptr);
}

}  // namespace

// Registers the class under the name used by the "Info" of the entries; without it the channel
// could not create the component by name.
TOLQ_COMPONENT(LinkProbe, "LinkProbe") {}
