#include "game/ui/panels/StoryAnswer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/ConfigRecords.h"

namespace Game {

StoryAnswer ChooseStoryAnswer(const ChapterVo* chapter, std::int32_t savedSayId) {
    StoryAnswer out;
    if (!chapter) {
        Tolq::Log::Error("Story answer: the level has no chapter record; no answer is shown");
        return out;
    }
    const auto& steps = chapter->Describe;
    const auto at = std::find(steps.begin(), steps.end(), savedSayId);
    out.index = at == steps.end() ? -1 : static_cast<std::int32_t>(at - steps.begin());
    const std::int32_t pick = savedSayId == 0 ? 0 : out.index + 1;
    if (pick < 0 || static_cast<std::size_t>(pick) >= chapter->NextId.size()) {
        Tolq::Log::Error(Tolq::Cat("Story answer: chapter ", chapter->ChapterID, " has no NextId[",
                                   pick, "] for saved step ", savedSayId, "; no answer is shown"));
        return out;
    }
    out.sayID = chapter->NextId[static_cast<std::size_t>(pick)];
    return out;
}

}  // namespace Game
