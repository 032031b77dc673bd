#pragma once
// The analytics adapter over the plug-in: events go to the analytics plug-in as they are.
#include "sdk/analytics/EXAnalysis.h"

namespace Game {

class EXAnalysisAdpater : public IAnalysisAdapter {
public:
    void CustomEvent(std::string_view eventID, const AnalysisParameters& parameters) override;
};

}  // namespace Game
