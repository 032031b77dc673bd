#pragma once
// Tags of the game's coalesced work in TQExecuteMgr.
namespace Game {

struct EXExecuteTag {
    static constexpr int SaveUserData = 0;  // write the user data to the save file
    static constexpr int TagMaxNum = 1;     // number of tags, passed to TQExecuteMgr::Init
};

}  // namespace Game
