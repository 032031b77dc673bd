/*
 * Runs the game as a child process and gathers its stdout and stderr from one pipe until the
 * stream ends or time runs out. RunGame builds the argument and environment strings, lends their
 * buffers to the spawn, then reads, reaps the child and turns its status into one exit code. The
 * rest gives tests a throwaway folder, whole-file reads and the save's key.
 */
#include "e2e/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

extern char** environ;

namespace TolqTest {

namespace fs = std::filesystem;

namespace {
// This process's environment with the changes applied.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& change : changes) {
        // For a bare NAME find returns npos, and substr then yields the whole string.
        const std::string name = change.substr(0, change.find('='));
        // The old entry goes first, so a variable is not there twice. The = in the prefix keeps
        // HOME from matching HOMEPAGE.
        std::erase_if(env, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    return env;
}
}  // namespace

GameRun RunGame(const std::vector<std::string>& args, const RunOptions& options) {
    const int timeoutSeconds = options.timeoutSeconds;
    const fs::path& cwd = options.cwd;
    std::vector<std::string> all = {TOLQ_GAME_EXE, "--assets", TOLQ_SOURCE_ASSETS};
    if (options.headless) all.insert(all.begin() + 1, "--headless");
    all.insert(all.end(), args.begin(), args.end());
    std::vector<std::string> env = ChildEnvironment(options.env);
    // These arrays only borrow the strings' buffers, so env and all must stay unchanged until
    // posix_spawn returns. Both lists must end in a null pointer.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    GameRun run;
    if (pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Without this the read loop would never see the end of the stream, since a pipe ends only
    // when its last writer has closed it.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        run.output = "cannot start " + all[0];
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buf[4096];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        deadline - std::chrono::steady_clock::now())
                                        .count());
        if (left <= 0) {
            kill(pid, SIGKILL);
            run.output += "\n[killed: timeout]";
            break;
        }
        // After a timeout or an interrupted poll, the top of the loop works out the time left
        // again.
        if (poll(&p, 1, left) <= 0) continue;
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        run.output.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A signal is reported as 128 plus its number, so SIGKILL, 9, gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = fs::temp_directory_path() /
            ("tolq-e2e-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string AppId() {
    auto project =
        nlohmann::json::parse(ReadAll(std::filesystem::path(TOLQ_SOURCE_ASSETS) / "project.json"));
    return project["applicationIdentifier"].get<std::string>();
}

}  // namespace TolqTest
