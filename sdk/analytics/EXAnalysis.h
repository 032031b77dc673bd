#pragma once
// The game's analytics facade. Reports are dropped until the launch installs an adapter (only when
// the analytics configuration was found), so callers never check whether analytics is there.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"

namespace Game {

using AnalysisParameters = std::map<std::string, Tolq::Variant>;

class IAnalysisAdapter {
public:
    virtual ~IAnalysisAdapter() = default;
    virtual void CustomEvent(std::string_view eventID, const AnalysisParameters& parameters) = 0;
};

class EXAnalysis {
public:
    // Installs the adapter (an empty one switches reporting off again).
    static void Init(std::shared_ptr<IAnalysisAdapter> adapter);
    static IAnalysisAdapter* Adapter();

    // Forwards to the adapter when one is installed; otherwise nothing.
    static void CustomEvent(std::string_view eventID, const AnalysisParameters& parameters = {});

private:
    static std::shared_ptr<IAnalysisAdapter> m_AnalysisAdapter;
};

}  // namespace Game
