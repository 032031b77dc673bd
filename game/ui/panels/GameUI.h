#pragma once
// The in-level HUD: level name, menu, story and tip buttons, stage buttons, and the layer that
// dragged item pictures and adopted panels live in.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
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

    // Reasons the stage-button box is hidden (EXHelpUtils' masks); shown only while 0.
    std::int32_t VisbleTag() const { return m_VisbleTag; }
    // The saved story step's place in its chapter, from the last answer (-1: not found).
    std::int32_t Index() const { return index; }

    // Plays the answer of the current story step in the dialogue panel, by itself.
    void GetAnswer();

protected:
    void created() override;
    void destoryed() override;

private:
    void onClickPreStage();
    void onClickNextStage();
    void onClickStory();
    void onClickMenuBtn();
    void onClickTipBtn();
    void onTipHandle(std::string_view tag, Tolq::Args args);
    void onUpdateStageBtn(std::string_view tag, Tolq::Args args);
    void onVisbleStageBtnBox(std::string_view tag, Tolq::Args args);
    void onAddChild(std::string_view tag, Tolq::Args args);
    void onGameTouchBan(std::string_view tag, Tolq::Args args);
    void visbleStageBtnBox(bool visible, std::int32_t mask);
    void bindClicks(bool bind);

    std::int32_t m_VisbleTag = 0;
    std::int32_t index = -1;
};

}  // namespace Game
