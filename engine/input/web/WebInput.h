#pragma once
// Browser input backend: the canvas's touch and mouse events and the page's keys become
// InputEvents in Input's queue. Touch handlers take the event (preventDefault), so the browser
// makes no mouse events from a touch and one tap is never seen twice. Positions are CSS pixels
// on the canvas, turned into screen pixels with a bottom-left origin.
namespace Tolq::Engine::WebInput {

// Registers the handlers on the page's canvas (once).
void Attach();

}  // namespace Tolq::Engine::WebInput
