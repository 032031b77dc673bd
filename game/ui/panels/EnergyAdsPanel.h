#pragma once
// A rewarded video that refills energy.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
class TQButtonScale;
}  // namespace Tolq

namespace Game {

class EnergyAdsPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> AdsBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> CloseBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> addBtn;
};

// Offers a rewarded video: the panel closes at once, and only a video watched to the end adds
// EnergyAwardAds (up to EnergyMax) and redraws a shown energy panel.
class EnergyAdsPanelCtrl : public Tolq::TQUICtrlTemplate<EnergyAdsPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;

    void AddEnergy();

protected:
    void created() override;

private:
    void _Ads();
    void _AddEnergy(std::string_view tag, Tolq::Args args);
};

}  // namespace Game
