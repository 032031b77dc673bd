#pragma once
// The sounds the game makes by itself, whatever a level's state machines play: a click for every
// button, a pick-up when an item goes into the bag or is lifted from it, a drop when it is let
// go. Whether a drop was right is the level's to say (its machine plays "right" or "wrong").
#include <string_view>

namespace Game::EXFeedbackSounds {

// The click is a resource path of its own; the others are sound ids under EXConfig's audio
// folder, like the ids of the levels' machines.
inline constexpr std::string_view kClick = "btnsound";
inline constexpr std::string_view kPickUp = "pickup";
inline constexpr std::string_view kDrop = "drop";

void Click();
void PickUp();
void Drop();

}  // namespace Game::EXFeedbackSounds
