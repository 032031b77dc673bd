#pragma once
// The grade letter of a playing time, shown by the flat-list selection scenes.
#include <string>

namespace Game {

class Pinfen {
public:
    // times in seconds: "SSS" up to 20, then one letter per further 20 s ("SS", "S", "A", "B",
    // "C", "D" up to 140), "F" above 140. Each bound is included in its grade.
    static std::string GetPinfen(double times);
};

}  // namespace Game
