#pragma once
// Pieces the win and lose panels share.
#include <cstdint>

#include "engine/core/Routine.h"
#include "engine/core/Variant.h"

namespace Tolq::Engine {
class RectTransform;
class Text;
}  // namespace Tolq::Engine

namespace Game {

// The end text shows exactly when the panel was given a value; a text value is its text.
void ShowEndText(Tolq::Engine::Text* text, const Tolq::Variant& userData);

// The rectangle ad at the world position of the panel's ad box, with the main camera.
void ShowRectAdAt(Tolq::Engine::RectTransform* adsBox);

// Waits for the end of the frame, then throws the panel's view away.
Tolq::Engine::Routine DestroyPanelAtFrameEnd(std::int32_t uiid);
// Starts a panel's closing routine on the director's persistent host, which survives the scene
// change the panel's button asked for.
void StartOnDirectorHost(Tolq::Engine::Routine routine);

}  // namespace Game
