#pragma once
// Browser input backend: the canvas's touch and mouse events and the page's keys become
// InputEvents in Input's queue. Touch handlers take the event (preventDefault), so the browser
// makes no mouse events from a touch and one tap is never seen twice. Positions are CSS pixels
// on the canvas, turned into screen pixels with a bottom-left origin.
namespace Tolq::Engine::WebInput {

// Registers the handlers on the page's canvas (once).
void Attach();

// What the handlers have posted since the page started: a test that moves the page's mouse
// checks that one press arrives once, and never as a touch.
struct Posted {
    int touches = 0;     // touch points that changed
    int mouseMoves = 0;  // every mouse event moves the pointer first
    int mouseDowns = 0, mouseUps = 0;
};
const Posted& PostedSoFar();

}  // namespace Tolq::Engine::WebInput
