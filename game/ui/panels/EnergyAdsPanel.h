#pragma once
// A rewarded video that refills energy.
#include "engine/core/Object.h"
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

class EnergyAdsPanelCtrl : public Tolq::TQUICtrlTemplate<EnergyAdsPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
};

}  // namespace Game
