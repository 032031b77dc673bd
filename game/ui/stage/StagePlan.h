#pragma once
// What the level buttons of the selection scenes share: the lock state and picture of a level,
// and the progress pips, one per story checkpoint of the level.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Tolq::Engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace Tolq::Engine

namespace Game {

// Lock types of a level button: the player's record Type, 0 without a record.
struct LevelLock {
    static constexpr std::int32_t Locked = 0;
    static constexpr std::int32_t Open = 1;  // unlocked, not yet passed
    static constexpr std::int32_t Passed = 2;
};

std::int32_t LockTypeOf(std::string_view levelID);

// White for an open or passed level, grey for a locked one.
void ShowLockColour(Tolq::Engine::Image* image, std::int32_t lockType);

// The picture "Img/<name>" on image; a missing picture keeps the authored one and is logged once.
void SetLevelPicture(Tolq::Engine::Image* image, const std::string& name);

// A chapter's or level's shown name: its translation in the UI text tables under
// "<kind>.<id>" ("ChapterName.c1", "LevelName.z1") when there is one, else the table's name as
// it stands (the tables carry one language).
std::string ShownName(std::string_view kind, const std::string& id, const std::string& name);

struct PlanCount {
    std::int32_t reached = 0;
    std::int32_t total = 0;
};

// The level's checkpoints (its story chapter's Describe list) and how many the player reached:
// all of them once passed, else up to the checkpoint the saved SayId names.
PlanCount CountPlan(std::string_view levelID, std::int32_t lockType);

// Appends plan.total pips of 35 x 35 to box: reached ones first, then the unreached.
void AddPips(Tolq::Engine::RectTransform* box, const PlanCount& plan,
             const std::shared_ptr<Tolq::Engine::Sprite>& reached,
             const std::shared_ptr<Tolq::Engine::Sprite>& unreached);

}  // namespace Game
