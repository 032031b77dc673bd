/*
 * Builds the chapter selection screen and starts levels from it. StageScene picks the chapter list
 * for its game mode and clones one card per chapter; each card fills its level buttons from the
 * level table and the player's records. A card's distance from the centre drives both its
 * animation pose and whether its buttons accept clicks. Named button operations reach the cards
 * and the scene through the two call tables.
 */
#include "game/ui/stage/StageScene.h"

#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/ConfigManagers.h"
#include "game/data/EXUserDataManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/stage/StagePlan.h"
#include "sdk/ads/EXADSManager.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

// ---- NumStageItem

void NumStageItem::InitData(ChapterStageItem* root, const std::string& levelID,
                            const std::string& img, std::int32_t levelNum, std::int32_t lockType) {
    SetLevelPicture(m_Img.Get(), img);
    m_levelID = levelID;
    m_root = root;
    if (Text* t = m_NumTxt.Get()) t->SetText(std::to_string(levelNum));
    SetLockType(lockType);
    // Needs m_levelID and the lock type set above, since the pip count is worked out from both. It
    // appends pips, so InitData is meant to run once per button.
    updatePlan();
}

// Changes colour and click behaviour only; pips already drawn are not recounted.
void NumStageItem::SetLockType(std::int32_t v) {
    ShowLockColour(m_Img.Get(), v);
    m_lockType = v;
}

void NumStageItem::updatePlan() {
    AddPips(m_PlanBox.Get(), CountPlan(m_levelID, m_lockType), M_PassImg1, M_PassImg2);
}

void NumStageItem::OnPointerClick(PointerEventData&) {
    // A click starts the level only if it is unlocked and its card is exactly centred; a button
    // whose card is gone ignores it.
    ChapterStageItem* card = m_root.Get();
    if (m_lockType != LevelLock::Locked && card && card->isCanClick)
        LevelManager::SP()->CreateLevel(m_levelID);
}

// ---- ChapterStageItem

void ChapterStageItem::Awake() {
    m_self = static_cast<RectTransform*>(gameObject()->transform());
}

void ChapterStageItem::InitData(const std::shared_ptr<const ChapterStageVo>& vo) {
    SetLevelPicture(m_Img.Get(), vo->Img);
    if (Text* t = m_ChapterName.Get()) t->SetText(ShownName("ChapterName", vo->ID, vo->Name));
    id = vo->ID;
    auto* user = EXUserDataManager::SP();
    for (std::size_t i = 0; i < m_Levels.size(); ++i) {
        StageItem* button = m_Levels[i].Get();
        if (!button) continue;
        if (i >= vo->Levels.size()) {
            // The card has more buttons than the chapter has levels: the rest stay
            // hidden.
            button->gameObject()->SetActive(false);
            continue;
        }
        const std::string& levelID = vo->Levels[i];
        auto level = LevelVoCfgMgr::SP()->GetConfig(levelID);
        if (!level) {
            // A level named by the chapter but absent from the level table is logged and its
            // button hidden, while the rest of the card still fills.
            Log::Error(Cat("Configs/ChapterStageVoCfg: chapter \"", vo->ID, "\" names level \"",
                           levelID, "\", which Configs/LevelCfg does not have"));
            button->gameObject()->SetActive(false);
            continue;
        }
        if (auto record = user->GetLevelData(level->ID)) {
            button->InitData(this, levelID, level->Img, level->AnswerID, record->Type);
            // Remembers the level ClickGQ will start. The last open one wins: with types passed,
            // open, locked it is the second level.
            if (record->Type == LevelLock::Open) m_levelID = record->ID;
        } else {
            button->InitData(this, levelID, level->Img, level->AnswerID, LevelLock::Locked);
        }
    }
    // With no open level, as when all are passed, the card falls back to the chapter's first
    // level.
    if (m_levelID.empty() && !vo->Levels.empty()) m_levelID = vo->Levels[0];
}

void ChapterStageItem::ClickGQ() {
    // The test is whether the player has a record for the level; without one the click does
    // nothing.
    if (EXUserDataManager::SP()->GetLevelData(m_levelID))
        LevelManager::SP()->CreateLevel(m_levelID);
}

void ChapterStageItem::SetPosition(float x) {
    if (RectTransform* self = m_self.Get()) self->SetAnchoredPosition({x, 0});
    // Must be set before UpdatePosition, which adds its argument to this resting place.
    defaultPos = {x, 0};
    UpdatePosition(x);
}

void ChapterStageItem::UpdatePosition(float p) {
    const float t = defaultPos.x + p;
    // The pose is 1 at the centre and falls evenly on both sides: a quarter of kPoseRange to the
    // left or right gives 0.75, the full range gives 0.
    m_pose = t > 0 ? 1 - t / kPoseRange : t < 0 ? 1 + t / kPoseRange : 1;
    isCanClick = t == 0;
    if (Animator* anim = m_anim.Get()) {
        if (anim->isActiveAndEnabled()) anim->Play("NumStageItem", 0, m_pose);
        // Speed 0 holds the animation at the pose just set, so it changes only when the position
        // does.
        anim->SetSpeed(0);
    }
}

