#pragma once
// The level flow: which level is current, how its scene is loaded, and where the player goes
// after it. Scene loading is delegated to a command chosen once at start-up.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Delegate.h"
#include "engine/core/Singleton.h"
#include "engine/core/Variant.h"

namespace Game {

class LevelVo;

using LevelOverHandle = Tolq::Delegate<void()>;

// Loads the current level's scene directly.
class LevelBaseCommand {
public:
    virtual ~LevelBaseCommand() = default;
    virtual void CreateLevel();
    virtual void LoadLevel();
    virtual void ResetLevel();

    // Loads the scene of LevelManager's current record. A record without a scene (a level
    // started by scene name, such as the tutorial) replays the scene being played instead.
    void createLevel();
};

// Goes through a transition scene first; the transition scene calls LevelManager::LoadLevel
// when it is done. A replay skips it.
class LevelTransitionSceneCommand : public LevelBaseCommand {
public:
    explicit LevelTransitionSceneCommand(std::string sceneName)
        : m_SceneName(std::move(sceneName)) {}
    void CreateLevel() override;
    void LoadLevel() override;

private:
    std::string m_SceneName;
};

class LevelManager : public Tolq::TQSingleton<LevelManager> {
public:
    static constexpr const char* kStageScene = "StageScene";

    // After the last level of a chain (NextLevel with no next id).
    Tolq::Multicast<void()> LevelOverAction;

    // The command that loads scenes (a LevelBaseCommand when empty); subscribes to "LevelWin"
    // on the current event bus for the rest of the run.
    void Init(std::shared_ptr<LevelBaseCommand> command = nullptr);

    // Makes the level current (a copy of its table record) and loads it. An id the level table
    // does not have is logged and changes nothing.
    void CreateLevel(const std::string& levelID);
    void LoadLevel();
    void NextLevel();
    void ResetLevel();
    void BackLevelScene();

    // Never empty: before the first CreateLevel it is a record with every field empty.
    const std::shared_ptr<LevelVo>& CurLevelVo() const { return m_CurLevelVo; }

    // Loads a scene through the director, or the scene manager where none runs (tools, tests).
    static void LoadScene(const std::string& sceneName);

private:
    friend class Tolq::TQSingleton<LevelManager>;
    LevelManager();
    void onLevelWin(std::string_view tag, Tolq::Args args);

    std::shared_ptr<LevelBaseCommand> m_Command;
    std::shared_ptr<LevelVo> m_CurLevelVo;
};

}  // namespace Game
