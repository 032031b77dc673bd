#include "sdk/analytics/EXAnalysisAdpater.h"

#include "sdk/plugin/TQPluginSDK.h"

namespace Game {

void EXAnalysisAdpater::CustomEvent(std::string_view eventID,
                                    const AnalysisParameters& parameters) {
    // The adapter is installed only after the analytics plug-in was made; a missing one drops.
    if (auto* plugin = Tolq::TQPluginSDKMgr::TQAnalysisPlugin())
        plugin->CustomEvent(std::string(eventID), parameters);
}

}  // namespace Game
