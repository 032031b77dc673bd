/*
 * Fills a selection scene with one button per level of its mode and works out the mode's grade
 * panel. Start picks the level list by mode, clones the template for each level and hands the
 * clone its ID, picture, name and lock state; a click on a button that is not locked then starts
 * that level. The panel takes its mode from the scene and reads the player's records itself when
 * it is shown. The level list is static, so each Start replaces it for the whole class.
 */
#include "game/ui/stage/ZNStageScene.h"

#include <array>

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
#include "game/ui/Pinfen.h"
#include "game/ui/stage/StagePlan.h"
#include "game/ui/word/WordGameTool.h"
#include "sdk/ads/EXADSManager.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

// ---- ZNStageItem

void ZNStageItem::InitData(const std::string& levelID, const std::string& img,
                           const std::string& levelName, std::int32_t lockType) {
    SetLevelPicture(m_Img.Get(), img);
    m_levelID = levelID;
    if (Text* t = m_NumTxt.Get()) t->SetText(levelName);
    SetLockType(lockType);
    // Comes last because it reads the level ID and the lock state set above. SetLockType alone
    // recolours the picture and leaves grade and pips as they were.
    updatePlan();
}

void ZNStageItem::SetLockType(std::int32_t v) {
    ShowLockColour(m_Img.Get(), v);
    m_lockType = v;
}

// The grade is written only for a passed level that has a record; otherwise m_Time keeps the text
// it had. The pips are added in every lock state.
void ZNStageItem::updatePlan() {
    if (m_lockType == LevelLock::Passed)
        if (auto record = EXUserDataManager::SP()->GetLevelData(m_levelID))
            if (Text* t = m_Time.Get()) t->SetText(Pinfen::GetPinfen(record->Time));
    AddPips(m_PlanBox.Get(), CountPlan(m_levelID, m_lockType), M_PassImg1, M_PassImg2);
}

void ZNStageItem::OnPointerClick(PointerEventData&) {
    // Only Locked blocks the click, so a passed level can be played again.
    if (m_lockType != LevelLock::Locked) LevelManager::SP()->CreateLevel(m_levelID);
}

// ---- ZNpf

namespace {
void setText(const ObjectRef<Text>& t, const std::string& s) {
    if (Text* text = t.Get()) text->SetText(s);
}

constexpr std::array<SceneCall<ZNpf>, 1> kPfCalls{{
    {"OnClose", [](ZNpf& p, const std::string&) { p.OnClose(); }},
}};
constexpr std::array<SceneCall<ZNStageScene>, 2> kZNCalls{{
    {"onClickHome", [](ZNStageScene& s, const std::string&) { s.onClickHome(); }},
    {"onClickPF", [](ZNStageScene& s, const std::string&) { s.onClickPF(); }},
}};
}  // namespace

void ZNpf::Awake() {
    if (GameObject* g = NoPass.Get()) g->SetActive(false);
    setText(PF, "");
    setText(time, "");
}

void ZNpf::Show() {
    // Works the result out again at every opening, so it follows the records as they stand then.
    zn();
    gameObject()->SetActive(true);
}

void ZNpf::OnClose() {
    gameObject()->SetActive(false);
}

// Adds up the times of all levels and grades their average, provided each one is passed. Three
// levels of 50, 70 and 90 seconds give a total of 210, shown as "03:30", and the grade of 70. An
// empty list never counts as passed, which also keeps the division below from a zero size.
void ZNpf::zn() {
    const auto& levels = ZNStageScene::LevelsOf(gametype);
    auto* user = EXUserDataManager::SP();
    bool allPassed = false;
    double total = 0;
    if (!levels.empty()) {
        // The last level is looked at first: while it is not passed, the result is already known
        // and the scan is skipped.
        auto last = user->GetLevelData(levels.back()->ID);
        if (last && last->Type == LevelLock::Passed) {
            std::size_t passed = 0;
            for (const auto& level : levels) {
                // A passed last level does not prove the earlier ones. One missing or unpassed
                // record ends the scan, so the count stays below the list size and the partial
                // total is not shown.
                auto record = user->GetLevelData(level->ID);
                if (!record || record->Type != LevelLock::Passed) break;
                total += record->Time;
                ++passed;
            }
            allPassed = passed == levels.size();
        }
    }
    if (allPassed) {
        // Without a timer only the total is left out; the grade is still set.
        if (WordTimer* timer = WordGameTool::SP()->Timer()) setText(time, timer->TimeToMS(total));
        setText(PF, Pinfen::GetPinfen(total / static_cast<double>(levels.size())));
        return;
    }
    if (GameObject* g = NoPass.Get()) g->SetActive(true);
}

