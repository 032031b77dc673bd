#pragma once
// What the dialogue and story panels are asked to play, handed over as the panel's user data.
#include <cstdint>

namespace Game {

struct SayInit {
    std::int32_t sayID = 0;  // the block to play
    bool isRefresh = false;  // keep the camera where it is
    bool isAuto = false;     // play by itself, focused on the level's answer
};

}  // namespace Game
