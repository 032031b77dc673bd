/*
 * Loads, changes and saves the one player record held in memory. Init has to run first: it
 * registers the save handler, fixes the file name and fills the record from the save, its backup
 * or a fresh start. Level operations go through find and open, and a level without an entry in
 * Levels counts as locked. A change is written directly by exeSaveUserData, deferred through
 * requestSave, or left for the caller to save. The two animation members live beside the record
 * and are not part of the saved JSON.
 */
#include "game/data/EXUserDataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQExecuteMgr.h"
#include "framework/data/TQSaveData.h"
#include "game/data/ConfigManagers.h"
#include "game/data/EXConfig.h"
#include "game/data/EXExecuteTag.h"
#include "game/data/WordConfig.h"
#include "sdk/analytics/EXAnalysis.h"

namespace Game {

using Tolq::Cat;
using Tolq::TQSaveData;
namespace Log = Tolq::Log;

void EXUserDataManager::Init(std::string_view dataName) {
    // requestSave runs this handler by its tag, so both places must use the same one. The handler
    // is bound to this object, which therefore has to outlive its use.
    Tolq::TQExecuteMgr::SP()->RegisterHandler(
        EXExecuteTag::SaveUserData,
        Tolq::TQExecuteMgr::SExecuteHandler::Bind<&EXUserDataManager::exeSaveUserData>(this));
    // Pending animations belong to the record loaded before, so a repeated Init must not carry
    // them over.
    m_LevelLockAnimates.clear();
    m_LevelLockAnimates.reserve(30);
    m_CurLevelWinAnimate.clear();
    // The extension is added to any name given: "Slot" becomes "Slot.tolq", and "Slot.tolq" would
    // become "Slot.tolq.tolq".
    m_DataName = dataName.empty() ? std::string("UserData.tolq") : std::string(dataName) + ".tolq";
    TQSaveData& save = *TQSaveData::SP();
    // Has to come before the file accesses below, because the save is encrypted under this
    // identifier.
    save.Init(Tolq::Engine::Platform::ApplicationIdentifier());

    const std::string backup = TQSaveData::BackupName(m_DataName);
    UserData data;
    std::string error;
    // An unreadable backup is kept aside as well, so no later save overwrites it.
    auto backupTrouble = [&](const std::string& backupError) {
        // An empty text means there was no backup to try. Otherwise the call also moves the backup
        // file, so it does more than build a message.
        if (backupError.empty()) return std::string("; no backup");
        const std::string keptBackup = save.MoveAside(backup);
        return Cat("; the backup is unreadable too (", backupError, ")",
                   keptBackup.empty() ? std::string(" and could not be moved aside")
                                      : " and is kept as " + keptBackup);
    };
    if (save.isExists(m_DataName)) {
        if (tryLoad(m_DataName, data, error)) {
            createUserData(std::move(data));
            return;
        }
        // Never overwrite an unreadable save: keep it for support, then fall back to the last
        // good copy, else to a fresh record. One that cannot be moved aside is not written over
        // at start; the next save replaces it, and the storage never makes it the backup.
        const std::string kept = save.MoveAside(m_DataName);
        const bool saveNow = !kept.empty();
        const std::string keptText =
            saveNow ? "kept it as " + kept : std::string("could not move it aside");
        // Preset because the && below skips tryLoad when no backup exists. The marker is cleared
        // further down, since backupTrouble takes an empty text to mean "no backup".
        std::string backupError = "missing";
        if (save.isExists(backup) && tryLoad(backup, data, backupError)) {
            Log::Error(Cat("UserData: ", m_DataName, " is unreadable (", error, "); ", keptText,
                           " and restored the last good save ", backup));
            createUserData(std::move(data));
            // The main file was moved away above, so this write puts a readable one back under its
            // name.
            if (saveNow) exeSaveUserData();
            return;
        }
        if (backupError == "missing") backupError.clear();
        // Building this message moves an unreadable backup aside, so it must happen before
        // firstInit, which may save.
        Log::Error(Cat("UserData: ", m_DataName, " is unreadable (", error, "); ", keptText,
                       backupTrouble(backupError), ", starting a fresh record"));
        firstInit(saveNow);
        return;
    }
    // A save cut short before its first complete write leaves only the backup.
    if (save.isExists(backup)) {
        if (tryLoad(backup, data, error)) {
            Log::Warning(
                Cat("UserData: ", m_DataName, " is missing; restored the last good save ", backup));
            createUserData(std::move(data));
            exeSaveUserData();
            return;
        }
        Log::Error(Cat("UserData: ", m_DataName, " is missing", backupTrouble(error),
                       ", starting a fresh record"));
    }
    // Reached when nothing exists under the main name, so the fresh record can be written at once.
    firstInit(true);
}

// Reduces both kinds of failure, a storage status other than Ok and a UserDataError from parsing,
// to false plus a text for the log.
bool EXUserDataManager::tryLoad(const std::string& name, UserData& out, std::string& error) const {
    const TQSaveData::ReadResult read = TQSaveData::SP()->Read(name);
    if (read.status != TQSaveData::ReadStatus::Ok) {
        error = read.status == TQSaveData::ReadStatus::Missing ? "missing" : read.error;
        return false;
    }
    try {
        // Assigned only after the whole text was parsed, so a failure leaves out as it was.
        out = UserData::FromJson(read.text, name);
    } catch (const UserDataError& e) {
        error = e.what();
        return false;
    }
    return true;
}

void EXUserDataManager::createUserData(UserData data) {
    m_UserData = std::move(data);
    // Tests and tools run without the director's audio manager.
    if (auto* audio = Tolq::TQAudioManager::SP()) {
        // IsSound works as a mute flag. With SoundVolume 60 and IsSound true the audio manager
        // gets 0, while the record keeps the 60.
        const std::int32_t volume = m_UserData.IsSound ? 0 : m_UserData.SoundVolume;
        audio->SetMusicVolume(volume);
        audio->SetSoundVolume(volume);
    }
}

void EXUserDataManager::firstInit(bool saveNow) {
    m_UserData = UserData();
    m_UserData.IsFirst = true;
    m_UserData.SoundVolume = 60;
    m_UserData.Levels.clear();
    m_UserData.Achievements.clear();
    m_UserData.Achievements.reserve(64);
    const EXConfig* cfg = EXConfig::SP();
    // With NextLevel the first OpenLevelNum levels of the table are opened, otherwise just one.
    // FromJsonText rejects a negative number, but a config passed to SetInstance skips that check,
    // and without the max a -1 would turn into a huge size_t.
    const std::size_t count = cfg->Type() == EXLevelAddType::NextLevel
                                  ? static_cast<std::size_t>(std::max(cfg->OpenLevelNum(), 0))
                                  : 1;
    const auto& levels = LevelVoCfgMgr::SP()->LevelVoLists();
    if (levels.size() < count)
        Log::Warning(Cat("UserData: a fresh record opens ", count,
                         " levels but the level table has ", levels.size()));
    // Bounded by the table as well: a count of 3 with two levels opens two. These levels get no
    // unlock animation.
    for (std::size_t i = 0; i < count && i < levels.size(); ++i) open(levels[i]->ID);
    if (saveNow) exeSaveUserData();
}

void EXUserDataManager::exeSaveUserData() {
    // A failed write is logged by the storage and leaves the previous file; the record stays in
    // memory and the next save tries again.
    TQSaveData::SP()->WriteData(m_DataName, m_UserData.ToJson());
}

// The record is turned into JSON when the handler runs, not here, so changes made in between are
// saved too.
void EXUserDataManager::requestSave() {
    Tolq::TQExecuteMgr::SP()->ExecuteHandler(EXExecuteTag::SaveUserData);
}

// The pointer leads into m_UserData.Levels and must not be kept across a replacement of the
// record. nullptr means the level is locked.
UserLevelData* EXUserDataManager::find(std::string_view levelID) {
    auto it = m_UserData.Levels.find(std::string(levelID));
    return it == m_UserData.Levels.end() ? nullptr : &it->second;
}

const UserLevelData* EXUserDataManager::find(std::string_view levelID) const {
    auto it = m_UserData.Levels.find(std::string(levelID));
    return it == m_UserData.Levels.end() ? nullptr : &it->second;
}

// Creates the record or reuses an existing one, and in both cases sets Type to Open. That would
// turn a passed level back into an unpassed one, so callers check find first, or start from an
// empty map as firstInit does.
UserLevelData& EXUserDataManager::open(std::string_view levelID) {
    UserLevelData& d = m_UserData.Levels[std::string(levelID)];
    d.ID = std::string(levelID);
    d.Type = UserLevelData::Open;
    return d;
}

// Changes the record only; the audio manager is not told.
void EXUserDataManager::SetSoundVolume(std::int32_t v) {
    m_UserData.SoundVolume = v;
    m_UserData.IsSound = v <= 0;
}

void EXUserDataManager::SetIsFrist(bool v) {
    // A one-way switch: once false is stored, later calls end here and ask for no further save.
    if (!m_UserData.IsFirst) return;
    m_UserData.IsFirst = v;
    requestSave();
}

void EXUserDataManager::SetLastTime(std::int64_t v) {
    m_UserData.LastTime = v;
    exeSaveUserData();
}

void EXUserDataManager::SetIsGuide(bool v) {
    // The reverse of SetIsFrist: here true is final.
    if (m_UserData.IsGuide) return;
    m_UserData.IsGuide = v;
    requestSave();
}

void EXUserDataManager::SetLastSign(std::string v) {
    m_UserData.SignNumber += 1;
    m_UserData.LstSignTime = std::move(v);
    exeSaveUserData();
}

std::shared_ptr<UserLevelData> EXUserDataManager::GetLevelData(std::string_view levelID) const {
    const UserLevelData* d = find(levelID);
    // Edits to the returned copy do not reach the record; use the ChangeLevelData methods for
    // that.
    return d ? d->Clone() : nullptr;
}

bool EXUserDataManager::IsAchievement(std::int32_t ID) const {
    const auto& a = m_UserData.Achievements;
    return std::find(a.begin(), a.end(), ID) != a.end();
}

// Appends without a search, so test IsAchievement first to keep the list free of duplicates.
void EXUserDataManager::SetAchievement(std::int32_t ID) {
    m_UserData.Achievements.push_back(ID);
    requestSave();
}

bool EXUserDataManager::ChangeEnergy(std::int32_t changeNum) {
    // Must not be negative, because std::clamp needs its lower bound, 0, to be no greater than its
    // upper one.
    const std::int64_t max = WordConfig::SP()->EnergyMax();
    // In 64 bits: a large change must clamp, not wrap.
    const std::int64_t energy =
        std::clamp<std::int64_t>(std::int64_t(m_UserData.Energy) + changeNum, 0, max);
    m_UserData.Energy = static_cast<std::int32_t>(energy);
    exeSaveUserData();
    // With a maximum of 30 and 28 stored, +5 is clamped to 30 and returns false, while -3 gives 25
    // and returns true.
    return energy != max;
}

void EXUserDataManager::ChangeLevelDataAnswer(std::string_view levelID) {
    UserLevelData* d = find(levelID);
    if (!d) return;
    d->IsAnswer = true;
    // The flag is set before the event, so listeners already read the new value.
    if (auto* events = Tolq::TQEventManager::SP()) events->ExecuteEvent(kEventUpdateTipBtn);
    requestSave();
}

// Time adds up over calls: 12.5 stored and 3.0 passed give 15.5. With a non-finite time the SayId
// is still updated and saved.
void EXUserDataManager::ChangeLevelDataPlan(std::string_view levelID, std::int32_t sayId,
                                            double time) {
    UserLevelData* d = find(levelID);
    if (!d) return;
    d->SayId = sayId;
    // A non-finite duration would be written as null and break the next load; so would a sum
    // that overflows, which stays at the largest finite value instead.
    if (std::isfinite(time))
        d->Time = std::clamp(d->Time + time, std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::max());
    exeSaveUserData();
}

void EXUserDataManager::ChangeLevelDataPlan(std::string_view levelID, std::int32_t sayId) {
    UserLevelData* d = find(levelID);
    if (!d) return;
    d->SayId = sayId;
    // Progress is reported only until the level is passed, so replaying it sends no event.
    if (d->Type != UserLevelData::Passed)
        EXAnalysis::CustomEvent(Cat("解锁关卡", levelID, "进度id"),
                                {{"sayId", Tolq::Variant(sayId)}});
    requestSave();
}

void EXUserDataManager::ChangeLevelDataType(std::string_view levelID) {
    UserLevelData* d = find(levelID);
    // Makes the award and the unlocking happen once per level: a second call finds Passed and
    // returns, and so does a call for a locked level.
    if (!d || d->Type != UserLevelData::Open) return;
    // ChangeEnergy writes the file by itself, before the pass is recorded. The save at the end is
    // still needed to store the new Type and the level opened below.
    ChangeEnergy(WordConfig::SP()->EnergyAwardPass());
    d->Type = UserLevelData::Passed;
    addLevelData(levelID);
    m_CurLevelWinAnimate = std::string(levelID);
    // The won level no longer waits for its unlock animation. The level that addLevelData has just
    // appended stays in the list.
    std::erase(m_LevelLockAnimates, m_CurLevelWinAnimate);
    exeSaveUserData();
}

void EXUserDataManager::addLevelData(std::string_view levelID) {
    switch (EXConfig::SP()->Type()) {
        case EXLevelAddType::NextLevel:
            addNextLevel(levelID);
            break;
        case EXLevelAddType::FixedNum:
            addFixedNum();
            break;
    }
}

void EXUserDataManager::addNextLevel(std::string_view levelID) {
    auto level = LevelVoCfgMgr::SP()->GetConfig(std::string(levelID));
    // Nothing opens when the level has no config, when it names no successor, or when the
    // successor already has a record, which open would reset.
    if (!level || level->NextID.empty() || find(level->NextID)) return;
    open(level->NextID);
    m_LevelLockAnimates.push_back(level->NextID);
}

// Opens the first level in table order that has LockType 0 and no record; which level was won
// plays no part. With A (0), B (1), C (0) and a record for A, it skips B and opens C.
void EXUserDataManager::addFixedNum() {
    const auto& levels = LevelVoCfgMgr::SP()->LevelVoLists();
    // A shortcut for a record that already holds as many levels as the table.
    if (m_UserData.Levels.size() >= levels.size()) return;
    for (const auto& level : levels) {
        if (level->LockType != 0 || find(level->ID)) continue;
        open(level->ID);
        m_LevelLockAnimates.push_back(level->ID);
        return;
    }
}

void EXUserDataManager::ForceUnlockLevelData(std::string_view levelID) {
    auto level = LevelVoCfgMgr::SP()->GetConfig(std::string(levelID));
    // Covers just the levels that addFixedNum skips, those with a LockType other than 0. The
    // unlock stays in memory until something saves.
    if (!level || level->LockType == 0 || find(levelID)) return;
    open(levelID);
    m_LevelLockAnimates.push_back(std::string(levelID));
}

// Opens the ids as given, without a look at the level table and without an unlock animation. Ids
// that already have a record are left alone, so a passed level stays passed.
void EXUserDataManager::UnLockLevel(std::span<const std::string> levelId) {
    for (const std::string& id : levelId)
        if (!find(id)) open(id);
    requestSave();
}

}  // namespace Game
