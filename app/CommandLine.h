#pragma once
// The game's command line.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TolqApp {

struct Options {
    bool headless = false;
    int frames = -1;      // quit after this many frames; -1 runs until closed
    std::string dataDir;  // persistent data folder override
    std::string lang;     // system language override ("zh-CN", "en", ...)
    int screenW = 720, screenH = 1280;
    bool screenSet = false;
    int safeArea[4] = {0, 0, 0, 0};  // left, top, right, bottom insets in pixels
    std::string screenshot;          // PNG written after the last frame
    std::string assets;              // folder holding project.json and Resources/
    std::string scene;               // first scene override
    std::vector<int> showPanels;     // panel ids shown once the first scene is up (QA, screenshots)
    std::string script;              // QA script played from the first frame (app/Script.h)
    bool mouse = false;              // the script plays with the mouse (app/Script.h)
    std::string stats;               // per-frame and start-up figures as JSON (app/Stats.h)
    std::string sdk;            // plug-in back-end: desktop, jvm, none (default: build setting)
    std::string javaClassPath;  // the plug-in's jars for the jvm back-end
    std::vector<std::pair<std::string, std::string>> settings;  // build setting overrides
    float step = 1.0f / 60.0f;
    bool help = false;
};

// Parses argv; on error returns nullopt and sets error.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace TolqApp
