// State machines as Graphviz graphs: states with their actions, transitions by event, the start
// state, global transitions, and a transition to a state that does not exist drawn in red; one
// file per machine, named after where it lives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "tools/check/FsmGraph.h"
#include "tools/check/RootFixture.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace {

// Turns state machines into DOT text and checks the result at two levels. The first test passes
// one parsed machine to MachineGraph and looks for single statements in the returned string. The
// second runs WriteGraphs over a folder of sample content and checks the names of the files
// written and the title inside one of them.
TEST(FsmGraph, AMachineReadsAsItsStatesAndTransitions) {
    // FINISHED leads to Gone, which is not among the states, so the graph has to add that node
    // itself. The note holds plain quotes once parsed, and they must come out escaped again inside
    // the label.
    const Json def = Json::parse(R"({
        "startState": "Wait", "globalTransitions": {"Reset": "Wait"},
        "states": [
          {"name": "Wait", "actions": [{"type": "EXClickEvent", "Event": "Tap"}],
           "transitions": {"Tap": "Talk"}},
          {"name": "Talk", "actions": [{"type": "ExSay", "SayId": 2002, "note": "say \"hi\""}],
           "transitions": {"FINISHED": "Gone"}}]})");
    const std::string g = TolqTools::MachineGraph(def, "Scenes/L.scene.json: object 'Door'");
    // Each piece is searched for separately, so their order in the graph is not fixed. The last
    // one stops after color=red and leaves further attributes open.
    for (const char* part : {
             "digraph \"Scenes/L.scene.json: object 'Door'\" {",
             "\"(start)\" -> \"Wait\";",
             "\"Wait\" [label=\"Wait\\nEXClickEvent Event=Tap\"];",
             "\"Wait\" -> \"Talk\" [label=\"Tap\"];",
             "\"Talk\" [label=\"Talk\\nExSay SayId=2002 note=say \\\"hi\\\"\"];",
             "\"Talk\" -> \"Gone\" [label=\"FINISHED\", color=gray40];",
             "\"(any state)\" -> \"Wait\" [label=\"Reset\", style=dashed];",
             "\"Gone\" [label=\"Gone\\n(no such state)\", color=red",
         })
        EXPECT_NE(g.find(part), std::string::npos) << part << "\n" << g;
    EXPECT_EQ(g.back(), '\n');
}

using Graphs = TolqTest::ResourceRootTest;

TEST_F(Graphs, EveryMachineFileAndSceneMachineGetsAFile) {
    UseRoot(fs::path(TOLQ_SOURCE_TESTS) / "tools" / "check" / "authoring");
    // Scratch empties and recreates its folder on each call, so the path is taken once and kept.
    // Writing there leaves the sample content untouched.
    const fs::path out_ = Scratch();
    const auto files = TolqTools::WriteGraphs(out_ / "new");
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(f.filename().string());
    // Comparing whole vectors fixes the order as well as the names. Object Door with machine
    // DoorFsm in Scenes/Room.scene.json becomes Scenes_Room.Door.DoorFsm.dot.
    EXPECT_EQ(names, (std::vector<std::string>{"Fsm_Loop.dot", "Scenes_Room.Door.DoorFsm.dot"}));
    std::ifstream in(out_ / "new" / "Scenes_Room.Door.DoorFsm.dot");
    // The empty braces stand for the end iterator. If the file could not be opened the text stays
    // empty and the search below fails.
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("Scenes/Room.scene.json: object 'Door', machine 'DoorFsm'"),
              std::string::npos);
}

}  // namespace
