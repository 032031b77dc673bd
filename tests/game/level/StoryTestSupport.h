#pragma once
// A story level's setting for tests: small story tables in the table managers (loaded once per
// test binary), a fresh player record in a temporary data folder, a main camera, and a recorder
// of what the story code publishes, as "Tag[arg,arg]" (a SayInit reads "say:<id>").
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQSchedule.h"
#include "support/EngineFixture.h"

namespace TolqTest {

// Chapters: "c3" (three steps 101, 102, 103 with right choices 201, 202, 203), "s9" (one step),
// "short" (two steps, lists for one), "nochap" (a level without a chapter).
// Blocks: story 101 -> 102 (lines 11, 12 then 13), 103 chains to a missing block; dialogue 301
// (lines 11, 12, 13), choices 201 and 302 mislead to 303 (line 15), 304 plays by itself
// (lines 16, 17), 305 chains to 301. Line 16 has 20 characters.
void LoadStoryTables();

class StoryTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void Record(const char* tag);
    std::string Published() const;
    // A first run's player record.
    void FreshPlayer();
    // The player's level record opened (and passed, when asked).
    void OpenLevel(const std::string& id, bool passed = false);
    // Advances game time in exact quarter seconds.
    void Seconds(float s) { Frames(static_cast<int>(s * 4 + 0.5f), 0.25f); }

    Tolq::TQEventManager bus;
    Tolq::TQSchedule schedule;
    std::vector<std::string> published;
    Tolq::Engine::Camera* camera = nullptr;
    std::string dir;

private:
    void On(std::string_view tag, Tolq::Args args);
};

}  // namespace TolqTest
