/*
 * Drives the in-level HUD: the stage arrows, the level name plate, and the menu, story and hint
 * buttons. Clicks mostly turn into bus events that other code carries out, while events coming
 * back set which arrows show and whether they react. The arrow box has a bit mask of reasons to be
 * hidden, so separate callers can hide it without undoing each other. created() and destoryed()
 * mirror each other: handlers, clicks and the shared drag layer are set up in one and released in
 * the other.
 */
#include "game/ui/panels/GameUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "game/data/ConfigManagers.h"
#include "game/data/ConfigRecords.h"
#include "game/level/EXEvent.h"
#include "game/level/EXHelpUtils.h"
#include "game/level/GameTManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIConfig.h"
#include "game/ui/panels/StoryAnswer.h"
#include "game/ui/stage/StagePlan.h"
#include "sdk/ads/AdsUtils.h"
#include "sdk/analytics/EXAnalysis.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

namespace {
// Without an event bus the event is dropped silently.
void Publish(std::string_view tag, std::initializer_list<Variant> args) {
    if (auto* bus = TQEventManager::SP()) bus->ExecuteEvent(tag, args);
}
// A missing argument or one of another type counts as false, so callers need no check of their
// own.
bool boolArg(Args args, std::size_t i) {
    return i < args.size() && args[i].GetKind() == Variant::Kind::Bool && args[i].AsBool();
}
// Accepts Int32 values alone; a number of another kind gives the fallback.
std::int32_t intArg(Args args, std::size_t i, std::int32_t fallback) {
    return i < args.size() && args[i].GetKind() == Variant::Kind::Int32 ? args[i].AsInt()
                                                                        : fallback;
}
void showButton(const ObjectRef<TQButtonScale>& b, bool shown) {
    if (TQButtonScale* button = b.Get()) button->gameObject()->SetActive(shown);
}
}  // namespace

void GameUICtrl::created() {
    // No reason to hide the arrow box yet. The box itself is not touched until the first
    // visibility change.
    m_VisbleTag = 0;
    if (TQEventManager* bus = TQEventManager::SP()) {
        bus->AddEvent(EXEvent::EXUI_GameUI_UpdateStageBtn,
                      TQEventHandler::Bind<&GameUICtrl::onUpdateStageBtn>(this), this);
        bus->AddEvent(EXEvent::EXUI_GameUI_VisbleStageBtnBox,
                      TQEventHandler::Bind<&GameUICtrl::onVisbleStageBtnBox>(this), this);
        bus->AddEvent(EXEvent::EXUI_GameUI_AddChild,
                      TQEventHandler::Bind<&GameUICtrl::onAddChild>(this), this);
        bus->AddEvent(EXEvent::GameTouchBan,
                      TQEventHandler::Bind<&GameUICtrl::onGameTouchBan>(this), this);
    }
    GameUI* view = View();
    // Shared beyond this class, so destoryed() resets it. It is null if the view's transform is
    // not a RectTransform.
    EXHelpUtils::ItemDragLayer = dynamic_cast<RectTransform*>(view->transform());
    bindClicks(true);
    if (Text* txt = view->LevelTxt.Get()) {
        // The level id as the level itself sees it: a level opened by its scene name (an author's
        // preview, a QA run) has no current record but is still that level.
        const std::string id = GameTManager::CurrentLevelId();
        const std::shared_ptr<const ZhanvLevelNameCfg> name =
            ZhanvLevelNameCfgMgr::SP()->GetConfig(id);
        // An id without a name record gives an empty text, which also hides the plate below.
        txt->SetText(name ? ShownName("LevelName", id, name->Name) : std::string());
        // Story levels have no name: an empty plate over the scene would look broken.
        if (Transform* plate = txt->transform()->parent())
            plate->gameObject()->SetActive(!txt->text().empty());
    }
}

void GameUICtrl::destoryed() {
    // The energy panel is hidden together with the HUD, whichever way the HUD is destroyed.
    Publish(TQUIEvent::UIHide, {Variant(WordGameUIConfig::EnergyPanel)});
    EXHelpUtils::ItemDragLayer.Reset();
    bindClicks(false);
    if (TQEventManager* bus = TQEventManager::SP()) bus->RemoveAllEvent(this);
}

// One list of button and handler pairs serves both directions, so a button added here is also
// unbound. Buttons missing from the prefab are skipped.
void GameUICtrl::bindClicks(bool bind) {
    GameUI* view = View();
    if (!view) return;
    auto wire = [bind](const ObjectRef<TQButtonScale>& ref, const Delegate<void()>& d) {
        if (TQButtonScale* b = ref.Get()) {
            if (bind)
                b->onClick.Add(d);
            else
                b->onClick.Remove(d);
        }
    };
    wire(view->PreStageBtn, Delegate<void()>::Bind<&GameUICtrl::onClickPreStage>(this));
    wire(view->NextStageBtn, Delegate<void()>::Bind<&GameUICtrl::onClickNextStage>(this));
    wire(view->TipBtn, Delegate<void()>::Bind<&GameUICtrl::onClickTipBtn>(this));
    wire(view->StoryBtn, Delegate<void()>::Bind<&GameUICtrl::onClickStory>(this));
    wire(view->MenuBtn, Delegate<void()>::Bind<&GameUICtrl::onClickMenuBtn>(this));
}

