#include "app/Script.h"

#include <charconv>
#include <fstream>
#include <future>
#include <map>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUIMananger.h"
#include "framework/ui/buttons/TQButtonScale.h"

namespace TolqApp {

using namespace Tolq::Engine;

namespace {

constexpr int kFinger = 0;

// Splits a line into words; "double quotes" keep spaces, \" and \\ escape inside them.
bool Words(const std::string& line, std::vector<std::string>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char ch = line[i++];
                if (ch == '"') {
                    closed = true;
                    break;
                }
                if (ch == '\\' && i < line.size()) ch = line[i++];
                w += ch;
            }
            if (!closed) {
                error = "a quoted word is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w += line[i++];
        }
        out.push_back(std::move(w));
    }
    return true;
}

bool Number(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

struct Shape {
    std::size_t minArgs, maxArgs;
    int numberArg;  // index of a frame count argument, -1 none
    int defaultFrames;
};

const std::map<std::string, Shape>& Verbs() {
    static const std::map<std::string, Shape> verbs{
        {"wait", {1, 1, 0, 0}},
        {"wait-scene", {1, 2, 1, 600}},
        {"wait-object", {1, 2, 1, 600}},
        {"tap", {1, 1, -1, 0}},
        {"hold", {2, 2, 1, 0}},
        {"drag", {2, 3, 2, 20}},
        {"key", {1, 1, -1, 0}},
        {"show-panel", {1, 1, 0, 0}},
        {"expect-text", {2, 2, -1, 0}},
        {"expect-active", {1, 1, -1, 0}},
        {"expect-missing", {1, 1, -1, 0}},
        {"expect-sound", {1, 1, -1, 0}},
        {"expect-silent", {1, 1, -1, 0}},
        {"expect-pressable", {1, 1, -1, 0}},
        {"expect-fit", {0, 1, -1, 0}},
        {"screenshot", {1, 1, -1, 0}},
        {"log", {1, 1, -1, 0}},
        {"quit", {0, 0, -1, 0}},
    };
    return verbs;
}

// Whether the music or a listed sound playing the clip of that name is sounding.
bool SoundPlaying(const std::string& name) {
    const auto* audio = Tolq::TQAudioManager::SP();
    if (!audio) return false;
    auto sounding = [&](const Tolq::TQBaseAudio* s) {
        return s && s->Name() == name && s->Player() && s->Player()->isPlaying();
    };
    if (sounding(audio->Music())) return true;
    for (const Tolq::TQBaseAudio* s = audio->Lists(); s; s = s->Next)
        if (sounding(s)) return true;
    return false;
}

// Waits look their object up every frame: nothing here allocates once the list has grown, so
// the game's own per-frame allocations stay measurable under a script.
GameObject* FindObject(const std::string& path) {
    const std::string_view whole = path;
    const std::size_t slash = whole.find('/');
    const std::string_view root = whole.substr(0, slash);
    static std::vector<GameObject*> roots;
    roots.clear();
    SceneManager::GetRootGameObjects(roots);
    SceneManager::GetKeptRootGameObjects(roots);
    for (GameObject* r : roots) {
        if (r->name() != root || r->IsDestroying()) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform()->Find(whole.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

bool Active(const std::string& path) {
    GameObject* go = FindObject(path);
    return go && go->activeInHierarchy();
}

// Where a target is on the screen, in input coordinates (pixels from the bottom-left corner).
bool ScreenPoint(const std::string& target, Vector2& out, std::string& error) {
    const auto screen = Platform::Screen();
    if (!target.empty() && target[0] == '@') {
        const std::size_t comma = target.find(',');
        int x = 0, y = 0;
        if (comma == std::string::npos || !Number(target.substr(1, comma - 1), x) ||
            !Number(target.substr(comma + 1), y)) {
            error = "'" + target + "' is not @x,y";
            return false;
        }
        out = {static_cast<float>(x), static_cast<float>(screen.height - y)};
        return true;
    }
    GameObject* go = FindObject(target);
    if (!go || !go->activeInHierarchy()) {
        error = "no active object '" + target + "'";
        return false;
    }
    Vector3 world = go->transform()->position();
    Camera* camera = Camera::main();
    if (auto* rect = dynamic_cast<RectTransform*>(go->transform())) {
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        world = (corners[0] + corners[2]) * 0.5f;  // the middle, whatever the pivot
        if (auto* canvas = go->GetComponentInParent<Canvas>()) {
            Canvas* root = canvas->rootCanvas();
            if (root->renderMode() == RenderMode::ScreenSpaceOverlay) {
                out = {world.x, world.y};
                return true;
            }
            if (Camera* c = root->eventCamera()) camera = c;
        }
    }
    if (!camera) {
        error = "no camera shows '" + target + "'";
        return false;
    }
    const Vector3 p = camera->WorldToScreenPoint(world);
    out = {p.x, p.y};
    return true;
}

std::string Texts(GameObject* go) {
    std::vector<Text*> texts;
    go->GetComponentsInChildren(texts);
    std::string all;
    for (Text* t : texts) {
        if (!all.empty()) all += " | ";
        all += "'" + t->text() + "'";
    }
    return all.empty() ? "no text" : all;
}

std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// Every shown label under the roots whose text does not show whole in its box.
std::string Misfits(const std::vector<GameObject*>& roots) {
    std::string all;
    std::vector<Text*> texts;
    for (GameObject* root : roots) {
        if (!root->activeInHierarchy()) continue;
        texts.clear();
        root->GetComponentsInChildren(texts);
        for (const Text* t : texts) {
            if (!t->isActiveAndEnabled()) continue;
            const std::string why = t->FitProblem();
            if (why.empty()) continue;
            if (!all.empty()) all += "; ";
            all += PathOf(t->gameObject()) + " '" + t->text() + "': " + why;
        }
    }
    return all;
}

// What a touch at the target's middle reaches first; empty when it reaches the target or an
// object inside it.
std::string Covering(const std::string& target, std::string& error) {
    GameObject* go = FindObject(target);
    Vector2 at;
    if (!ScreenPoint(target, at, error)) return {};
    EventSystem* events = EventSystem::current();
    if (!events) {
        error = "there is no event system";
        return {};
    }
    PointerEventData pointer(events);
    pointer.SetPosition(at);
    std::vector<RaycastResult> hits;
    events->RaycastAll(pointer, hits);
    if (hits.empty()) {
        error = "nothing at '" + target + "' takes a touch";
        return {};
    }
    GameObject* top = hits.front().gameObject.Get();
    if (top == go || (top && top->IsChildOf(go))) return {};
    return top ? top->PathFrom() : std::string("an object being destroyed");
}

bool Key(const std::string& name, KeyCode& key) {
    static const std::map<std::string, KeyCode> keys{{"escape", KeyCode::Escape},
                                                     {"back", KeyCode::Escape},
                                                     {"return", KeyCode::Return},
                                                     {"space", KeyCode::Space}};
    auto it = keys.find(name);
    if (it == keys.end()) return false;
    key = it->second;
    return true;
}

// Scripted fingers: the phone's touches.
class Fingers final : public ScriptPointer {
public:
    bool Down(Vector2 at, std::string&) override {
        SimulatedInput::TouchDown(kFinger, at);
        return true;
    }
    bool Move(Vector2 at, std::string&) override {
        SimulatedInput::TouchMove(kFinger, at);
        return true;
    }
    bool Up(Vector2 at, std::string&) override {
        SimulatedInput::TouchUp(kFinger, at);
        return true;
    }
};

// A scripted mouse: the left button, the pointer moved to each point first.
class ScriptedMouse final : public ScriptPointer {
public:
    bool Down(Vector2 at, std::string&) override {
        SimulatedInput::MouseMove(at);
        SimulatedInput::MouseDown(MouseButton::Left);
        return true;
    }
    bool Move(Vector2 at, std::string&) override {
        SimulatedInput::MouseMove(at);
        return true;
    }
    bool Up(Vector2 at, std::string&) override {
        SimulatedInput::MouseMove(at);
        SimulatedInput::MouseUp(MouseButton::Left);
        return true;
    }
};

}  // namespace

std::unique_ptr<ScriptPointer> ScriptPointer::Fingers() {
    return std::make_unique<TolqApp::Fingers>();
}

std::unique_ptr<ScriptPointer> ScriptPointer::ScriptedMouse() {
    return std::make_unique<TolqApp::ScriptedMouse>();
}

std::filesystem::path Script::DefaultOutputFolder(const std::string& runScreenshot) {
    namespace fs = std::filesystem;
    if (!runScreenshot.empty()) return fs::absolute(runScreenshot).parent_path();
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    return (ec ? fs::path("/tmp") : temp) / "tolq-shots";
}

Script Script::Load(const std::filesystem::path& file) {
    // A folder opens as an empty stream on some systems and would run as an empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw ScriptError({file.string()}, "is a folder, not a script file");
    std::ifstream in(file);
    if (!in) throw ScriptError({file.string()}, "cannot be read");
    Script s;
    s.file_ = file.string();
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // Editors that save UTF-8 with a byte-order mark put it before the first command.
        if (n == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        auto bad = [&](const std::string& what) {
            return ScriptError({s.file_, "line " + std::to_string(n)}, what,
                               s.file_ + ":" + std::to_string(n) + ": " + what);
        };
        std::vector<std::string> words;
        std::string error;
        if (!Words(line, words, error)) throw bad(error);
        if (words.empty()) continue;
        Command c{words[0], {words.begin() + 1, words.end()}, n, 0};
        auto it = Verbs().find(c.verb);
        if (it == Verbs().end()) throw bad("unknown command '" + c.verb + "'");
        const Shape& shape = it->second;
        if (c.args.size() < shape.minArgs || c.args.size() > shape.maxArgs)
            throw bad("'" + c.verb + "' takes " + std::to_string(shape.minArgs) +
                      (shape.maxArgs > shape.minArgs ? " to " + std::to_string(shape.maxArgs)
                                                     : std::string()) +
                      " argument(s)");
        c.frames = shape.defaultFrames;
        if (shape.numberArg >= 0 && c.args.size() > static_cast<std::size_t>(shape.numberArg)) {
            int v = 0;
            if (!Number(c.args[static_cast<std::size_t>(shape.numberArg)], v) || v < 0)
                throw bad("'" + c.args[static_cast<std::size_t>(shape.numberArg)] +
                          "' is not a count");
            c.frames = v;
        }
        KeyCode key{};
        if (c.verb == "key" && !Key(c.args[0], key)) throw bad("unknown key '" + c.args[0] + "'");
        s.commands_.push_back(std::move(c));
    }
    return s;
}

void Script::startGesture() {
    if (!listening_)
        if (auto* bus = Tolq::TQEventManager::SP()) {
            bus->AddEvent(Tolq::kTQButtonClickEvent,
                          Tolq::TQEventHandler::Bind<&Script::onButtonClick>(this), this);
            listening_ = true;
        }
    clicksBefore_ = clicks_;
}

void Script::onButtonClick(std::string_view, Tolq::Args) {
    ++clicks_;
}

void Script::gestureDone(const Command& c, Status& status) {
    // One press is one click at most: a press the platform delivered twice shows here.
    const int clicks = clicks_ - clicksBefore_;
    std::string error;
    if (clicks > 1)
        status = fail(c, "one press made " + std::to_string(clicks) + " button clicks");
    else if (!pointer_->Delivered(error))
        status = fail(c, error);
    const std::string how = pointer_->Report();
    Tolq::Log::Info("script: line " + std::to_string(c.line) + ": " + c.verb + " " + c.args[0] +
                    ": " + std::to_string(clicks) + " button click" + (clicks == 1 ? "" : "s") +
                    (how.empty() ? "" : ", " + how));
}

Script::Status Script::fail(const Command& c, const std::string& what) {
    failure_ = file_ + ":" + std::to_string(c.line) + ": " + c.verb + ": " + what;
    return Status::Failed;
}

Script::Status Script::finish() {
    Status status = Status::Done;
    for (auto& [c, write] : writes_) {
        const std::string error = write.get();
        if (!error.empty() && status == Status::Done) status = fail(*c, error);
    }
    writes_.clear();
    return status;
}

Script::Status Script::Step() {
    while (next_ < commands_.size()) {
        Status status = Status::Running;
        Command& c = commands_[next_];
        if (phase_ == 0) Tolq::Log::Info("script: line " + std::to_string(c.line) + ": " + c.verb);
        const bool over = run(c, status);
        if (status == Status::Done) return finish();
        if (status != Status::Running) return status;
        if (!over) {
            ++phase_;
            return Status::Running;
        }
        ++next_;
        phase_ = 0;
    }
    return finish();
}

bool Script::run(Command& c, Status& status) {
    const std::string& v = c.verb;
    std::string error;
    if (v == "wait") return phase_ >= c.frames;
    if (v == "wait-scene" || v == "wait-object") {
        const bool there = v == "wait-scene" ? SceneManager::GetActiveScene().name == c.args[0] &&
                                                   !SceneManager::LoadPending()
                                             : Active(c.args[0]);
        // Once there, one more frame: a new scene's objects start and lay out in their first.
        if (there && seenAt_ < 0) seenAt_ = phase_;
        if (there && phase_ > seenAt_) {
            seenAt_ = -1;
            return true;
        }
        if (!there && phase_ >= c.frames)
            status = fail(c, "'" + c.args[0] + "' did not come within " + std::to_string(c.frames) +
                                 " frames");
        return false;
    }
    if (v == "tap" || v == "hold") {
        // Down in the first frame, up after the hold (a tap lifts in the next frame).
        const int lift = v == "tap" ? 1 : std::max(1, c.frames);
        if (phase_ == 0 || phase_ == lift) {
            Vector2 at;
            if (!ScreenPoint(c.args[0], at, error)) {
                status = fail(c, error);
                return false;
            }
            if (phase_ == 0) startGesture();
            if (!(phase_ == 0 ? pointer_->Down(at, error) : pointer_->Up(at, error))) {
                status = fail(c, error);
                return false;
            }
        }
        if (phase_ <= lift) return false;
        gestureDone(c, status);
        return true;
    }
    if (v == "drag") {
        // The two ends are found once, before the press: the drag itself may move them.
        Vector2& from = from_;
        Vector2& to = to_;
        const int steps = std::max(1, c.frames);
        bool sent = true;
        if (phase_ == 0) {
            if (!ScreenPoint(c.args[0], from, error) || !ScreenPoint(c.args[1], to, error)) {
                status = fail(c, error);
                return false;
            }
            startGesture();
            sent = pointer_->Down(from, error);
        } else if (phase_ <= steps) {
            sent = pointer_->Move(from + (to - from) * (static_cast<float>(phase_) / steps), error);
        } else if (phase_ == steps + 1) {
            sent = pointer_->Up(to, error);
        }
        if (!sent) {
            status = fail(c, error);
            return false;
        }
        if (phase_ <= steps + 1) return false;
        gestureDone(c, status);
        return true;
    }
    if (v == "key") {
        KeyCode key{};
        Key(c.args[0], key);
        if (phase_ == 0)
            SimulatedInput::KeyDown(key);
        else if (phase_ == 1)
            SimulatedInput::KeyUp(key);
        return phase_ > 1;
    }
    if (v == "show-panel") {
        // An id nobody registered would show nothing and the script would go on as if it had.
        auto* ui = Tolq::TQUIMananger::SP();
        if (ui && !ui->GetUICtrl(c.frames))
            status = fail(c, "no panel with id " + std::to_string(c.frames));
        else if (auto* bus = Tolq::TQEventManager::SP())
            bus->ExecuteEvent("TQUIShow", {Tolq::Variant(c.frames)});
        else
            status = fail(c, "there is no event bus yet");
        return true;
    }
    if (v == "expect-text") {
        GameObject* go = FindObject(c.args[0]);
        if (!go)
            status = fail(c, "no object '" + c.args[0] + "'");
        else {
            std::vector<Text*> texts;
            go->GetComponentsInChildren(texts);
            bool found = false;
            for (Text* t : texts) found |= t->text().find(c.args[1]) != std::string::npos;
            if (!found)
                status = fail(c, "no text containing '" + c.args[1] + "' on '" + c.args[0] + "' (" +
                                     Texts(go) + ")");
        }
        return true;
    }
    if (v == "expect-active") {
        if (!Active(c.args[0])) status = fail(c, "'" + c.args[0] + "' is not there or not active");
        return true;
    }
    if (v == "expect-missing") {
        if (Active(c.args[0])) status = fail(c, "'" + c.args[0] + "' is there and active");
        return true;
    }
    if (v == "expect-sound" || v == "expect-silent") {
        const bool playing = SoundPlaying(c.args[0]);
        if (playing != (v == "expect-sound"))
            status = fail(
                c, "the sound '" + c.args[0] + (playing ? "' is playing" : "' is not playing"));
        return true;
    }
    if (v == "expect-pressable") {
        const std::string over = Covering(c.args[0], error);
        if (!error.empty())
            status = fail(c, error);
        else if (!over.empty())
            status = fail(c, "'" + over + "' covers '" + c.args[0] + "'");
        return true;
    }
    if (v == "expect-fit") {
        std::vector<GameObject*> roots;
        if (c.args.empty()) {
            SceneManager::GetRootGameObjects(roots);
            SceneManager::GetKeptRootGameObjects(roots);
        } else if (GameObject* go = FindObject(c.args[0])) {
            roots.push_back(go);
        } else {
            status = fail(c, "no object '" + c.args[0] + "'");
            return true;
        }
        if (const std::string misfits = Misfits(roots); !misfits.empty())
            status = fail(c, "text does not fit: " + misfits);
        return true;
    }
    if (v == "screenshot") {
        namespace fs = std::filesystem;
        fs::path file = c.args[0];
        if (file.is_relative() && !outputFolder_.empty()) {
            std::error_code ec;
            fs::create_directories(outputFolder_, ec);
            file = outputFolder_ / file;
        }
        auto picture = Renderer::CaptureScreenshot(&error);
        if (!picture) {
            status = fail(c, "cannot take a screenshot: " + error);
            return true;
        }
        auto write = [picture, file] {
            std::string why;
            return ImageIO::SavePNG(*picture, file.string(), &why) ? std::string() : why;
        };
#ifdef __EMSCRIPTEN__
        std::promise<std::string> written;  // the page has no worker threads
        written.set_value(write());
        writes_.emplace_back(&c, written.get_future());
#else
        writes_.emplace_back(&c, std::async(std::launch::async, write));
#endif
        Tolq::Log::Info("script: screenshot " + file.string());
        return true;
    }
    if (v == "log") {
        Tolq::Log::Info(c.args[0]);
        return true;
    }
    // quit
    status = Status::Done;
    return true;
}

}  // namespace TolqApp
