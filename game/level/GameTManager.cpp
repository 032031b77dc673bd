/*
 * Runs the story of one level, a step at a time. Init settles which level is playing, and
 * initLevel turns the saved step into the current one, mirrors it into a global and opens the
 * story panel. EndChange later compares the finished choice with the chapter's entry for that
 * step, then saves and opens a win or lose panel. The chapter lists share m_index as their
 * position, and panels receive their data over the event bus before they are asked to show.
 */
#include "game/level/GameTManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Variant.h"
#include "engine/fsm/FsmVariables.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUIEvent.h"
#include "game/data/ConfigManagers.h"
#include "game/data/ConfigRecords.h"
#include "game/data/EXUserDataManager.h"
#include "game/level/EXEvent.h"
#include "game/level/EXHelpUtils.h"
#include "game/level/LevelManager.h"
#include "game/level/SayInit.h"
#include "game/ui/UIConfig.h"

namespace Game {

using Tolq::TQUIEvent;
using Tolq::Variant;

namespace {
void publish(std::string_view tag, std::initializer_list<Variant> args) {
    if (auto* bus = Tolq::TQEventManager::SP()) bus->ExecuteEvent(tag, args);
}
}  // namespace

std::int64_t GameTManager::GetSJC() {
    double seconds;
    if (s_clock) {
        seconds = s_clock();
    } else {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        seconds = std::chrono::duration<double>(now).count();
    }
    // Rounds to the nearest second rather than cutting off, so 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(seconds));
}

std::string GameTManager::CurrentLevelId() {
    const std::string& current = LevelManager::SP()->CurLevelVo()->ID;
    if (!current.empty()) return current;
    const std::string scene = Tolq::Engine::SceneManager::GetActiveScene().name;
    // Without this, a level record with an empty path would match a missing scene name.
    if (scene.empty()) return {};
    for (const auto& [id, level] : LevelVoCfgMgr::SP()->ItemTable())
        if (level->Path == scene) return id;
    return {};
}

void GameTManager::Init() {
    const std::string id = CurrentLevelId();
    // A level scene opened by its name (QA runs, --scene) plays as an open level, so that its
    // steps are saved and the win panel goes on to the next one, even for a level still locked.
    auto* user = EXUserDataManager::SP();
    // Holds only when no level was chosen through LevelManager, the scene belongs to a known level
    // and the player has no data for it yet. Unlocking has to come before initLevel, which reads
    // that level data.
    if (LevelManager::SP()->CurLevelVo()->ID.empty() && !id.empty() && !user->GetLevelData(id)) {
        Tolq::Log::Info(Tolq::Cat("GameTManager: level '", id,
                                  "' was opened by its scene name; it is open from now on"));
        user->UnLockLevel({id});
    }
    initLevel(id);
}

void GameTManager::initLevel(const std::string& levelId) {
    m_LevelId = levelId;
    m_UserLevel = EXUserDataManager::SP()->GetLevelData(m_LevelId);
    // Zero stands for no saved step, both for a player without data on this level and for a story
    // that was reset.
    m_SayId = m_UserLevel ? m_UserLevel->SayId : 0;
    m_startTime = GetSJC();
    m_chapterVo = ChapterVoCfgMgr::SP()->GetConfig(m_LevelId);
    m_index = 0;
    // Dropping the record makes an empty m_chapterVo the one sign of a level without a story;
    // CurSayID and EndChange test for it. Past this point the step list has at least one entry.
    if (!m_chapterVo || m_chapterVo->Describe.empty()) {
        Tolq::Log::Error(Tolq::Cat("GameTManager: level '", m_LevelId, "' has no story steps in ",
                                   ChapterVoCfgMgr::kResource));
        m_chapterVo.reset();
        return;
    }
    const auto& steps = m_chapterVo->Describe;
    // The saved id names the last step completed, so play resumes one after it. With steps 10, 20,
    // 30 and 20 saved, k is 1, m_index becomes 2 and the step is 30. A saved id no longer in the
    // list gives k = -1 and so starts at index 0.
    if (m_SayId != 0) {
        const auto at = std::find(steps.begin(), steps.end(), m_SayId);
        const std::int32_t k =
            at == steps.end() ? -1 : static_cast<std::int32_t>(at - steps.begin());
        if (k == static_cast<std::int32_t>(steps.size()) - 1) {
            // Played through: from the start again.
            EXUserDataManager::SP()->ChangeLevelDataPlan(m_LevelId, 0);
            m_index = 0;
        } else {
            m_index = k + 1;
        }
    }
    // From here m_SayId is the step being played, no longer the one saved; EndChange stores it
    // once the step is won.
    m_SayId = steps[static_cast<std::size_t>(m_index)];
    // The scene's machines read the step (from 1) to pick what a tap on an object opens.
    if (auto* step = Tolq::Engine::FsmGlobals::Find(kStepGlobal, Tolq::Engine::FsmVarType::Int))
        step->SetInt(m_index + 1);
    // The lists are authored side by side; say once which one falls short of this step.
    const std::size_t need = static_cast<std::size_t>(m_index) + 1;
    // Collects the names of the short lists so that one log line covers them. Play goes on
    // regardless, with entry answering 0 for the missing values.
    std::string shortLists;
    for (auto [list, name] :
         {std::pair{&m_chapterVo->NextId, "NextId"}, std::pair{&m_chapterVo->WinText, "WinText"},
          std::pair{&m_chapterVo->LoseText, "LoseText"}})
        if (list->size() < need) shortLists += std::string(shortLists.empty() ? "" : ", ") + name;
    if (!shortLists.empty())
        Tolq::Log::Error(Tolq::Cat("GameTManager: chapter '", m_LevelId, "' in ",
                                   ChapterVoCfgMgr::kResource, " has no ", shortLists,
                                   " entry for step ", m_index, " (block ", m_SayId, ")"));
    auto init = std::make_shared<SayInit>();
    init->sayID = m_SayId;
    // The panel's data goes out before the request to show it, so the block id is already
    // delivered when it opens.
    publish(TQUIEvent::UIUserData, {Variant(WordGameUIConfig::StoryPanle), Variant(init)});
    publish(TQUIEvent::UIShow, {Variant(WordGameUIConfig::StoryPanle)});
}

std::int32_t GameTManager::entry(const std::vector<std::int32_t>& list) const {
    return m_index >= 0 && static_cast<std::size_t>(m_index) < list.size()
               ? list[static_cast<std::size_t>(m_index)]
               : 0;
}

std::int32_t GameTManager::CurSayID() const {
    return m_chapterVo ? entry(m_chapterVo->NextId) : 0;
}

std::string GameTManager::lineText(std::int32_t lineId) const {
    // A line id without a record, including the 0 of a short list, gives an empty text if the
    // table has no such line.
    auto line = SayTextVoCfgMgr::SP()->GetConfig(lineId);
    return line ? line->GetLang(EXHelpUtils::SystemLanguage()) : std::string();
}

void GameTManager::EndChange(std::int32_t sayID) {
    if (!m_chapterVo) {
        Tolq::Log::Error(Tolq::Cat("GameTManager: choice ", sayID, " ends while level '", m_LevelId,
                                   "' has no story steps"));
        return;
    }
    const std::int32_t right = CurSayID();
    // A right choice of 0 means the chapter has no entry for this step, so whatever the player
    // chose counts as a loss.
    if (right != 0 && sayID == right) {
        auto* user = EXUserDataManager::SP();
        // What is saved is the step's own id, not the choice's. The elapsed seconds since
        // initLevel go along only while the level is not yet passed, so a replay does not submit a
        // time.
        if (m_UserLevel && m_UserLevel->Type == UserLevelData::Passed)
            user->ChangeLevelDataPlan(m_LevelId, m_SayId);
        else
            user->ChangeLevelDataPlan(m_LevelId, m_SayId,
                                      static_cast<double>(GetSJC() - m_startTime));
        // Sent before the branch because the win panel's text is needed on both routes, even when
        // the animation panel is shown first.
        publish(TQUIEvent::UIUserData, {Variant(EXUIConfig::GameWinPanel),
                                        Variant(lineText(entry(m_chapterVo->WinText)))});
        // Level ids containing an 's' go straight to the win panel and close the dialogue here;
        // the others show the animation panel and leave the dialogue panel as it is.
        if (m_LevelId.find('s') != std::string::npos) {
            publish(TQUIEvent::UIHide, {Variant(WordGameUIConfig::SayPanle)});
            publish(TQUIEvent::UIShow, {Variant(EXUIConfig::GameWinPanel)});
        } else {
            publish(TQUIEvent::UIShow, {Variant(WordGameUIConfig::gwAnimPanel)});
        }
        return;
    }
    // A loss saves nothing, so the next Init offers the same step again.
    publish(TQUIEvent::UIHide, {Variant(WordGameUIConfig::SayPanle)});
    publish(TQUIEvent::UIUserData,
            {Variant(EXUIConfig::GameLosePanel), Variant(lineText(entry(m_chapterVo->LoseText)))});
    publish(TQUIEvent::UIShow, {Variant(EXUIConfig::GameLosePanel)});
    publish(EXEvent::GameOver, {});
}

}  // namespace Game
