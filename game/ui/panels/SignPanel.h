#pragma once
// The seven-step daily sign-in calendar.
#include "engine/core/Object.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine
class TQButtonScale;
}  // namespace Tolq

namespace Game {

class SignPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> content;  // holds the step items
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> item;        // the step item template
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> SignBtn;
};

class SignPanelCtrl : public Tolq::TQUICtrlTemplate<SignPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
};

}  // namespace Game
