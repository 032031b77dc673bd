#pragma once
// The event raised after energy changes that a shown energy panel must redraw; no arguments.
namespace Game {

struct WordPlugins {
    static constexpr const char* RefreshEnergyPanel = "RefreshEnergyPanel";
};

}  // namespace Game
