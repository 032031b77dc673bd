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
//   tap TARGET                  a finger down and up on the target (the log line names the
//                               button clicks it made; more than one fails the line)
//   hold TARGET FRAMES          a finger held on the target
//   drag FROM TO [FRAMES]       press on FROM, move to TO in FRAMES frames (default 20), lift
//   key NAME                    press and release a key: escape (the back key), return, space,
//                               f3 (the live figures)
//   show-panel ID               publish "TQUIShow" for a panel id
//   expect-text PATH TEXT       a Text on PATH or below it contains TEXT
//   expect-active PATH          PATH exists and is active
//   expect-missing PATH         PATH does not exist or is inactive
//   expect-sound NAME           a sound (or the music) of that clip name is playing
//   expect-silent NAME          no sound of that clip name is playing
//   expect-pressable PATH       a touch at PATH's middle would reach PATH (or something inside
//                               it) first, not a panel, an ad or anything else over it
//   expect-in-view PATH         the whole picture of scene object PATH (its sprites, else its
//                               collider; shown or still hidden) is inside the screen's safe
//                               area and under no UI drawn in the last frame (the HUD's buttons
//                               and captions, the bag row); fails naming each edge and graphic
//   expect-fit [PATH]           every shown label under PATH (else on the screen) shows its whole
//                               text inside its box: no line dropped, no word cut, no line wider
//                               than an unwrapped box
//   screenshot FILE             a PNG of the last drawn frame (a relative FILE: see
//                               DefaultOutputFolder)
//   log TEXT                    a line in the game's log
//   quit                        end the run (so does the end of the script)
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Variant.h"
#include "engine/math/Math.h"

namespace TolqApp {

// How a script's finger reaches the game. Scripts play the phone with scripted fingers; with
// --mouse they play with a mouse instead: the desktop's scripted mouse, or in the browser the
// page's own mouse, which a test drives from outside (app/web/PageMouse.h). Each call puts one
// press, move or release into the coming frame's input; false (with the reason) when it could
// not.
class ScriptPointer {
public:
    virtual ~ScriptPointer() = default;
    virtual bool Down(Tolq::Engine::Vector2 at, std::string& error) = 0;
    virtual bool Move(Tolq::Engine::Vector2 at, std::string& error) = 0;
    virtual bool Up(Tolq::Engine::Vector2 at, std::string& error) = 0;
    // After a whole gesture, once its last event was applied: false (with the reason) when the
    // platform delivered it other than it was made (a press seen twice, a touch made from it).
    virtual bool Delivered(std::string&) { return true; }
    // What the gesture reached the game as, for the log ("1 press, 1 release").
    virtual std::string Report() const { return {}; }

    static std::unique_ptr<ScriptPointer> Fingers();
    static std::unique_ptr<ScriptPointer> ScriptedMouse();
};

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
    // The finger the script plays with (scripted touches unless told).
    void SetPointer(std::unique_ptr<ScriptPointer> pointer) { pointer_ = std::move(pointer); }
    // "file:line: what went wrong" once Step has answered Failed.
    const std::string& failure() const { return failure_; }
    // "file:line" of the command still to run, or empty once the script is over.
    std::string Pending() const {
        return next_ < commands_.size() ? file_ + ":" + std::to_string(commands_[next_].line)
                                        : std::string();
    }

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
    // The start and end of a tap, hold or drag: the clicks it made and how the platform
    // delivered it.
    void startGesture();
    void gestureDone(const Command& c, Status& status);
    void onButtonClick(std::string_view, Tolq::Args);

    std::string file_;
    std::filesystem::path outputFolder_;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    int phase_ = 0;                                // frames spent in the current command
    int seenAt_ = -1;                              // the frame a wait's condition first held
    Tolq::Engine::Vector2 from_{0, 0}, to_{0, 0};  // a drag's two ends
    std::string failure_;
    std::unique_ptr<ScriptPointer> pointer_ = ScriptPointer::Fingers();
    bool listening_ = false;  // to the buttons' click announcements
    int clicks_ = 0, clicksBefore_ = 0;
    // Screenshots are encoded and written on worker threads (a PNG of the screen is over 100 ms
    // of compression): each answers "" or what went wrong, with its command.
    std::vector<std::pair<const Command*, std::future<std::string>>> writes_;
};

}  // namespace TolqApp
