#pragma once
// assets/project.json: the build settings the game starts from. Read by the game at start-up and
// by the content checker, so both refuse the same mistakes.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Tolq::Engine {

struct ProjectFile {
    std::string applicationIdentifier;
    std::string firstScene;           // "Boot" when not given
    std::vector<std::string> scenes;  // the scenes the build ships ("scenes"), may be empty
    // Pictures the first screens draw ("startPictures"), decoded while the window opens.
    std::vector<std::string> startPictures;
    // Every member with a text value, for Platform::BuildSetting.
    std::vector<std::pair<std::string, std::string>> settings;

    // Throws std::runtime_error naming the file and what is wrong.
    static ProjectFile Read(const std::filesystem::path& file);
};

}  // namespace Tolq::Engine
