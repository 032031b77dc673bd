#pragma once
// The player's energy, and the way to more.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/math/Math.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class Text;
}  // namespace Engine
class TQButtonScale;
}  // namespace Tolq

namespace Game {

class EnergyPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> energyNum;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> AddEnergyBtn;
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> LastTime;
};

// Shows the energy, red while too low to open a choice dialogue, green when full; redraws on
// "RefreshEnergyPanel"; its button opens the energy ads panel.
class EnergyPanelCtrl : public Tolq::TQUICtrlTemplate<EnergyPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
    ~EnergyPanelCtrl() override;

    static Tolq::Engine::Color EnergyColor(std::int32_t energy);

    void init() { RefreshData(); }
    void BtnOnclick();
    void RefreshData();

protected:
    void created() override;
    void showed() override { RefreshData(); }

private:
    void _onRefresh(std::string_view target, Tolq::Args args) { RefreshData(); }
};

}  // namespace Game
