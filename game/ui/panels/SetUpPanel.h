#pragma once
// The in-level settings: sound, replay, home, help.
#include "engine/core/Object.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class RectTransform;
class Slider;
}  // namespace Engine
class TQButtonScale;
class TQButtonToggle;
}  // namespace Tolq

namespace Game {

class SetUpPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> Box;  // the panel body
    Tolq::Engine::ObjectRef<Tolq::TQButtonToggle> SoundToggle;
    Tolq::Engine::ObjectRef<Tolq::Engine::Slider> SoundSlider;  // volume 0..1
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> ReplayBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> HomeBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> HelpBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> AnswerBtn;
};

class SetUpPanelCtrl : public Tolq::TQUICtrlTemplate<SetUpPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
};

}  // namespace Game
