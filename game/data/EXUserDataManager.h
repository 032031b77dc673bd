#pragma once
// The player's saved state and every operation on it. Each change either saves at once or asks
// the execution registry for one save in this frame's late step (many changes, one write).
// The save file is "UserData.tolq" in the persistent data folder, encrypted under the
// application identifier. An unreadable save is moved aside, never overwritten.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/data/UserData.h"

namespace Game {

class EXUserDataManager : public Tolq::TQSingleton<EXUserDataManager> {
public:
    static constexpr const char* kEventUpdateTipBtn = "EXUI_GameUI_UpdateTipBtn";

    EXUserDataManager() = default;

    // Registers the save with the execution registry, then loads "<dataName>.tolq" (default
    // "UserData.tolq") or, on the first run, makes a fresh record and saves it.
    void Init(std::string_view dataName = {});

    std::int32_t SoundVolume() const { return m_UserData.SoundVolume; }
    void SetSoundVolume(std::int32_t v);  // also IsSound = (v <= 0); no save
    bool IsSound() const { return m_UserData.IsSound; }
    void SetIsSound(bool v) { m_UserData.IsSound = v; }  // no save
    bool IsFrist() const { return m_UserData.IsFirst; }
    void SetIsFrist(bool v);  // only while IsFirst is true; deferred save
    std::int64_t LastTime() const { return m_UserData.LastTime; }
    void SetLastTime(std::int64_t v);  // immediate save
    bool IsGuide() const { return m_UserData.IsGuide; }
    void SetIsGuide(bool v);  // only while IsGuide is false; deferred save
    std::int32_t GetEnergy() const { return m_UserData.Energy; }
    std::int32_t SignNumber() const { return m_UserData.SignNumber; }
    void SetSignNumber(std::int32_t v) { m_UserData.SignNumber = v; }  // no save
    const std::string& LastSign() const { return m_UserData.LstSignTime; }
    void SetLastSign(std::string v);  // SignNumber + 1, then the date; immediate save

    const std::vector<std::string>& LevelLockAnimates() const { return m_LevelLockAnimates; }
    const std::string& CurLevelWinAnimate() const { return m_CurLevelWinAnimate; }
    void ClearCurLevelWinAnimate() { m_CurLevelWinAnimate.clear(); }

    // A copy of the level's record, or nullptr when the level is locked.
    std::shared_ptr<UserLevelData> GetLevelData(std::string_view levelID) const;
    bool IsAchievement(std::int32_t ID) const;
    void SetAchievement(std::int32_t ID);  // deferred save

    // Energy + changeNum, clamped to 0 ... EnergyMax; immediate save. True while below the max.
    bool ChangeEnergy(std::int32_t changeNum);
    void ChangeLevelDataAnswer(std::string_view levelID);  // deferred
    void ChangeLevelDataPlan(std::string_view levelID, std::int32_t sayId,
                             double time);                                   // immediate
    void ChangeLevelDataPlan(std::string_view levelID, std::int32_t sayId);  // deferred
    void ChangeLevelDataType(std::string_view levelID);      // the first pass; immediate
    void ForceUnlockLevelData(std::string_view levelID);     // no save
    void UnLockLevel(std::span<const std::string> levelId);  // deferred
    void UnLockLevel(std::initializer_list<std::string> levelId) {
        UnLockLevel(std::span<const std::string>(levelId.begin(), levelId.size()));
    }

    // The unlocking rules; the caller saves.
    void addLevelData(std::string_view levelID);
    void addNextLevel(std::string_view levelID);
    void addFixedNum();

    // Writes the save file now (the registry's handler for SaveUserData).
    void exeSaveUserData();

    const UserData& Data() const { return m_UserData; }
    const std::string& DataName() const { return m_DataName; }

private:
    // A fresh record, saved at once unless saveNow is false.
    void firstInit(bool saveNow);
    void createUserData(UserData data);
    bool tryLoad(const std::string& name, UserData& out, std::string& error) const;
    void requestSave();
    UserLevelData* find(std::string_view levelID);
    const UserLevelData* find(std::string_view levelID) const;
    UserLevelData& open(std::string_view levelID);

    std::string m_DataName;
    UserData m_UserData;
    std::vector<std::string> m_LevelLockAnimates;
    std::string m_CurLevelWinAnimate;
};

}  // namespace Game
