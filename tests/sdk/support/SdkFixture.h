#pragma once
// A clean engine plus the SDK's process-wide state: a scheduler and an event bus of the test's own,
// an empty main-thread queue, plain ad ids, English; everything the SDK keeps across a run is
// dropped again afterwards.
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
        Tolq::Loom::ResetForTests();
        Tolq::Engine::Platform::SetSystemLanguage("en-US");
        Game::EXADSManager::SetLanguageSource(nullptr);
        Game::EXADSManager::ResetIds();
        Game::AdsUtils::SP()->ResetForTests();
    }
    void TearDown() override {
        Tolq::TQDirector::EscapeButtonMethod().Clear();
        Game::AdsUtils::SP()->ResetForTests();
        Game::EXADSManager::Init(nullptr);
        Game::EXADSManager::ResetIds();
        Game::EXAnalysis::Init(nullptr);
        Tolq::TQAdsManager::ResetForTests();
        Tolq::TQPluginSDKMgr::ResetForTests();
        Tolq::TQPluginSDKAndroid::ResetForTests();
        Tolq::Loom::ResetForTests();
        Tolq::Engine::Java::SetRuntime(nullptr);
        Tolq::TQEventManager::SetSP(nullptr);
        Tolq::TQSchedule::SetSP(nullptr);
        EngineTest::TearDown();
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
