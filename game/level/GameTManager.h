#pragma once
// The story manager of the current level. A story level is a list of steps, each ending in a
// dialogue choice; the chapter record holds one entry per step in each of its lists. Init picks
// the step after the last one saved and narrates it; EndChange judges the choice, saves the
// step (with the time taken before the first pass) and opens the win or lose panel.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Singleton.h"

namespace Game {

class ChapterVo;
struct UserLevelData;

class GameTManager : public Tolq::TQSingleton<GameTManager> {
public:
    // The sign-in flow's flag: the welcome button opened the sign-in panel.
    bool SignClick = false;
    // The global int the story step (1 = the first) is mirrored into when a story starts.
    static constexpr const char* kStepGlobal = "EXGlobalStoryStep";

    // Starts the story of the current level (CurrentLevelId).
    void Init();
    // LevelManager's current level; for a level scene opened by its name (QA runs), the level
    // whose scene is playing.
    static std::string CurrentLevelId();
    // The dialogue panel ends a choice block sayID.
    void EndChange(std::int32_t sayID);
    // Whole seconds since 1970-01-01 00:00 UTC, halves to even.
    static std::int64_t GetSJC();
    // The right choice of the current step; 0 when the chapter has none for it.
    std::int32_t CurSayID() const;

    std::int32_t Index() const { return m_index; }
    std::int32_t SayId() const { return m_SayId; }
    const std::string& LevelId() const { return m_LevelId; }

    // Seconds since 1970 as a double; tests fix the clock with it (empty: the system clock).
    static void SetClock(Tolq::Delegate<double()> clock) { s_clock = clock; }

private:
    void initLevel(const std::string& levelId);
    // The entry of a chapter list for the current step, or 0 when the list is too short (Init
    // has said so in the log).
    std::int32_t entry(const std::vector<std::int32_t>& list) const;
    std::string lineText(std::int32_t lineId) const;

    std::string m_LevelId;
    std::int32_t m_SayId = 0;
    std::int32_t m_index = 0;
    std::shared_ptr<const ChapterVo> m_chapterVo;
    std::int64_t m_startTime = 0;
    std::shared_ptr<UserLevelData> m_UserLevel;
    static inline Tolq::Delegate<double()> s_clock;
};

}  // namespace Game
