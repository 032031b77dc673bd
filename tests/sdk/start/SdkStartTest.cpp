// The plug-in SDK's start at launch: the shipped configuration resources are their sources
// encrypted with the launch key; the services start in order (ads 0.1 s of game time later); a
// missing or undecryptable resource leaves its service off; the back key reaches the plug-in.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQSchedule.h"
#include "framework/data/TQEncrypt.h"
#include "framework/director/TQDirector.h"
#include "sdk/ads/EXADSManager.h"
#include "sdk/ads/TQAdsManager.h"
#include "sdk/analytics/EXAnalysis.h"
#include "sdk/plugin/Loom.h"
#include "sdk/plugin/TQPluginSDKAndroid.h"
#include "sdk/start/EXPluginSDKUtil.h"
#include "sdk/support/RecordingRuntime.h"
#include "sdk/support/SdkFixture.h"

namespace {

using namespace Tolq;
using namespace Game;
namespace fs = std::filesystem;
namespace Java = Tolq::Engine::Java;

// Reads in binary, so the encrypted .bytes files arrive unchanged. A file that can't be opened
// gives an empty string and no error, so a caller that needs content has to check for it.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Without TOLQ_ASSETS the path is relative, so the test must then run from the folder that holds
// assets.
fs::path assets() {
    const char* a = std::getenv("TOLQ_ASSETS");
    return a ? a : "assets";
}

// A project.json that is absent or broken makes the parse throw, and one without the key makes
// get() throw on a null value, so the calling test fails here and doesn't go on with an empty key.
std::string launchKey() {
    return nlohmann::json::parse(readFile(assets() / "project.json"))["launchKey"]
        .get<std::string>();
}

TEST(SdkConfigResources, EachIsItsSourceEncryptedWithTheLaunchKey) {
    for (const char* name : {"TQOtherSDKCfg", "TQAnalyticsCfg", "TQADSCfg"}) {
        SCOPED_TRACE(name);
        const std::string source = readFile(assets() / "sdk" / (std::string(name) + ".json"));
        const std::string data = readFile(assets() / "Resources" / (std::string(name) + ".bytes"));
        // readFile() answers a missing file with an empty string, so this stops the test before an
        // absent source is compared with anything.
        ASSERT_FALSE(source.empty());
        auto text = TQEncrypt::DecryptToString(TQEncrypt::BytesOf(data), launchKey());
        // The next lines dereference text, so a failed decryption must end the test here.
        ASSERT_TRUE(text.has_value()) << "run tools/sdk_cfg/encrypt.sh";
        EXPECT_EQ(*text, source) << "run tools/sdk_cfg/encrypt.sh";
        EXPECT_NO_THROW((void)nlohmann::json::parse(*text));
    }
}

// Puts a recording Java runtime under the SDK, so a test can read which Java calls the start made,
// in what order and with which arguments. A test may also swap the resource folder; an empty
// overlay means it didn't.
class SdkStartTest : public TolqTest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        runtime = std::make_shared<TolqTest::RecordingRuntime>();
        // The three start calls answer with named objects, so a later call on a service shows up
        // in the record under "analysis", "other" or "ads". A static call with no entry here gets
        // a null value.
        runtime->answers["TQPluginSDK.InitAnalysis"] = [](auto) {
            return TolqTest::RecordingRuntime::ObjectNamed("analysis");
        };
        runtime->answers["TQPluginSDK.InitOtherSDK"] = [](auto) {
            return TolqTest::RecordingRuntime::ObjectNamed("other");
        };
        runtime->answers["TQPluginSDK.InitAds"] = [](auto) {
            return TolqTest::RecordingRuntime::ObjectNamed("ads");
        };
        Java::SetRuntime(runtime);
        // The answers above and staticCalls() match the class by the bare name TQPluginSDK, with
        // no package in front.
        Engine::Platform::SetBuildSetting("javaPackage", "");
    }
    void TearDown() override {
        if (!overlay.empty()) {
            // The root goes back to the shipped resources before the folder it pointed at is
            // deleted.
            Engine::Resources::SetRoot(assets() / "Resources");
            fs::remove_all(overlay);
        }
        SdkTest::TearDown();
    }
    // Keeps just the calls on the plug-in class, in call order. Calls on the objects it answered
    // with, such as CustomEvent on "analysis", are left out, so the tests can compare the whole
    // list.
    std::vector<std::string> staticCalls() {
        std::vector<std::string> out;
        for (auto& c : runtime->Calls())
            if (c.target == "TQPluginSDK") out.push_back(c.method);
        return out;
    }
    // A resource folder holding only the given files.
    void Resources(std::initializer_list<std::pair<const char*, std::string>> files) {
        // The process id keeps test processes that run side by side out of each other's folder.
        overlay = fs::temp_directory_path() / ("tolq-sdkstart-" + std::to_string(::getpid()));
        fs::create_directories(overlay);
        // The temporary stream closes at the end of the statement, so each file is complete on
        // disk before the root is switched.
        for (auto& [name, data] : files) std::ofstream(overlay / name, std::ios::binary) << data;
        Engine::Resources::SetRoot(overlay);
    }

    std::shared_ptr<TolqTest::RecordingRuntime> runtime;
    fs::path overlay;
};

