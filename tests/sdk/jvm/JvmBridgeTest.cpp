// The plug-in bridge on an embedded JVM with the Java double of the plug-in: every call reaches
// the Java side with its arguments, callbacks from the double's threads reach the main thread in
// the order it made them, dialogs report once, and Java failures surface in the caller.
#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/java/JavaBridge.h"
#include "engine/jvm/JvmRuntime.h"
#include "engine/platform/Platform.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQSchedule.h"
#include "sdk/plugin/Loom.h"
#include "sdk/plugin/TQDialogManager.h"
#include "sdk/plugin/TQPluginSDKAndroid.h"
#include "support/EngineFixture.h"

namespace {

using namespace Tolq;
namespace Java = Tolq::Engine::Java;

// Drives the plug-in managers against a running JVM and compares what the Java double logged or
// called back with what C++ sent or received. The fixture installs the runtime, the message pump
// and Loom before it creates the plug-in system. Calls go out through TQPluginSDKMgr or
// TQDialogManager and come back as text from TakeLog, which is split by line here. Ad callbacks
// travel the other way: Listener hears them on Java threads and hands them to Loom, and they are
// recorded once a frame runs the queue. Tests that wait for an answer must therefore keep running
// frames.
std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Records which callbacks came, on which thread, and in which order they ran on the main thread.
struct Listener : ITQADSListener {
    // Taken when the fixture is constructed, which GoogleTest does on the thread that runs the
    // test.
    std::thread::id main = std::this_thread::get_id();
    // Atomic because note() runs on the double's threads. The vector below needs no lock, since
    // only the queued action appends to it.
    std::atomic<int> offMain{0};
    std::vector<std::string> ran;
    // Checks the arriving thread at once but records the text inside the queued action, so ran
    // shows the order in which Loom ran the callbacks.
    void note(std::string what) {
        if (std::this_thread::get_id() != main) ++offMain;
        Loom::QueueOnMainThread(
            [this](const Variant& v) {
                EXPECT_EQ(std::this_thread::get_id(), main);
                ran.push_back(v.AsString());
            },
            Variant(std::move(what)));
    }
    void onAdLoaded(const std::string& id) override { note("loaded " + id); }
    void onAdFailedToLoad(const std::string& id, const std::string& why) override {
        note("failed " + id + " " + why);
    }
    void onAdStarted(const std::string& id) override { note("started " + id); }
    void onAdOpened(const std::string& id) override { note("opened " + id); }
    void onAdClosed(const std::string& id) override { note("closed " + id); }
    void onAdLeftApplication(const std::string& id) override { note("left " + id); }
    void onAdRewarded(const std::string& id, const std::string& type, float amount) override {
        // std::to_string prints six decimals, so an amount of 1.5 ends the text as 1.500000.
        note("rewarded " + id + " " + type + " " + std::to_string(amount));
    }
    void onAdCompleted(const std::string& id) override { note("completed " + id); }
};

class JvmBridgeTest : public TolqTest::EngineTest {
protected:
    // The runtime must be in place before the first class lookup. Static state on the Java side
    // can outlast a test in the same process, so the log and the reward type are set anew each
    // time; one test leaves the type at "close".
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Platform::SetBuildSetting("javaPackage", "com.tolqstudio.plugin");
        Java::SetRuntime(Java::StartJvm({TOLQ_PLUGIN_DOUBLE_JAR}));
        Java::InstallMessagePump();
        Loom::Initialize();
        sdk = Java::Class("com.tolqstudio.plugin.TQPluginSDK");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // the class.
        ASSERT_TRUE(sdk.IsValid());
        // Takes off whatever was logged so far, because the first test compares the whole log and
        // expects it to begin with its own first call.
        sdk.CallStatic("TakeLog");
        sdk.CallStatic("SetRewardType", {"complete"});
        Java::Class("com.tolqstudio.plugin.TQDialogManager").CallStatic("SetAutoAnswer", {""});
        system = TQPluginSDKAndroid::Create();
        TQPluginSDKMgr::Init(system);
        TQPluginSDKMgr::SetADSListener(&listener);
    }
    void TearDown() override {
        EngineTest::TearDown();  // the plug-ins' Java handles go while the JVM runs
        Java::SetRuntime(nullptr);
    }
    std::vector<std::string> TakeLog() { return lines(sdk.CallStatic("TakeLog").AsString()); }
    // Frames until n callbacks ran on the main thread (the double answers after 20 ms).
    void WaitFor(std::size_t n) {
        // At most 400 rounds of 5 ms plus a frame, so two seconds or somewhat more. On a timeout
        // it returns quietly and the caller's comparison reports the failure. The count is a total
        // for the whole test, because ran is not cleared between waits.
        for (int i = 0; i < 400 && listener.ran.size() < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frames(1);
        }
    }

