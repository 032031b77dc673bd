#pragma once
// The in-level HUD: level name, menu, story and tip buttons, stage buttons.
#include <memory>

#include "engine/core/Object.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class GameObject;
class Sprite;
class Text;
}  // namespace Engine
class TQButtonScale;
}  // namespace Tolq

namespace Game {

class GameUI : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> TipBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> StoryBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> MenuBtn;
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> StageBtnBox;  // holds the two stage buttons
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> PreStageBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> NextStageBtn;
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> LevelTxt;
    std::shared_ptr<Tolq::Engine::Sprite> TipLight;  // pictures of the tip button
    std::shared_ptr<Tolq::Engine::Sprite> Default;
};

class GameUICtrl : public Tolq::TQUICtrlTemplate<GameUI> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
};

}  // namespace Game
