/*
 * Holds the current level's record and turns requests to start, replay or advance into scene
 * loads. CreateLevel stores the record and then runs a command object, which decides the scene to
 * load: the base command goes directly to the level, while the transition command loads an
 * intermediate scene first and the level on LoadLevel. Scene changes all pass through LoadScene. A
 * win event marks the current level in the user data.
 */
#include "game/level/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/core/TQEventManager.h"
#include "framework/director/TQDirector.h"
#include "game/data/ConfigManagers.h"
#include "game/data/ConfigRecords.h"
#include "game/data/EXUserDataManager.h"
#include "game/level/EXEvent.h"

namespace Game {

using Tolq::Engine::SceneManager;

void LevelBaseCommand::CreateLevel() {
    createLevel();
}

// Nothing is left to do here, because the base command's CreateLevel has already loaded the
// level's scene.
void LevelBaseCommand::LoadLevel() {}

void LevelBaseCommand::ResetLevel() {
    createLevel();
}

void LevelBaseCommand::createLevel() {
    const std::string& path = LevelManager::SP()->CurLevelVo()->Path;
    if (!path.empty()) {
        LevelManager::LoadScene(path);
        return;
    }
    // Only a replay gets here without a record: the tutorial is started by its scene name.
    const std::string active = SceneManager::GetActiveScene().name;
    if (active.empty()) {
        Tolq::Log::Warning("LevelManager: no current level and no scene to replay");
        return;
    }
    LevelManager::LoadScene(active);
}

void LevelTransitionSceneCommand::CreateLevel() {
    LevelManager::LoadScene(m_SceneName);
}

// The second half of the two-step start: it loads the scene of the record that LevelManager stored
// before CreateLevel ran.
void LevelTransitionSceneCommand::LoadLevel() {
    createLevel();
}

// Starts with a blank record instead of a null pointer, so callers may read ID and Path at once;
// an empty ID means that no level has been chosen.
LevelManager::LevelManager() : m_CurLevelVo(std::make_shared<LevelVo>()) {}

void LevelManager::Init(std::shared_ptr<LevelBaseCommand> command) {
    m_Command = command ? std::move(command) : std::make_shared<LevelBaseCommand>();
    // Without an event bus at this moment the subscription is skipped, and wins are then not
    // recorded through onLevelWin.
    if (auto* bus = Tolq::TQEventManager::SP())
        bus->AddEvent(EXEvent::LevelWin,
                      Tolq::TQEventHandler::Bind<&LevelManager::onLevelWin>(this), this);
}

void LevelManager::CreateLevel(const std::string& levelID) {
    auto record = LevelVoCfgMgr::SP()->GetConfig(levelID);
    if (!record) {
        Tolq::Log::Warning(Tolq::Cat("LevelManager: level '", levelID,
                                     "' is not in Configs/LevelCfg; nothing loaded"));
        return;
    }
    // The record must be in place before the command runs, since createLevel reads its path from
    // here. An unknown id has returned earlier and leaves the previous level current.
    m_CurLevelVo = record->Clone();
    if (!m_Command) m_Command = std::make_shared<LevelBaseCommand>();
    m_Command->CreateLevel();
}

// Unlike CreateLevel and ResetLevel, this makes no default command, whose LoadLevel would do
// nothing anyway.
void LevelManager::LoadLevel() {
    if (m_Command) m_Command->LoadLevel();
}

void LevelManager::NextLevel() {
    if (!m_CurLevelVo->NextID.empty()) {
        // A copy: CreateLevel replaces the record that holds the id.
        const std::string next = m_CurLevelVo->NextID;
        auto record = LevelVoCfgMgr::SP()->GetConfig(next);
        // Checked before CreateLevel so that the current record survives when the next level
        // cannot be loaded.
        if (record && Tolq::Engine::SceneManager::SceneExists(record->Path)) {
            CreateLevel(next);
            return;
        }
        // Content that names a next level the game cannot load must not strand the player on
        // the win panel: the chain ends here, as after the last level.
        Tolq::Log::Error(Tolq::Cat("LevelManager: the next level '", next, "' after '",
                                   m_CurLevelVo->ID, "' ",
                                   record ? "has no scene '" + record->Path + "'"
                                          : std::string("is not in Configs/LevelCfg"),
                                   "; the chain ends here"));
    }
    // Reached after the last level, where NextID is empty, and after a next level that cannot be
    // loaded.
    if (!LevelOverAction.Empty()) LevelOverAction.Invoke();
}

void LevelManager::ResetLevel() {
    if (!m_Command) m_Command = std::make_shared<LevelBaseCommand>();
    m_Command->ResetLevel();
}

void LevelManager::BackLevelScene() {
    LoadScene(kStageScene);
}

// Prefers the director when one is running and otherwise falls back to the engine's scene manager.
void LevelManager::LoadScene(const std::string& sceneName) {
    if (auto* director = Tolq::TQDirector::SP())
        director->LoadScene(sceneName);
    else
        SceneManager::LoadScene(sceneName);
}

void LevelManager::onLevelWin(std::string_view, Tolq::Args) {
    if (m_CurLevelVo->ID.empty())
        return;  // a level without a record (the tutorial) has no progress
    EXUserDataManager::SP()->ChangeLevelDataType(m_CurLevelVo->ID);
}

}  // namespace Game
