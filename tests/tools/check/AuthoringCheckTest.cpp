// Authoring mistakes the content checker finds in data that loads without an error: a small
// resource folder with one of each beside correct uses of the same kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/data/EXConfig.h"
#include "tools/check/FsmCheck.h"
#include "tools/check/RootFixture.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace {

// Points the checker at the small authoring folder in the test sources, so the findings don't
// depend on the shipped content.
class AuthoringCheck : public TolqTest::ResourceRootTest {
protected:
    void SetUp() override {
        ResourceRootTest::SetUp();
        UseRoot(fs::path(TOLQ_SOURCE_TESTS) / "tools" / "check" / "authoring");
        // The audio root is what turns a sound name into a path: 'tock' is looked for as
        // Audio/tock.ogg or Audio/tock.wav, as the expected message says.
        Game::EXConfig::SetInstance(
            Game::EXConfig::FromJsonText(R"({"m_AudioRootPath": "Audio/"})", "test"));
    }
};

TEST_F(AuthoringCheck, EachKindOfMistakeIsReportedWithFileObjectMachineAndState) {
    std::vector<TolqTools::ContentProblem> problems;
    TolqTools::CheckAuthoring(problems);
    // The findings in the Door's machine share this start: scene file, object path, machine name.
    const std::string door = "Scenes/Room.scene.json: object 'Door': state machine 'DoorFsm', ";
    const std::string levels = "Configs/LevelCfg.json";
    // Pairs of the file and the full message; the message names the file again at its start.
    // Because the whole list is compared, a report about one of the correct uses in the folder
    // fails the test just as a missed mistake does.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Scenes/Room.scene.json",
         door + "state 'Idle', action 2 'EXAudioIDPlay': no sound 'tock' (no clip Audio/tock.ogg "
                "or .wav)"},
        {"Scenes/Room.scene.json",
         door + "state 'Idle', action 4 'EXAnimatorStop': the Animator of 'Door' has no state "
                "'Opne' (controller Anim/Door has: Open, Shut)"},
        {"Scenes/Room.scene.json",
         door + "state 'Idle', action 7 'EXAnimatorPlay': 'Menu' has no Animator to play "
                "'Creak'"},
        {"Scenes/Room.scene.json",
         door + "state 'Idle', action 8 'EXAnimatorPlay': no animator controller has a state "
                "'Nope'"},
        {"Scenes/Room.scene.json",
         door + "state 'Listen', action 1 'EXAnimatorEventToState': the state has a transition "
                "on FINISHED, but this action never finishes (FINISHED is never raised)"},
        {"Scenes/Room.scene.json",
         door + "state 'Spin', action 1 'CompareInt': the state has a transition on FINISHED, but "
                "this action never finishes (FINISHED is never raised)"},
        {"Scenes/Room.scene.json", door +
                                       "state 'PickUp', action 2 'EXDeleteBagItem': no item 7 in "
                                       "Configs/BagItemCfg.json"},
        {"Scenes/Room.scene.json",
         door + "state 'Talk', action 2 'ExSay': no dialogue block 9 in Configs/SayVoCfg.json"},
        {"Scenes/Room.scene.json",
         door + "state 'Won', action 2 'EXGameWin': no line 8 in Configs/SayTextVoCfg.json for the "
                "win panel's text"},
        {"Scenes/Room.scene.json",
         door + "state 'A': an endless loop of instant transitions: 'A' -> 'B' -> 'A' (each "
                "state leaves in the frame it is entered)"},
        {"Fsm/Loop.fsm.json",
         "Fsm/Loop.fsm.json: state machine 'Looper', state 'Solo': an endless loop of instant "
         "transitions: 'Solo' -> 'Solo' (each state leaves in the frame it is entered)"},
        {levels, levels + ": level 'L2', NextID 'L9': no level 'L9' in Configs/LevelCfg.json"},
        {"Scenes/Room.scene.json",
         "Scenes/Room.scene.json: object 'Menu/Other': CreateLevel('L5'): no level 'L5' in "
         "Configs/LevelCfg.json"},
    };
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& p : problems) got.emplace_back(p.file, p.message);
    // Both lists are sorted by file and then message, so the order in which the checker finds
    // things doesn't matter. A mistake reported twice still fails, since the lists would differ in
    // length.
    std::ranges::sort(got);
    auto want = expected;
    std::ranges::sort(want);
    EXPECT_EQ(got, want);
}

TEST_F(AuthoringCheck, ItemIdsWithoutAnItemTableAreReported) {
    // The shared authoring folder has an item table, so this case builds a root of its own that
    // holds one machine and nothing else.
    const fs::path root =
        fs::temp_directory_path() / ("tolq-authoring-" + std::to_string(::getpid()));
    // Clears what an aborted run with the same process id may have left behind.
    fs::remove_all(root);
    fs::create_directories(root / "Fsm");
    // The machine is given no name, and the message below calls it 'FSM'. Its one action is
    // reported as action 1, so actions are counted from 1.
    std::ofstream(root / "Fsm/Bag.fsm.json")
        << R"({"states": [{"name": "S", "actions": [{"type": "EXPickUpItem", "ItemID": 3}]}]})";
    Resources::SetRoot(root);
    // The files changed on disk, so the index of resources is built again before the check.
    Resources::Rescan();
    std::vector<TolqTools::ContentProblem> problems;
    TolqTools::CheckAuthoring(problems);
    // Deleted before the first ASSERT, which would leave the test early and keep the folder on
    // disk.
    fs::remove_all(root);
    // Exactly one finding: the absent table is reported at the action that needs it. The ASSERT
    // also guards problems[0] below.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message,
              "Fsm/Bag.fsm.json: state machine 'FSM', state 'S', action 1 'EXPickUpItem': item 3: "
              "there is no item table Configs/BagItemCfg.json");
}

}  // namespace