namespace {
// The strings must equal the m_Method text set on the scene's buttons; a changed name here leaves
// such a button without a receiver.
constexpr std::array<SceneCall<ChapterStageItem>, 1> kCardCalls{{
    {"ClickGQ", [](ChapterStageItem& c, const std::string&) { c.ClickGQ(); }},
}};
constexpr std::array<SceneCall<StageScene>, 2> kStageCalls{{
    {"onClickHome", [](StageScene& s, const std::string&) { s.onClickHome(); }},
    {"onClickPF", [](StageScene& s, const std::string&) { s.onClickPF(); }},
}};
}  // namespace

bool ChapterStageItem::RunCall(std::string_view method, const std::string& arg) {
    // The type is spelled out because the array converts to a span only when the template argument
    // is given and not deduced.
    return RunSceneCall<ChapterStageItem>(kCardCalls, *this, method, arg);
}
bool ChapterStageItem::HasCall(std::string_view method) const {
    return HasSceneCall<ChapterStageItem>(kCardCalls, method);
}

// ---- StageScene

const std::vector<std::shared_ptr<const ChapterStageVo>>& StageScene::ChaptersOf(GameType type) {
    auto* table = ChapterStageVoCfgMgr::SP();
    switch (type) {
        case GameType::gszhanv:
            return table->ChapterZhanvVoList();
        case GameType::gszhanan:
            return table->ChapterZhananVoList();
        // The two flat modes, zhanv and zhanan, both end up here and get the general stage list.
        default:
            return table->ChapterStageVoList();
    }
}

void StageScene::Start() {
    EXADSManager::HideBanner(EXADSManager::BannerAdsID);
    m_Lists = ChaptersOf(m_gametype);
    ChapterStageItem* templ = m_ItemTemplate.Get();
    RectTransform* box = m_Box.Get();
    if (!templ || !box) {
        Log::Error(Cat("StageScene on '", gameObject()->PathFrom(),
                       "': m_ItemTemplate and m_Box must both be set"));
        return;
    }
    for (std::size_t i = 0; i < m_Lists.size(); ++i) {
        GameObject* go = GameObject::Instantiate(templ->gameObject(), box->gameObject());
        go->SetName("Chapter_" + m_Lists[i]->ID);
        // Activated before the calls below because SetPosition moves the card through m_self,
        // which Awake fills; while m_self is empty the card is not moved.
        go->SetActive(true);
        auto* card = go->GetComponent<ChapterStageItem>();
        card->InitData(m_Lists[i]);
        // Each card widens the box by two spacings but sits one spacing after the previous: three
        // cards stand at 1, 2 and 3 spacings in a box widened by 6.
        box->SetSizeDelta(box->sizeDelta() + Vector2{2 * ChapterStageItem::kSpacing, 0});
        card->SetPosition(ChapterStageItem::kSpacing * static_cast<float>(i + 1));
    }
}

void StageScene::onClickHome() {
    LevelManager::LoadScene("Welcome");
}

bool StageScene::RunCall(std::string_view method, const std::string& arg) {
    return RunSceneCall<StageScene>(kStageCalls, *this, method, arg);
}
bool StageScene::HasCall(std::string_view method) const {
    return HasSceneCall<StageScene>(kStageCalls, method);
}

}  // namespace Game

// Has no fields of its own but is registered because NumStageItem names it as its base.
TOLQ_COMPONENT(Game::StageItem, "StageItem") {}
TOLQ_COMPONENT(Game::NumStageItem, "NumStageItem") {
    using N = Game::NumStageItem;
    t.Base<Game::StageItem>();
    t.Field("m_NumTxt", &N::m_NumTxt);
    t.Field("m_Img", &N::m_Img);
    t.Field("m_PlanBox", &N::m_PlanBox);
    // M_PassImg1 is the picture for reached pips and M_PassImg2 for unreached ones, as updatePlan
    // passes them.
    t.Field("M_PassImg1", &N::M_PassImg1);
    t.Field("M_PassImg2", &N::M_PassImg2);
}
TOLQ_COMPONENT(Game::ChapterStageItem, "ChapterStageItem") {
    using C = Game::ChapterStageItem;
    t.Field("m_ChapterName", &C::m_ChapterName);
    t.Field("m_Levels", &C::m_Levels);
    t.Field("m_Img", &C::m_Img);
    t.Field("m_anim", &C::m_anim);
}
TOLQ_COMPONENT(Game::StageScene, "StageScene") {
    using S = Game::StageScene;
    t.Field("m_ItemTemplate", &S::m_ItemTemplate);
    t.Field("m_Box", &S::m_Box);
    t.Field("m_SelectedItem", &S::m_SelectedItem);
    t.Field("m_gametype", &S::m_gametype);
}
