#pragma once
// A clean engine plus the SDK's process-wide state: a scheduler and an event bus of the test's own,
// English; the engine reset empties the main-thread queue, sets plain ad ids and drops what the
// SDK keeps across a run.
#include <string_view>
#include <vector>

#include "engine/java/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQSchedule.h"
#include "framework/director/TQDirector.h"
#include "sdk/ads/AdsUtils.h"
#include "sdk/ads/EXADSManager.h"
#include "sdk/ads/TQAdsManager.h"
#include "sdk/analytics/EXAnalysis.h"
#include "sdk/plugin/Loom.h"
#include "sdk/plugin/TQPluginSDKAndroid.h"
#include "support/EngineFixture.h"

namespace TolqTest {

class SdkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tolq::TQSchedule::SetSP(&schedule);
        Tolq::TQEventManager::SetSP(&events);
        Tolq::Engine::Platform::SetSystemLanguage("en-US");
    }
    // The SDK's state goes with the engine reset (each holder's reset hook), while the test's
    // bus and scheduler and the Java runtime are still there.
    void TearDown() override {
        Tolq::TQDirector::EscapeButtonMethod().Clear();
        Game::EXAnalysis::Init(nullptr);
        EngineTest::TearDown();
        Tolq::Engine::Java::SetRuntime(nullptr);
        Tolq::TQEventManager::SetSP(nullptr);
        Tolq::TQSchedule::SetSP(nullptr);
    }

    Tolq::TQSchedule schedule;
    Tolq::TQEventManager events;
};

// The ends of rewarded videos as a handler hears them.
struct VideoEnds {
    std::vector<bool> got;
    void On(std::string_view, Tolq::Args a) { got.push_back(a[0].AsBool()); }
};

}  // namespace TolqTest
