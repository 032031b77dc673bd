#include "game/launch/Launch.h"

#include "engine/core/Registry.h"
#include "engine/platform/Platform.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/core/TQExecuteMgr.h"
#include "framework/director/TQDirector.h"
#include "game/data/ConfigManagers.h"
#include "game/data/EXExecuteTag.h"
#include "game/data/EXUserDataManager.h"

namespace Game {

using namespace Tolq;

std::string Launch::Key() { return Engine::Platform::BuildSetting("launchKey"); }

void Launch::StartUp() {
    // 1. [multi-touch off] only one touch is tracked at a time.
    // 2. [UIConfig.Init] the UI registry of panel records.
    _initUI();
    _initEscapeX();
    // 5. [BlurCtrl ReturnDefualt] the screen blur starts switched off.
    // 6. the background music.
    TQAudioManager::SP()->PlayMusic("BGM");
    // 7. [LevelOverAction] back to "Welcome" after the last level of a chain.
}

void Launch::_initUI() {
    // [register the thirteen panel controllers]
}

void Launch::_initEscapeX() {
    // a. [SDK bridge] EXPluginSDKUtil.Init(Key())
    // b. [level manager] LevelManager.SP.Init(empty)
    // c. the execution registry: one tag slot, its pass runs every frame from now on.
    TQExecuteMgr::SP()->Init(EXExecuteTag::TagMaxNum);
    // d. [BlurCtrl Init]
    // e. [channels] ChannelManager.SP.Init("Configs/ChannelPlatformCfg")
    _initCfg();
    // g. the user data: needs the save handler's slot (c) and the level table (f).
    EXUserDataManager::SP()->Init();
}

void Launch::_initCfg() {
    // f. the eleven configuration tables, in their order; a missing one is logged and skipped.
    LoadConfigTables();
}

void FirsLoad::Start() {
    EXUserDataManager* user = EXUserDataManager::SP();
    if (!user->IsFrist()) {
        TQDirector::SP()->LoadScene("Welcome");
        return;
    }
    // First run: the tutorial level, with the ten fixed levels open. Both changes ask for the
    // deferred save, so the file is written once, in this frame's late step.
    TQDirector::SP()->LoadScene("Level0");
    user->UnLockLevel({"s1", "s4", "s7", "s10", "z1", "z2", "z3", "x1", "x2", "x3"});
    user->SetIsFrist(false);
}

TOLQ_LAUNCH_CLASS(Launch, "Game", "Launch");

}  // namespace Game

TOLQ_COMPONENT(Game::FirsLoad, "FirsLoad") {}
