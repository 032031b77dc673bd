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

struct RunOptions {
    int timeoutSeconds = 120;
    std::filesystem::path cwd;  // relative paths of the run land here; empty: this process's
    bool headless = true;
    // Changes to the environment: "NAME=value" sets, "NAME" removes.
    std::vector<std::string> env;
};

// Runs tolq-game with the given arguments (plus --headless unless told otherwise, and the source
// assets) and waits.
GameRun RunGame(const std::vector<std::string>& args, const RunOptions& options);
inline GameRun RunGame(const std::vector<std::string>& args, int timeoutSeconds = 120,
                       const std::filesystem::path& cwd = {}) {
    return RunGame(args, RunOptions{timeoutSeconds, cwd, true, {}});
}

// A whole file's bytes (empty when it cannot be read).
std::string ReadAll(const std::filesystem::path& p);
// The application identifier of the shipped build settings: the save's key.
std::string AppId();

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
