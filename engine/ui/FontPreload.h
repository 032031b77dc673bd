#pragma once
// Opens the default font (the fontconfig lookup, mapping the file, reading its tables) on a
// worker thread, so that it is ready when the first text needs it; the app starts it before
// opening the window. Font::Default() waits for it and takes it over.
namespace Tolq::Engine {

void PreloadDefaultFont();

}  // namespace Tolq::Engine
