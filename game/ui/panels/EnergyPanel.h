#pragma once
// The player's energy, and the way to more.
#include "engine/core/Object.h"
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

class EnergyPanelCtrl : public Tolq::TQUICtrlTemplate<EnergyPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
};

}  // namespace Game
