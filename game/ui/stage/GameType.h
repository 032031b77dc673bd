#pragma once
// The four game modes. The first two show story chapters as cards, the other two flat level lists.
#include <cstdint>

namespace Game {

enum class GameType : std::int32_t { gszhanv = 0, gszhanan = 1, zhanv = 2, zhanan = 3 };

}  // namespace Game
