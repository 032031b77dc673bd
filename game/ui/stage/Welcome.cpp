/*
 * Routes the hub scene's button presses, which arrive as a method name and a text, to handlers
 * that load a scene, raise the sign-in panel's event or call the platform plugin. RunCall and
 * HasCall look the name up in the same constant table, so both go by one list of names. SignClick
 * on the shared game manager tells a sign-in panel opened by the scene's start from one the player
 * asked for.
 */
#include "game/ui/stage/Welcome.h"

#include <array>

#include "engine/core/Registry.h"
#include "engine/platform/Platform.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUIEvent.h"
#include "game/level/GameTManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIConfig.h"
#include "sdk/ads/EXADSManager.h"
#include "sdk/plugin/TQPluginSDK.h"

namespace Game {

using namespace Tolq;

namespace {
void load(const char* scene) {
    LevelManager::LoadScene(scene);
}

// Without an event bus nothing is raised. Both callers set SignClick first, so it already holds
// the right value when the event goes out.
void showSignPanel() {
    if (auto* bus = TQEventManager::SP())
        bus->ExecuteEvent(TQUIEvent::UIShow, {Variant(WordGameUIConfig::SignPanel)});
}

// Scene buttons send these names as text, so renaming a row cuts off the buttons that still use
// the old name. The row count is part of the type and has to grow with the table.
constexpr std::array<SceneCall<Welcome>, 7> kWelcomeCalls{{
    {"ClickLV0", [](Welcome& w, const std::string&) { w.ClickLV0(); }},
    {"ClickStory", [](Welcome& w, const std::string&) { w.ClickStory(); }},
    {"ClickStoryzhanan", [](Welcome& w, const std::string&) { w.ClickStoryzhanan(); }},
    {"ClickZN", [](Welcome& w, const std::string&) { w.ClickZN(); }},
    {"ClickZNan", [](Welcome& w, const std::string&) { w.ClickZNan(); }},
    {"ClickQD", [](Welcome& w, const std::string&) { w.ClickQD(); }},
    {"ClickCXX", [](Welcome& w, const std::string&) { w.ClickCXX(); }},
}};
// Unlike the rows above, this one hands the call's text on to its handler.
constexpr std::array<SceneCall<MoreGameBox>, 1> kMoreCalls{{
    {"ClickRate", [](MoreGameBox& m, const std::string& url) { m.ClickRate(url); }},
}};
}  // namespace

void Welcome::Start() {
    EXADSManager::HideBanner(EXADSManager::BannerAdsID);
    GameTManager::SP()->SignClick = false;
    showSignPanel();
}

void Welcome::ClickLV0() {
    load("Level0");
}
void Welcome::ClickStory() {
    load("StageScene");
}
void Welcome::ClickStoryzhanan() {
    load("GSZNanStageScene");
}
void Welcome::ClickZN() {
    load("ZNStageScene");
}
void Welcome::ClickZNan() {
    load("ZNanStageScene");
}

void Welcome::ClickQD() {
    GameTManager::SP()->SignClick = true;
    showSignPanel();
}

void Welcome::ClickCXX() {
    // Without the plugin the press does nothing.
    if (TQOtherSDKPlugin* plugin = TQPluginSDKMgr::TQOtherSDKPlugin())
        plugin->CustomMethod("OppoGameCenter", "JumpLeisureSubject");
}

bool Welcome::RunCall(std::string_view method, const std::string& arg) {
    return RunSceneCall<Welcome>(kWelcomeCalls, *this, method, arg);
}
bool Welcome::HasCall(std::string_view method) const {
    return HasSceneCall<Welcome>(kWelcomeCalls, method);
}

void MoreGameBox::ClickRate(const std::string& url) {
    Engine::Platform::OpenURL(url);  // refuses and logs anything but http and https
}

bool MoreGameBox::RunCall(std::string_view method, const std::string& arg) {
    return RunSceneCall<MoreGameBox>(kMoreCalls, *this, method, arg);
}
bool MoreGameBox::HasCall(std::string_view method) const {
    return HasSceneCall<MoreGameBox>(kMoreCalls, method);
}

}  // namespace Game

TOLQ_COMPONENT(Game::Welcome, "Welcome") {}
TOLQ_COMPONENT(Game::MoreGameBox, "MoreGameBox") {}
