#pragma once
// A level-like setting for tests: an event bus that records what the stage code publishes, the
// game configuration, and a main camera.
#include <memory>
#include <string>
#include <vector>

#include "../../engine/fsm/FsmTestSupport.h"
#include "engine/render/Camera.h"
#include "framework/core/TQEventManager.h"

namespace TolqTest {

class LevelTest : public FsmTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Listens to a tag; each publication is recorded as "Tag[arg,arg]".
    void Record(const char* tag);
    std::string Published() const;

    Tolq::TQEventManager bus;
    std::vector<std::string> published;
    Tolq::Engine::Camera* camera = nullptr;

private:
    void On(std::string_view tag, Tolq::Args args);
};

}  // namespace TolqTest