TEST_F(SdkStartTest, ServicesStartInOrderWithTheirDecryptedConfigurationAndAdsComeLater) {
    EXPluginSDKUtil::Init(launchKey());
    // No frame has run yet, so the ads start is still waiting for its game time.
    EXPECT_EQ(staticCalls(), (std::vector<std::string>{"InitOtherSDK", "InitAnalysis"}));
    EXPECT_EQ(runtime->CallsOf("InitOtherSDK")[0].args[0].AsString(),
              readFile(assets() / "sdk/TQOtherSDKCfg.json"));
    Frames(3, 0.03f);  // 0.09 s
    // 3 x 0.03 s = 0.09 s is just short of the 0.1 s delay, so there are still two calls.
    EXPECT_EQ(staticCalls().size(), 2u);
    // Two more frames make 0.15 s, which is past the delay.
    Frames(2, 0.03f);
    // Has to be an ASSERT: the next line takes the first InitAds record, which wouldn't exist if
    // the ads hadn't started.
    ASSERT_EQ(staticCalls(), (std::vector<std::string>{"InitOtherSDK", "InitAnalysis", "InitAds"}));
    auto initAds = runtime->CallsOf("InitAds")[0];
    EXPECT_EQ(initAds.args[0].AsString(), readFile(assets() / "sdk/TQADSCfg.json"));
    EXPECT_FLOAT_EQ(initAds.args[1].AsFloat(), 1.0f);  // 1 / UI scale without a director
    EXPECT_EQ(initAds.args[2].GetKind(), Java::Value::Kind::Object);  // the listener proxy
    // The four units exist; off the phone the ids are the plain ones outside simplified Chinese.
    EXPECT_NE(TQAdsManager::SP()->Unit("rewardedvideo"), nullptr);
    // CallsOf() matches on the method name whatever the target, so this counts one Create for each
    // of the four units.
    EXPECT_EQ(runtime->CallsOf("Create").size(), 4u);

    EXAnalysis::CustomEvent("解锁关卡s1进度id2");
    auto events = runtime->CallsOf("CustomEvent");
    ASSERT_EQ(events.size(), 1u);
    // The target is the name of the object that InitAnalysis answered with, which shows that the
    // event goes to that object and not to the plug-in class.
    EXPECT_EQ(events[0].target, "analysis");
    EXPECT_EQ(events[0].args[0].AsString(), "解锁关卡s1进度id2");
    // An event sent without a parameter still passes a second argument, and it is null.
    EXPECT_TRUE(events[0].args[1].IsNull());

    // Invokes the back key's handlers directly; the start has hooked the plug-in's exit call to
    // them.
    TQDirector::EscapeButtonMethod().Invoke();
    EXPECT_EQ(staticCalls().back(), "ExiteGame");
}

TEST_F(SdkStartTest, MissingOrForeignConfigurationLeavesThatServiceOff) {
    const std::string other = readFile(assets() / "Resources/TQOtherSDKCfg.bytes");
    // Three cases in one folder: the other-SDK file is good, the analytics file isn't cipher text,
    // and the ads file isn't there at all.
    Resources({{"TQOtherSDKCfg.bytes", other},
               {"TQAnalyticsCfg.bytes", std::string("not encrypted at all")}});
    EXPluginSDKUtil::Init(launchKey());
    // 10 x 0.05 s = 0.5 s is well past the ads delay, so a missing InitAds means the service is
    // off and not merely late.
    Frames(10, 0.05f);
    EXPECT_EQ(staticCalls(), (std::vector<std::string>{"InitOtherSDK"}));
    EXPECT_TRUE(Logged("SDK configuration \"TQAnalyticsCfg\" does not decrypt"));
    // The failure is logged with the resource's name, but the launch key must not reach the log.
    EXPECT_FALSE(Logged(launchKey()));
    EXPECT_EQ(EXADSManager::Adapter(), nullptr);
    // With no adapter the call still returns, with 0.
    EXPECT_EQ(EXADSManager::ShowInterstitial(), 0);
    EXAnalysis::CustomEvent("dropped");
    EXPECT_TRUE(runtime->CallsOf("CustomEvent").empty());
}

}  // namespace
