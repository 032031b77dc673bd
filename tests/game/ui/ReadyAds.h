#pragma once
// An ads adapter whose rewarded video is always ready: it counts the videos asked for, and the
// test ends each one by publishing EXADSManager::RewardedVideoOver_ADS itself.
#include <string>

#include "sdk/ads/EXADSManager.h"

namespace TolqTest {

struct ReadyAds : Game::IADSAdapter {
    int shown = 0;
    void ShowBanner(const std::string&) override {}
    void ShowBanner(const std::string&, Tolq::Engine::Vector2, Tolq::Engine::Camera*) override {}
    void HideBanner(const std::string&) override {}
    void ForceUpdatePosition(const std::string&, int, int) override {}
    void PreLoadInterstitial() override {}
    void PreLoadRewardedVideo() override {}
    int ShowInterstitial() override { return 0; }
    int ShowRewardedVideo() override { return ++shown, 0; }
    bool AdsIsPermission(const std::string&) override { return true; }
    bool AdsIsReady(const std::string&) override { return true; }
};

}  // namespace TolqTest
