#pragma once
// QA scripts: whole-game runs written as text, so demos, QA flows and end-to-end tests read alike
// and replay exactly. One command per line; '#' starts a comment; words with spaces go in double
// quotes. Targets are object paths ("Canvas/TapBtn", a root of the active scene or a kept one
// such as "TQUICanvas/...") or "@x,y" pixels from the screen's top-left corner.
//
//   wait N                      N frames
//   wait-scene NAME [FRAMES]    until NAME is the active scene and has run a frame (at most
//                               600 frames unless given)
//   wait-object PATH [FRAMES]   until PATH exists, is active and has run a frame
//   tap TARGET                  a finger down and up on the target
//   hold TARGET FRAMES          a finger held on the target
//   drag FROM TO [FRAMES]       press on FROM, move to TO in FRAMES frames (default 20), lift
//   key NAME                    press and release a key: escape (the back key), return, space
//   show-panel ID               publish "TQUIShow" for a panel id
//   expect-text PATH TEXT       a Text on PATH or below it contains TEXT
//   expect-active PATH          PATH exists and is active
//   expect-missing PATH         PATH does not exist or is inactive
//   screenshot FILE             a PNG of the last drawn frame (a relative FILE: see
//                               DefaultOutputFolder)
//   log TEXT                    a line in the game's log
//   quit                        end the run (so does the end of the script)
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/math/Math.h"

namespace TolqApp {

// A script that cannot be read; the message starts with "file:line:".
class ScriptError : public Tolq::Engine::ContentError {
public:
    using Tolq::Engine::ContentError::ContentError;
};

class Script {
public:
    static Script Load(const std::filesystem::path& file);

    enum class Status { Running, Done, Failed };
    // Called before each frame: gives this frame its input and checks what is expected.
    Status Step();
    // Where screenshots with a relative path go (created when the first one is taken).
    void SetOutputFolder(std::filesystem::path folder) { outputFolder_ = std::move(folder); }
    // The folder a run uses when it is given none: beside the run's own screenshot when it asks
    // for one, else "tolq-shots" in the system's temporary folder; never the current folder,
    // which is often a checkout.
    static std::filesystem::path DefaultOutputFolder(const std::string& runScreenshot);
    // "file:line: what went wrong" once Step has answered Failed.
    const std::string& failure() const { return failure_; }

    struct Command {
        std::string verb;
        std::vector<std::string> args;
        int line = 0;
        int frames = 0;  // count or timeout, by verb
    };

private:
    Status fail(const Command& c, const std::string& what);
    // Waits for the screenshots still being written: Done, or Failed naming the first that was not.
    Status finish();
    // True when the command is over; false when it needs the coming frame.
    bool run(Command& c, Status& status);

    std::string file_;
    std::filesystem::path outputFolder_;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    int phase_ = 0;                                // frames spent in the current command
    int seenAt_ = -1;                              // the frame a wait's condition first held
    Tolq::Engine::Vector2 from_{0, 0}, to_{0, 0};  // a drag's two ends
    std::string failure_;
    // Screenshots are encoded and written on worker threads (a PNG of the screen is over 100 ms
    // of compression): each answers "" or what went wrong, with its command.
    std::vector<std::pair<const Command*, std::future<std::string>>> writes_;
};

}  // namespace TolqApp