    Java::Class sdk;
    std::shared_ptr<TQPluginSDKAndroid> system;
    Listener listener;
};

// The log is compared as one list, so a lost, doubled or reordered call fails just as a wrong
// argument does.
TEST_F(JvmBridgeTest, EveryPluginCallReachesTheJavaSideWithItsArguments) {
    TQPluginSDKMgr::InitADS("{\"ads\":1}", 0.5f);
    TQPluginSDKMgr::InitAnalysis("{\"analytics\":1}");
    TQPluginSDKMgr::InitOtherSDK("{\"other\":1}");
    auto* ads = TQPluginSDKMgr::TQADSPlugin();
    ads->Create("banner");
    ads->ShowAds("banner-zh");
    ads->HideAds("banner");
    ads->ForceUpdatePosition("rect", 120, -4);
    EXPECT_FALSE(ads->AdsIsReady("rect"));
    EXPECT_TRUE(ads->IsPermission("rewardedvideo"));
    ads->Destory("rect");
    // An event without parameters arrives in Java as null. The next one shows the conversions: the
    // int 3 becomes a Double and prints as 3.0, while s1 stays a String.
    TQPluginSDKMgr::TQAnalysisPlugin()->CustomEvent("激励视频s1进度", {});
    TQPluginSDKMgr::TQAnalysisPlugin()->CustomEvent(
        "level", {{"id", Variant("s1")}, {"stars", Variant(3)}, {"time", Variant(12.5f)}});
    TQPluginSDKMgr::TQOtherSDKPlugin()->CustomMethod("OppoGameCenter", "JumpLeisureSubject");
    TQPluginSDKMgr::ExiteGame();
    EXPECT_EQ(TQPluginSDKMgr::ChannelName(), "double");
    auto* dialogs = TQDialogManager::SP();
    auto d = dialogs->ShowDialogClose("", "视频广告未填充!", "关闭");
    dialogs->ShowDialogOK("T", "M", "OK", "Cancel");
    dialogs->ShowDialog("T", "M");
    dialogs->DissmissDialog(d->ID);
    EXPECT_GT(d->ID, 0);
    // The Java side numbers the dialogs, so the expected lines are built from the first ID: if
    // that is 4, the next two must be 5 and 6, and the dismissal must name 4.
    const std::string id = std::to_string(d->ID);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "InitAds {\"ads\":1} 0.5",
                             "InitAnalysis {\"analytics\":1}",
                             "InitOtherSDK {\"other\":1}",
                             "Create banner",
                             "ShowAds banner-zh",
                             "HideAds banner",
                             "ForceUpdatePosition rect 120 -4",
                             "AdsIsReady rect",
                             "IsPermission rewardedvideo",
                             "Destory rect",
                             "CustomEvent 激励视频s1进度 null",
                             "CustomEvent level id=s1:String stars=3.0:Double time=12.5:Double",
                             "CustomMethod OppoGameCenter JumpLeisureSubject",
                             "ExiteGame",
                             "GetChannelName",
                             "TQShowDialogClose |视频广告未填充!|关闭 -> " + id,
                             "TQShowDialogOK T|M|OK|Cancel -> " + std::to_string(d->ID + 1),
                             "TQShowDialog T|M -> " + std::to_string(d->ID + 2),
                             "TQDissmissDialog " + id,
                         }));
}

