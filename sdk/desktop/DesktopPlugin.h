#pragma once
// The C++ desktop plug-in: answers the plug-in's Java calls where no JVM is wanted, so every flow
// of the game plays on a desktop. Ads load after a short delay and fail at a set rate, the
// rewarded video plays as an in-game overlay, interstitials and banners show as labelled
// placeholders, dialogs are drawn in the game, and the back key asks "leave the game?". Every
// callback comes from the plug-in's own worker thread, in the order the plug-in made it.
#include <memory>
#include <string>

#include "engine/java/JavaBridge.h"

namespace Tolq::DesktopPlugin {

struct Settings {
    float loadDelay = 0.5f;     // seconds from LoadAds to its answer (real time)
    float failRate = 0.0f;      // share of loads that fail, 0..1
    float videoSeconds = 3.0f;  // length of a rewarded video
    std::string channel = "default";
};

// The settings as the plug-in uses them: the "desktop" block of the ads configuration, then the
// build settings "desktopAdsLoadDelay", "desktopAdsFailRate", "desktopVideoSeconds" and
// "desktopChannel" (the command line sets these).
Settings CurrentSettings();

// A new desktop plug-in runtime (install it with Java::SetRuntime).
std::shared_ptr<Engine::Java::Runtime> Create();

// Waits until the plug-in's worker has sent every callback that is due (tests).
void WaitIdle();

}  // namespace Tolq::DesktopPlugin
