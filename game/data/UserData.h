#pragma once
// The player's saved state: one record, stored as its JSON text (members in declaration order).
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ContentError.h"

namespace Game {

// A save whose text is not a user record (broken JSON, a wrong type).
class UserDataError : public Tolq::Engine::ContentError {
public:
    using Tolq::Engine::ContentError::ContentError;
};

// The player's state of one opened level.
struct UserLevelData {
    static constexpr std::int32_t Open = 1;
    static constexpr std::int32_t Passed = 2;

    std::string ID;
    std::int32_t Type = 0;  // 1 open, 2 passed
    std::vector<bool> IsTip = std::vector<bool>(10, false);
    bool IsAnswer = false;
    std::int32_t SayId = 0;  // story progress: the dialogue block reached; 0 not started
    double Time = 0;         // seconds played before the first pass

    // A full copy (IsTip included): changing it never reaches the saved record.
    std::shared_ptr<UserLevelData> Clone() const { return std::make_shared<UserLevelData>(*this); }
};

struct UserData {
    bool IsFirst = false;
    bool IsGuide = false;
    std::int32_t SoundVolume = 0;  // percent, music and sounds
    bool IsSound = false;          // muted
    std::int32_t Energy = 500;
    std::int64_t LastTime = 0;  // Unix seconds (UTC)
    std::int32_t SignNumber = 1;
    std::string LstSignTime;                      // empty is written as null
    std::map<std::string, UserLevelData> Levels;  // a level without a record is locked
    std::vector<std::int32_t> Achievements;

    // The JSON text: IsFirst, IsGuide, SoundVolume, IsSound, Energy, LastTime, SignNumber,
    // LstSignTime, Levels, Achievements, in that order.
    std::string ToJson() const;
    // Members matched by name, unknown ones ignored, missing ones keep the defaults above.
    // Throws UserDataError naming `file` for broken JSON or a value of the wrong type.
    static UserData FromJson(std::string_view text, const std::string& file);
};

}  // namespace Game