// The waits use running totals: the load gives 1, the first show adds started, rewarded and closed
// to make 4, and the second show, with no new load, adds three more to make 7.
TEST_F(JvmBridgeTest, CallbacksFromJavaThreadsReachTheMainThreadInOrder) {
    TQPluginSDKMgr::InitADS("{}", 1.0f);
    auto* ads = TQPluginSDKMgr::TQADSPlugin();
    ads->LoadAds("rewardedvideo");
    WaitFor(1);
    EXPECT_TRUE(ads->AdsIsReady("rewardedvideo"));
    ads->ShowAds("rewardedvideo");
    WaitFor(4);
    sdk.CallStatic("SetRewardType", {"close"});
    ads->ShowAds("rewardedvideo");
    WaitFor(7);
    EXPECT_EQ(listener.ran, (std::vector<std::string>{
                                "loaded rewardedvideo", "started rewardedvideo",
                                "rewarded rewardedvideo complete 1.500000", "closed rewardedvideo",
                                "started rewardedvideo", "rewarded rewardedvideo close 1.500000",
                                "closed rewardedvideo"}));
    // Equal to the number of recorded callbacks, so each of them was raised off the main thread
    // and got there through Loom.
    EXPECT_EQ(listener.offMain.load(), 7);
}

// Three answers give two results: the repeated submit finds its dialog already closed, so it is
// logged and runs no handler.
TEST_F(JvmBridgeTest, DialogAnswersFromJavaThreadsReportOnce) {
    std::vector<std::string> got;
    auto* dialogs = TQDialogManager::SP();
    auto ok = dialogs->ShowDialogOK(
        "", "rate?", dialogs->OKLable, dialogs->CancelLable,
        TQDialogHandle::FromCallable([&](bool b) { got.push_back(b ? "yes" : "no"); }));
    auto no = dialogs->ShowDialogOK(
        "", "rate?", dialogs->OKLable, dialogs->CancelLable,
        TQDialogHandle::FromCallable([&](bool b) { got.push_back(b ? "yes" : "no"); }));
    Java::Class dm("com.tolqstudio.plugin.TQDialogManager");
    dm.CallStatic("Answer", {ok->ID, "OnSubmit"});
    dm.CallStatic("Answer", {ok->ID, "OnSubmit"});
    dm.CallStatic("Answer", {no->ID, "OnCancel"});
    // The answers come from Java threads in their own time, so the loop waits for both results and
    // the log line, and gives up after 400 rounds.
    for (int i = 0; i < 400 && (got.size() < 2 || !Logged("undefined id:")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Frames(1);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"yes", "no"}));
    EXPECT_TRUE(Logged("undefined id:" + std::to_string(ok->ID)));
    EXPECT_EQ(dialogs->OpenCount(), 0u);
}

// Two kinds of failure are kept apart: a Java exception or an unmatched method on an existing
// class throws JavaError, while a class that cannot be found gives an invalid Class whose calls
// return null.
TEST_F(JvmBridgeTest, JavaFailuresSurfaceInTheCaller) {
    try {
        sdk.CallStatic("Fail", {"broken plug-in"});
        // Reached only when the call returns normally; without this line a swallowed Java
        // exception would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const Java::JavaError& e) {
        EXPECT_NE(std::string(e.what()).find("IllegalStateException: broken plug-in"),
                  std::string::npos)
            << e.what();
    }
    // The same method succeeds without arguments in the first test, so it is the extra int that
    // makes this call fail.
    EXPECT_THROW(sdk.CallStatic("ExiteGame", {3}), Java::JavaError);
    EXPECT_THROW(sdk.CallStatic("NoSuchMethod"), Java::JavaError);
    EXPECT_FALSE(Java::Class("com.tolqstudio.plugin.Missing").IsValid());
    EXPECT_TRUE(Java::Class("com.tolqstudio.plugin.Missing").CallStatic("Any").IsNull());
}

}  // namespace
