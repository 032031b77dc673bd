/*
 * Builds a complete meta-game around each test and takes it down again. SetUp points the platform
 * at an empty folder, installs the fixture's own bus and scheduler, registers the panels and only
 * then reads the player record. Tests drive panels with Publish, reach their controllers with
 * Controller, and use Restart to see what really reached the save file.
 */
#pragma once
// The meta-game's screens over the shipped tables and prefabs, with a fresh player record per
// test in its own data folder, the event bus, the scheduler and the registered panels.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQExecuteMgr.h"
#include "framework/core/TQSchedule.h"
#include "framework/data/TQSaveData.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/TQUIMananger.h"
#include "game/data/ConfigManagers.h"
#include "game/data/EXExecuteTag.h"
#include "game/data/EXUserDataManager.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIPanels.h"
#include "support/EngineFixture.h"

namespace TolqTest {

class MetaTest : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        // The tables are read once per process; the static's initialiser runs the load on the
        // first SetUp only.
        static const bool loaded = (Game::LoadConfigTables(), true);
        (void)loaded;
        // The process id and the test name keep test processes that run side by side out of each
        // other's saves.
        dir = std::filesystem::temp_directory_path() /
              ("tolq-meta-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Also clears what an earlier SetUp in the same test left behind.
        std::filesystem::remove_all(dir);
        Tolq::Engine::Platform::SetPersistentDataPath(dir);
        Tolq::Engine::Platform::SetSystemLanguage("zh-CN");  // the screens' texts in Chinese
        Tolq::TQEventManager::SetSP(&bus);
        Tolq::TQSchedule::SetSP(&schedule);
        Tolq::TQExecuteMgr::SP()->Init(Game::EXExecuteTag::TagMaxNum);
        Tolq::TQUIMananger::ResetSP();
        Game::UIConfig::Init();
        Game::RegisterPanelControllers();
        Game::EXUserDataManager::SP()->Init();
    }
    void TearDown() override {
        // The scene goes first, while the bus, the scheduler and the controllers its objects may
        // call still exist.
        EngineTest::TearDown();
        Tolq::Engine::Time::SetClockOverride(nullptr);
        Tolq::TQUIMananger::ResetSP();
        Tolq::TQExecuteMgr::SP()->Init(Game::EXExecuteTag::TagMaxNum);
        Tolq::TQEventManager::SetSP(nullptr);
        Tolq::TQSchedule::SetSP(nullptr);
        std::filesystem::remove_all(dir);
    }

    void Publish(const char* tag, std::int32_t id) { bus.ExecuteEvent(tag, {Tolq::Variant(id)}); }
    template <class Ctrl>
    Ctrl* Controller(std::int32_t id) {
        return Tolq::TQUIMananger::SP()->GetUICtrl<Ctrl>(id);
    }
    // A new start: fresh panel controllers, the record read back from the save file.
    void Restart() {
        bus.ExecuteEvent(Tolq::TQUIEvent::UIDestoryAll);
        Tolq::TQUIMananger::ResetSP();
        Game::UIConfig::Init();
        Game::RegisterPanelControllers();
        Game::EXUserDataManager::SP()->Init();
    }
    // A running total, so tests compare two readings.
    std::uint64_t Writes() const { return Tolq::TQSaveData::SP()->Writes(); }
    Game::EXUserDataManager& User() { return *Game::EXUserDataManager::SP(); }

    std::filesystem::path dir;
    Tolq::TQEventManager bus;
    Tolq::TQSchedule schedule;
};

}  // namespace TolqTest
