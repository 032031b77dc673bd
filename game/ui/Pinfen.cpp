/*
 * Grades a playing time by the first bound that is not below it.
 */
#include "game/ui/Pinfen.h"

#include <array>
#include <utility>

namespace Game {

std::string Pinfen::GetPinfen(double times) {
    static constexpr std::array<std::pair<double, const char*>, 7> kBounds{
        {{20, "SSS"}, {40, "SS"}, {60, "S"}, {80, "A"}, {100, "B"}, {120, "C"}, {140, "D"}}};
    // Bounds must stay ascending, since the first match wins: 20.5 passes 20 and stops at 40,
    // giving "SS".
    for (const auto& [bound, grade] : kBounds)
        if (times <= bound) return grade;
    return "F";
}

}  // namespace Game
