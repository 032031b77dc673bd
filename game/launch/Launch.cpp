#include "game/launch/Launch.h"

#include "engine/core/Registry.h"
#include "engine/platform/Platform.h"
#include "framework/core/TQExecuteMgr.h"
#include "framework/director/TQDirector.h"

namespace Game {

using namespace Tolq;

std::string Launch::Key() { return Engine::Platform::BuildSetting("launchKey"); }

void Launch::StartUp() {
    // 1. [multi-touch off] only one touch is tracked at a time.
    // 2. [UIConfig.Init] the UI registry of panel records.
    _initUI();
    _initEscapeX();
    // 5. [BlurCtrl ReturnDefualt] the screen blur starts switched off.
    // 6. [PlayMusic BGM] the background music.
    // 7. [LevelOverAction] back to "Welcome" after the last level of a chain.
}

void Launch::_initUI() {
    // [register the thirteen panel controllers]
}

void Launch::_initEscapeX() {
    // a. [SDK bridge] EXPluginSDKUtil.Init(Key())
    // b. [level manager] LevelManager.SP.Init(empty)
    // c. the execution registry: one tag slot, its pass runs every frame from now on.
    TQExecuteMgr::SP()->Init(1);  // [EXExecuteTag::TagMaxNum]
    // d. [BlurCtrl Init]
    // e. [channels] ChannelManager.SP.Init("Configs/ChannelPlatformCfg")
    _initCfg();
    // g. [user data] EXUserDataManager.SP.Init(empty)
}

void Launch::_initCfg() {
    // f. [the eleven configuration tables, in their order]
}

void FirsLoad::Start() {
    // [first run] tutorial level and the ten opened levels; otherwise the welcome scene.
    TQDirector::SP()->LoadScene("Welcome");
}

TOLQ_LAUNCH_CLASS(Launch, "Game", "Launch");

}  // namespace Game

TOLQ_COMPONENT(Game::FirsLoad, "FirsLoad") {}