void GameUICtrl::onUpdateStageBtn(std::string_view, Args args) {
    GameUI* view = View();
    if (!view) return;
    // Code 0 shows Next, 1 shows both arrows and 2 shows Pre. Any other code, and the fallback -1,
    // hides both.
    const std::int32_t code = intArg(args, 0, -1);
    showButton(view->PreStageBtn, code == 2 || code == 1);
    showButton(view->NextStageBtn, code == 1 || code == 0);
}

void GameUICtrl::onVisbleStageBtnBox(std::string_view, Args args) {
    // A missing mask becomes 0, which changes no bit; the box is then just set again from the bits
    // already held.
    visbleStageBtnBox(boolArg(args, 0), intArg(args, 1, 0));
}

// Each mask bit is one reason to hide the box. Hiding with 1 and then 2 gives 3; showing with 1
// leaves 2, so the box stays hidden until 2 is shown as well. Hiding twice with the same bit needs
// a single show to undo.
void GameUICtrl::visbleStageBtnBox(bool visible, std::int32_t mask) {
    if (visible)
        m_VisbleTag &= ~mask;
    else
        m_VisbleTag |= mask;
    // The bits are updated even without a view; the box follows them when there is one.
    if (GameUI* view = View())
        if (GameObject* box = view->StageBtnBox.Get()) box->SetActive(m_VisbleTag == 0);
}

void GameUICtrl::onClickNextStage() {
    // Hides the arrows before asking for the change, so a handler that clears the bit during the
    // event is not overruled afterwards. Nothing in this class clears the switch bit by itself: a
    // visibility event with the same mask has to do it, or the arrows stay hidden.
    visbleStageBtnBox(false, EXHelpUtils::StageVisbleBox_Switch_Mask);
    Publish(EXEvent::ChangeStage, {Variant(1)});
}

void GameUICtrl::onClickPreStage() {
    visbleStageBtnBox(false, EXHelpUtils::StageVisbleBox_Switch_Mask);
    Publish(EXEvent::ChangeStage, {Variant(-1)});
}

void GameUICtrl::onGameTouchBan(std::string_view, Args args) {
    GameUI* view = View();
    if (!view) return;
    // Despite the event's name, true means touch is allowed; false or a missing argument bans it.
    const bool allowed = boolArg(args, 0);
    // The arrows are disabled, not hidden, so their visibility stays with the stage code and the
    // mask. The menu, story and hint buttons are not affected.
    if (TQButtonScale* b = view->NextStageBtn.Get()) b->SetEnabled(allowed);
    if (TQButtonScale* b = view->PreStageBtn.Get()) b->SetEnabled(allowed);
}

// Adopts a view sent by other code, such as an AnswerPanel shown without a parent. A wrong
// argument or a missing HUD view is logged and nothing is moved.
void GameUICtrl::onAddChild(std::string_view, Args args) {
    GameUI* view = View();
    TQUIBaseView* child = !args.empty() && args[0].GetKind() == Variant::Kind::Object
                              ? dynamic_cast<TQUIBaseView*>(args[0].AsObject())
                              : nullptr;
    if (!view || !child) {
        Log::Error("GameUI: \"EXUI_GameUI_AddChild\" needs a UI view as argument 0");
        return;
    }
    // Passing false keeps the child's local placement, so it is laid out relative to the HUD and
    // not held at its old world position.
    child->gameObject()->SetParent(view->gameObject(), false);
    // AnswerPanel::Show() does not activate a view without a parent, so it would stay as inactive
    // as it was without this line.
    child->gameObject()->SetActive(true);
}

void GameUICtrl::onClickMenuBtn() {
    Publish(TQUIEvent::UIShow, {Variant(EXUIConfig::SetUpPanel)});
}

void GameUICtrl::onClickStory() {
    Publish(TQUIEvent::UIShow, {Variant(WordGameUIConfig::StoryPanle)});
}

void GameUICtrl::onClickTipBtn() {
    // The outcome arrives later through onTipHandle(), so nothing is given at the click itself.
    AdsUtils::SP()->ShowRewardedVideo(TQEventHandler::Bind<&GameUICtrl::onTipHandle>(this));
}

void GameUICtrl::onTipHandle(std::string_view, Args args) {
    // Recorded before the result is looked at, so a video that earned no reward is counted too.
    EXAnalysis::CustomEvent("激励视频" + LevelManager::SP()->CurLevelVo()->ID + "进度");
    if (boolArg(args, 0)) GetAnswer();
}

void GameUICtrl::GetAnswer() {
    // The level the story manager plays, also when the scene was opened by name.
    index = PlayStoryAnswer(GameTManager::CurrentLevelId()).index;
    Publish(EXEvent::EXUI_GameUI_UpdateTipBtn, {});
}

}  // namespace Game

TOLQ_COMPONENT(Game::GameUI, "GameUI") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("TipBtn", &Game::GameUI::TipBtn);
    t.Field("StoryBtn", &Game::GameUI::StoryBtn);
    t.Field("MenuBtn", &Game::GameUI::MenuBtn);
    t.Field("StageBtnBox", &Game::GameUI::StageBtnBox);
    t.Field("PreStageBtn", &Game::GameUI::PreStageBtn);
    t.Field("NextStageBtn", &Game::GameUI::NextStageBtn);
    t.Field("LevelTxt", &Game::GameUI::LevelTxt);
    t.Field("TipLight", &Game::GameUI::TipLight);
    t.Field("Default", &Game::GameUI::Default);
}
