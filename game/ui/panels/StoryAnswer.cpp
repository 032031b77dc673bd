/*
 * Finds the dialogue block that follows the player's saved story step and has the dialogue panel
 * play it. ChooseStoryAnswer only does the lookup on the chapter record, while PlayStoryAnswer
 * gathers the saved step and chapter, then sends the result over the event bus. An empty sayID is
 * the signal that nothing is to be played.
 */
#include "game/ui/panels/StoryAnswer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUIEvent.h"
#include "game/data/ConfigManagers.h"
#include "game/data/ConfigRecords.h"
#include "game/data/EXUserDataManager.h"
#include "game/level/CameraCtrl.h"
#include "game/level/SayInit.h"
#include "game/ui/UIConfig.h"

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
    // With Describe {10, 20, 30} and saved step 20, index is 1 and NextId[2] is picked, so the
    // last step needs a fourth NextId entry. A saved step that Describe lacks has index -1 and
    // also lands on NextId[0].
    const std::int32_t pick = savedSayId == 0 ? 0 : out.index + 1;
    if (pick < 0 || static_cast<std::size_t>(pick) >= chapter->NextId.size()) {
        Tolq::Log::Error(Tolq::Cat("Story answer: chapter ", chapter->ChapterID, " has no NextId[",
                                   pick, "] for saved step ", savedSayId, "; no answer is shown"));
        return out;
    }
    out.sayID = chapter->NextId[static_cast<std::size_t>(pick)];
    return out;
}

StoryAnswer PlayStoryAnswer(const std::string& levelId) {
    CameraCtrl::SP()->CameraReturn();
    // Stays 0, meaning no saved step, when the player has no record for the level.
    std::int32_t saved = 0;
    if (auto data = EXUserDataManager::SP()->GetLevelData(levelId)) saved = data->SayId;
    const std::shared_ptr<const ChapterVo> chapter = ChapterVoCfgMgr::SP()->GetConfig(levelId);
    StoryAnswer answer = ChooseStoryAnswer(chapter.get(), saved);
    if (!answer.sayID) return answer;
    auto init = std::make_shared<SayInit>();
    init->sayID = *answer.sayID;
    init->isAuto = true;
    if (auto* bus = Tolq::TQEventManager::SP()) {
        // The user data goes out before the show event so that the panel has its block when it
        // opens.
        bus->ExecuteEvent(Tolq::TQUIEvent::UIUserData,
                          {Tolq::Variant(WordGameUIConfig::SayPanle), Tolq::Variant(init)});
        bus->ExecuteEvent(Tolq::TQUIEvent::UIShow, {Tolq::Variant(WordGameUIConfig::SayPanle)});
    }
    return answer;
}

}  // namespace Game
