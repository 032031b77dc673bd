#pragma once
// The page's own mouse, for a script played with --mouse in the browser. Each press, move and
// release is asked of whoever drives the page from outside (the browser test, through Chromium's
// DevTools protocol: tools/web/index.html answers `tolqMouseAsk()` with the point in the
// window's CSS pixels), and the script waits for the browser to deliver it to the canvas without
// running a frame meanwhile, so the run is frame for frame the one scripted fingers play. After
// each gesture it checks that the browser delivered one press and one release, and no touch.
#include <memory>

#include "app/Script.h"

namespace TolqApp {

std::unique_ptr<ScriptPointer> PageMouse();

}  // namespace TolqApp
