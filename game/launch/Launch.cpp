#include "game/launch/Launch.h"

#include <vector>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQExecuteMgr.h"
#include "framework/director/TQDirector.h"
#include "framework/input/DragManager.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "framework/ui/effects/BlurCtrl.h"
#include "game/audio/EXFeedbackSounds.h"
#include "game/data/ConfigManagers.h"
#include "game/data/EXExecuteTag.h"
#include "game/data/EXUserDataManager.h"
#include "game/level/EXHelpUtils.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIPanels.h"
#include "sdk/ads/EXADSManager.h"
#include "sdk/channel/ChannelManager.h"
#include "sdk/start/EXPluginSDKUtil.h"

namespace Game {

using namespace Tolq;

namespace {
// The owner of the click subscription: the game itself, for the whole run.
const char kClickOwner = 0;
}  // namespace

std::string Launch::Key() {
    return Engine::Platform::BuildSetting("launchKey");
}

void Launch::StartUp() {
    // 1. only one touch is tracked at a time.
    Engine::Input::SetMultiTouchEnabled(false);
    // 2. the UI registry of panel records.
    UIConfig::Init();
    _initUI();
    _initEscapeX();
    // Drags move and end in the scheduler's per-frame pass; it must run before the first drag.
    DragManager::SP()->Init();
    // 5. the screen blur starts switched off.
    BlurCtrl::SP()->ReturnDefualt();
    // 6. the background music, and a click for every button from now on.
    TQAudioManager::SP()->PlayMusic("BGM");
    if (TQEventManager* bus = TQEventManager::SP())
        bus->AddEvent(kTQButtonClickEvent, TQEventHandler::From<&Launch::onButtonClick>(),
                      &kClickOwner);
    // 7. back to "Welcome" after the last level of a chain; made once, never removed.
    LevelManager::SP()->LevelOverAction += LevelOverHandle::From<&Launch::onLevelOver>();
}

void Launch::onButtonClick(std::string_view, Args) {
    EXFeedbackSounds::Click();
}

void Launch::onLevelOver() {
    TQDirector::SP()->LoadScene("Welcome");
}

void Launch::_initUI() {
    // The thirteen panel controllers, each with its registry record; the first use of the UI
    // manager subscribes it to the event bus the director made.
    RegisterPanelControllers();
}

void Launch::_initEscapeX() {
    // a. the plug-in SDK with the launch key; the ads ids follow the game's language.
    EXADSManager::SetLanguageSource(&EXHelpUtils::SystemLanguage);
    EXPluginSDKUtil::Init(Key());
    // b. the level manager with its default command; it listens for "LevelWin" from now on.
    LevelManager::SP()->Init();
    // c. the execution registry: one tag slot, its pass runs every frame from now on.
    TQExecuteMgr::SP()->Init(EXExecuteTag::TagMaxNum);
    // d. the shared blur material.
    BlurCtrl::SP()->Init();
    // e. the store channel's platform and scene adjustments (needs the plug-in's channel name).
    ChannelManager::SP()->Init("Configs/ChannelPlatformCfg");
    _initCfg();
    // g. the user data: needs the save handler's slot (c) and the level table (f).
    EXUserDataManager::SP()->Init();
}

void Launch::_initCfg() {
    // f. the eleven configuration tables, in their order; a missing or broken one is logged
    // and stays empty: broken content never ends the game.
    LoadConfigTables();
}

void FirsLoad::Start() {
    auto* user = EXUserDataManager::SP();
    if (!user->IsFrist()) {
        TQDirector::SP()->LoadScene("Welcome");
        return;
    }
    // First run: the tutorial level, with ten fixed levels opened; one save at the end of the
    // frame.
    TQDirector::SP()->LoadScene("Level0");
    const std::vector<std::string> open(kFirstRunLevels.begin(), kFirstRunLevels.end());
    user->UnLockLevel(open);
    user->SetIsFrist(false);
}

TOLQ_LAUNCH_CLASS(Launch, "Game", "Launch");

}  // namespace Game

TOLQ_COMPONENT(Game::FirsLoad, "FirsLoad") {}
