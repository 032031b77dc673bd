#pragma once
// Registers the thirteen panel controllers with the UI manager, each with its registry record;
// the launch runs it right after UIConfig::Init().
namespace Game {

void RegisterPanelControllers();

}  // namespace Game
