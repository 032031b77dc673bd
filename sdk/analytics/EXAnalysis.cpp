#include "sdk/analytics/EXAnalysis.h"

#include <utility>

namespace Game {

std::shared_ptr<IAnalysisAdapter> EXAnalysis::m_AnalysisAdapter;

void EXAnalysis::Init(std::shared_ptr<IAnalysisAdapter> adapter) {
    m_AnalysisAdapter = std::move(adapter);
}

IAnalysisAdapter* EXAnalysis::Adapter() {
    return m_AnalysisAdapter.get();
}

void EXAnalysis::CustomEvent(std::string_view eventID, const AnalysisParameters& parameters) {
    // A copy of the handle: the adapter may be replaced from inside its own report.
    if (auto adapter = m_AnalysisAdapter) adapter->CustomEvent(eventID, parameters);
}

}  // namespace Game
