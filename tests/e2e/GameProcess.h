#pragma once
// Runs the built game executable as a child process, the way a player or CI starts it.
#include <filesystem>
#include <string>
#include <vector>

namespace TolqTest {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs tolq-game with the given arguments (plus --headless and the source assets) and waits;
// in the folder cwd when one is given (relative paths of the run land there).
GameRun RunGame(const std::vector<std::string>& args, int timeoutSeconds = 120,
                const std::filesystem::path& cwd = {});

// A fresh folder under the system temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace TolqTest