bool ZNpf::RunCall(std::string_view method, const std::string& arg) {
    return RunSceneCall<ZNpf>(kPfCalls, *this, method, arg);
}
bool ZNpf::HasCall(std::string_view method) const {
    return HasSceneCall<ZNpf>(kPfCalls, method);
}

// ---- ZNStageScene

const std::vector<std::shared_ptr<const LevelVo>>& ZNStageScene::LevelsOf(GameType type) {
    // Every type other than zhanan gets the zhanv levels, which is the fallback that Start logs.
    if (type == GameType::zhanan) return ZhananLevelCfgMgr::SP()->LevelVoList();
    return ZhanvLevelCfgMgr::SP()->LevelVoList();
}

void ZNStageScene::Start() {
    EXADSManager::HideBanner(EXADSManager::BannerAdsID);
    if (m_type != GameType::zhanv && m_type != GameType::zhanan)
        Log::Error(Cat("ZNStageScene on '", gameObject()->PathFrom(), "': m_type ",
                       static_cast<int>(m_type), " is no ZN mode; showing the zhanv levels"));
    if (ZNpf* pf = m_pf.Get()) {
        // The panel needs the mode before its first Show, since zn chooses the levels by it.
        // OnClose then hides the panel until the player asks for it.
        pf->gametype = m_type;
        pf->OnClose();
    }
    // Copies the list of shared pointers, so the level records stay alive as long as this list
    // holds them. It is filled even when the check below ends Start early.
    m_Lists = LevelsOf(m_type);
    ZNStageItem* templ = m_ItemTemplate.Get();
    RectTransform* box = m_Box.Get();
    if (!templ || !box) {
        Log::Error(Cat("ZNStageScene on '", gameObject()->PathFrom(),
                       "': m_ItemTemplate and m_Box must both be set"));
        return;
    }
    auto* names = ZhanvLevelNameCfgMgr::SP();
    for (const auto& level : m_Lists) {
        GameObject* go = GameObject::Instantiate(templ->gameObject(), box->gameObject());
        go->SetName("Level_" + level->ID);
        // Switched on explicitly, so the template itself can stay inactive in the scene.
        go->SetActive(true);
        // A level without a name entry passes an empty name to ShownName.
        auto name = names->GetConfig(level->ID);
        go->GetComponent<ZNStageItem>()->InitData(
            level->ID, level->Img, ShownName("LevelName", level->ID, name ? name->Name : ""),
            LockTypeOf(level->ID));
    }
}

void ZNStageScene::onClickHome() {
    LevelManager::LoadScene("Welcome");
}

void ZNStageScene::onClickPF() {
    if (ZNpf* pf = m_pf.Get()) pf->Show();
}

bool ZNStageScene::RunCall(std::string_view method, const std::string& arg) {
    return RunSceneCall<ZNStageScene>(kZNCalls, *this, method, arg);
}
bool ZNStageScene::HasCall(std::string_view method) const {
    return HasSceneCall<ZNStageScene>(kZNCalls, method);
}

}  // namespace Game

// The level ID and lock state are not registered as fields, because InitData supplies them for
// each clone.
TOLQ_COMPONENT(Game::ZNStageItem, "ZNStageItem") {
    using Z = Game::ZNStageItem;
    t.Field("m_NumTxt", &Z::m_NumTxt);
    t.Field("m_Time", &Z::m_Time);
    t.Field("m_Img", &Z::m_Img);
    t.Field("m_PlanBox", &Z::m_PlanBox);
    t.Field("M_PassImg1", &Z::M_PassImg1);
    t.Field("M_PassImg2", &Z::M_PassImg2);
}
TOLQ_COMPONENT(Game::ZNpf, "ZNpf") {
    t.Field("gametype", &Game::ZNpf::gametype);
    t.Field("PF", &Game::ZNpf::PF);
    t.Field("time", &Game::ZNpf::time);
    t.Field("NoPass", &Game::ZNpf::NoPass);
}
TOLQ_COMPONENT(Game::ZNStageScene, "ZNStageScene") {
    using S = Game::ZNStageScene;
    t.Field("m_ItemTemplate", &S::m_ItemTemplate);
    t.Field("m_Box", &S::m_Box);
    t.Field("m_type", &S::m_type);
    t.Field("m_pf", &S::m_pf);
}
