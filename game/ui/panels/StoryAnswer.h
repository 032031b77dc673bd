#pragma once
// The dialogue block that answers the player's current story step, shared by the HUD's tip
// button and the tip panel.
#include <cstdint>
#include <optional>
#include <string>

namespace Game {

class ChapterVo;

struct StoryAnswer {
    // Place of the saved step in the chapter's Describe list, -1 when absent.
    std::int32_t index = -1;
    // NextId[index + 1] for a saved step, NextId[0] when none is saved (savedSayId 0); empty
    // (logged with the chapter) when the list has no such entry or there is no chapter.
    std::optional<std::int32_t> sayID;
};

StoryAnswer ChooseStoryAnswer(const ChapterVo* chapter, std::int32_t savedSayId);

// Brings the camera back to its resting view and has the dialogue panel play the answer of the
// level's saved story step by itself ("TQUIUserData" [SayPanle, SayInit], "TQUIShow" [SayPanle]);
// nothing is shown when the chapter has no answer for the step.
StoryAnswer PlayStoryAnswer(const std::string& levelId);

}  // namespace Game
