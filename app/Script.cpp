/*
 * Plays a text script of gestures, waits and checks against the running game. Load reads and
 * checks the whole file first; Step is then called once a frame and hands commands to run until
 * one needs another frame. phase_ counts the frames the current command has already used, and the
 * gestures and waits build their timing on it. Gestures go through pointer_, which must be set
 * before the first one, while a listener on the event bus counts the button clicks they cause. A
 * failure is worded by fail and ends the run; screenshots are written on the side and gathered by
 * finish.
 */
#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUIMananger.h"
#include "framework/ui/buttons/TQButtonScale.h"

namespace TolqApp {

using namespace Tolq::Engine;

namespace {

// Down, move and up share this one id, which makes them one touch. A script therefore has one
// finger on the screen at a time.
constexpr int kFinger = 0;

// Splits a line into words; "double quotes" keep spaces, \" and \\ escape inside them.
bool Words(const std::string& line, std::vector<std::string>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A '#' opens a comment only where a word would start: "wait 3 # note" ends after 3, but
        // "a#b" is an ordinary word.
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
                // The character after a backslash is taken as it stands, whatever it is, so "\n"
                // gives the letter n and not a line break.
                if (ch == '\\' && i < line.size()) ch = line[i++];
                w += ch;
            }
            if (!closed) {
                error = "a quoted word is not closed";
                return false;
            }
        } else {
            // A quote inside an unquoted word is an ordinary character: ab"c stays as typed.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w += line[i++];
        }
        // An empty pair of quotes also gets here and adds an empty word, so it counts as an
        // argument.
        out.push_back(std::move(w));
    }
    return true;
}

// The whole word must be an int: "12a", "+3" and "" fail. Negative numbers pass, so Load checks
// the sign of counts itself.
bool Number(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// What Load needs to check a command's arguments. The verb itself is not counted, so numberArg 0
// is the first word after it.
struct Shape {
    std::size_t minArgs, maxArgs;
    int numberArg;  // index of a frame count argument, -1 none
    // Used when the number is left out. Where the number is required it is replaced anyway, and
    // the 0 in the table has no effect.
    int defaultFrames;
};

// A verb added here needs its own branch in run, because run treats whatever reaches its end as
// quit.
const std::map<std::string, Shape>& Verbs() {
    // The number argument lands in Command::frames even when it is no frame count: for show-panel
    // it is the panel id.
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
        {"expect-in-view", {1, 1, -1, 0}},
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
    // With no audio manager nothing counts as playing, so expect-silent passes and expect-sound
    // fails.
    if (!audio) return false;
    // Being in the list is not enough: a sound with no player, or one whose player has stopped, is
    // not sounding.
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
    // Views into path, so cutting it up makes no new strings. For "Canvas/Menu/Play" root is
    // "Canvas", and Find below gets "Menu/Play".
    const std::string_view whole = path;
    const std::size_t slash = whole.find('/');
    const std::string_view root = whole.substr(0, slash);
    // Static so that its capacity lasts from call to call. That also means one thread at a time
    // may use this function.
    static std::vector<GameObject*> roots;
    roots.clear();
    SceneManager::GetRootGameObjects(roots);
    SceneManager::GetKeptRootGameObjects(roots);
    for (GameObject* r : roots) {
        // An object on its way out is passed over, so a new one of the same name can be found in
        // its place.
        if (r->name() != root || r->IsDestroying()) continue;
        // The root is returned whether active or not; callers that care test it. When several
        // roots share the name, one without the child path does not end the search.
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform()->Find(whole.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// False both for a missing object and for one that is there but inactive, so expect-missing passes
// in either case.
bool Active(const std::string& path) {
    GameObject* go = FindObject(path);
    return go && go->activeInHierarchy();
}

// Where a target is on the screen, in input coordinates (pixels from the bottom-left corner).
bool ScreenPoint(const std::string& target, Vector2& out, std::string& error) {
    const auto screen = Platform::Screen();
    // A target such as "@100,200" names a pixel, with y counted down from the top of the screen.
    if (!target.empty() && target[0] == '@') {
        const std::size_t comma = target.find(',');
        int x = 0, y = 0;
        if (comma == std::string::npos || !Number(target.substr(1, comma - 1), x) ||
            !Number(target.substr(comma + 1), y)) {
            error = "'" + target + "' is not @x,y";
            return false;
        }
        // Input counts y from the bottom, so on a 1280 pixel high screen "@100,200" becomes (100,
        // 1080).
        out = {static_cast<float>(x), static_cast<float>(screen.height - y)};
        return true;
    }
    GameObject* go = FindObject(target);
    // Only active objects can be aimed at; a gesture at a hidden one fails here and sends no
    // input.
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
            // An overlay canvas has its world corners in screen pixels already. Sending them
            // through a camera would move the point.
            if (root->renderMode() == RenderMode::ScreenSpaceOverlay) {
                out = {world.x, world.y};
                return true;
            }
            // The canvas's own camera goes before the main one, which stays as the fallback.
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

// Only for the failure message of expect-text, to show what was there instead: two labels read as
// 'Play' | 'Shop'.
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

// Every shown label under the roots whose text does not show whole in its box.
std::string Misfits(const std::vector<GameObject*>& roots) {
    std::string all;
    std::vector<Text*> texts;
    for (GameObject* root : roots) {
        if (!root->activeInHierarchy()) continue;
        // The vector is reused, so without this the labels of earlier roots could be reported
        // again.
        texts.clear();
        root->GetComponentsInChildren(texts);
        for (const Text* t : texts) {
            if (!t->isActiveAndEnabled()) continue;
            // An empty answer means the label fits. In the same way an empty result of the whole
            // function means nothing was found.
            const std::string why = t->FitProblem();
            if (why.empty()) continue;
            if (!all.empty()) all += "; ";
            all += t->gameObject()->PathFrom() + " '" + t->text() + "': " + why;
        }
    }
    return all;
}

// What a touch at the target's middle reaches first; empty when it reaches the target or an
// object inside it.
std::string Covering(const std::string& target, std::string& error) {
    // An empty result has two meanings, so callers must look at error first: with error set
    // nothing could be tested, without it the target is reachable.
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
    // Nothing under the point is an error and not "uncovered", because a tap there would reach no
    // object.
    if (hits.empty()) {
        error = "nothing at '" + target + "' takes a touch";
        return {};
    }
    GameObject* top = hits.front().gameObject.Get();
    // A hit on a child counts as the target, as when a button's caption lies over its background.
    if (top == go || (top && top->IsChildOf(go))) return {};
    // The hit refers to its object weakly enough that Get can give null, hence the separate
    // wording.
    return top ? top->PathFrom() : std::string("an object being destroyed");
}

// The screen rectangle (input coordinates) around world corners, seen through camera (none: the
// corners are an overlay's pixels already).
Rect ScreenBox(const Vector3* corners, int count, const Camera* camera) {
    // Starts inside out so that the first corner sets all four sides. With count 0 it would stay
    // that way, so callers pass at least one corner. A turned shape gets the upright box around
    // it, which is larger than the shape.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < count; ++i) {
        const Vector3 p = camera ? camera->WorldToScreenPoint(corners[i]) : corners[i];
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Where a UI rectangle is on the screen.
Rect UIBox(RectTransform* rect) {
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const Canvas* canvas = rect->gameObject()->GetComponentInParent<Canvas>();
    const Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    // Null tells ScreenBox to take the corners as pixels, which is right for an overlay.
    const Camera* camera = root && root->renderMode() != RenderMode::ScreenSpaceOverlay
                               ? root->eventCamera()
                               : nullptr;
    return ScreenBox(corners, 4, camera);
}

// The world corners of what a sprite shows: its picture trimmed to the pixels a player can make
// out (a clear margin or the faintest edge of a glow is no part of it); false when none is.
bool ShownCorners(const SpriteRenderer& r, Vector3 out[4]) {
    // About an eighth of full opacity (32 of 255); fainter pixels do not stretch the box.
    constexpr std::uint8_t kSeen = 32;  // alpha
    if (!r.sprite() || !r.sprite()->texture()) return false;
    const Sprite& s = *r.sprite();
    const Texture2D& picture = *s.texture();
    // The sprite may be only a part of its texture, so pixels are read from the corner of its
    // rect.
    const int ox = static_cast<int>(s.rect().x), oy = static_cast<int>(s.rect().y);
    const int w = static_cast<int>(s.rect().width), h = static_cast<int>(s.rect().height);
    // x1 and y1 hold the last pixel found, not one past it. They stay -1 when no pixel is visible,
    // which the check after the loop relies on.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;  // pixels of the rect, y from its top
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture.GetPixel(ox + x, oy + y).a >= kSeen) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return false;
    // To fractions of the rect from its bottom-left corner, mirrored as the renderer flips.
    float fx0 = static_cast<float>(x0) / w, fx1 = static_cast<float>(x1 + 1) / w;
    // Turns rows counted from the top into heights from the bottom. With h = 100 and visible rows
    // 10 to 59, fy0 is (100 - 1 - 59) / 100 = 0.4 and fy1 is (100 - 10) / 100 = 0.9, a span of
    // exactly 50 rows.
    float fy0 = static_cast<float>(h - 1 - y1) / h, fy1 = static_cast<float>(h - y0) / h;
    // Mirroring swaps the ends as well: 0.2 to 0.5 becomes 0.5 to 0.8, so fx0 stays the smaller.
    // The pair is computed before either variable is assigned; two plain assignments would use the
    // changed fx0 for fx1.
    if (r.flipX()) std::tie(fx0, fx1) = std::pair(1.0f - fx1, 1.0f - fx0);
    if (r.flipY()) std::tie(fy0, fy1) = std::pair(1.0f - fy1, 1.0f - fy0);
    const Vector2 size = s.boundsSize();
    // Fractions are measured from the pivot, the sprite's local origin: with a pivot of 0.5 the
    // full width runs from -0.5 to 0.5 times the size.
    const Vector2 lo = (Vector2{fx0, fy0} - s.pivot()) * size;
    const Vector2 hi = (Vector2{fx1, fy1} - s.pivot()) * size;
    const Matrix4 m = r.transform()->LocalToWorldMatrix();
    // All four corners are needed, since two opposite ones no longer span the picture once the
    // object is rotated.
    const Vector2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(local[i], 0.0f, 1.0f));
    return true;
}

// Where a scene object's picture is on the screen, shown or not yet: what its sprites and its
// children's show, together, else its 2D colliders' (a hotspot in the painted room).
bool PictureBox(GameObject* go, Rect& out, std::string& error) {
    const Camera* camera = Camera::main();
    if (!camera) {
        error = "no camera shows the scene";
        return false;
    }
    std::vector<Vector3> corners;
    std::vector<SpriteRenderer*> sprites;
    // The true asks for inactive children too, so a picture can be checked before the game shows
    // it.
    go->GetComponentsInChildren(sprites, true);
    for (SpriteRenderer* s : sprites) {
        Vector3 c[4];
        if (ShownCorners(*s, c)) corners.insert(corners.end(), c, c + 4);
    }
    // Colliders count only when no sprite has a visible pixel; one visible sprite is enough to
    // leave them out.
    if (corners.empty()) {
        std::vector<Collider2D*> colliders;
        go->GetComponentsInChildren(colliders, true);
        for (Collider2D* c : colliders) {
            // The bounds are an upright box, so two opposite corners describe it. They carry no
            // depth, so z comes from the object.
            const Rect b = c->bounds();
            const float z = go->transform()->position().z;
            corners.insert(corners.end(),
                           {Vector3{b.xMin(), b.yMin(), z}, Vector3{b.xMax(), b.yMax(), z}});
        }
    }
    if (corners.empty()) {
        error = "'" + go->PathFrom() + "' has no sprite or collider to show";
        return false;
    }
    out = ScreenBox(corners.data(), static_cast<int>(corners.size()), camera);
    return true;
}

// What keeps part of the target's picture from the player: the edges of the screen's safe area
// it reaches past, and every UI graphic drawn over it in the last frame (a HUD button, its
// caption, the bag row), each with the size of the part it hides, which tells how far to move
// the picture. Empty when the whole picture is in view.
std::string Hidden(const std::string& target, std::string& error) {
    // As in Covering, an empty result means "in view" only while error is empty too.
    GameObject* go = FindObject(target);
    // An inactive object is accepted here, unlike in ScreenPoint, because PictureBox can measure
    // it.
    if (!go || go->IsDestroying()) {
        error = "no object '" + target + "'";
        return {};
    }
    Rect pic;
    if (!PictureBox(go, pic, error)) return {};
    std::string found;
    // Sizes are rounded up, so a part only 0.2 pixels wide is reported as 1 and not as 0.
    auto add = [&found](const std::string& what, float w, float h) {
        found += (found.empty() ? "" : ", ") + what + " (" +
                 std::to_string(static_cast<int>(std::ceil(w))) + "x" +
                 std::to_string(static_cast<int>(std::ceil(h))) + " px)";
    };
    std::vector<std::string> controls;  // each once: its icon and caption are drawn after it
    // Measured against the safe area and not the full screen: a picture under a notch counts as
    // cut off.
    const Rect safe = Platform::SafeArea();
    // Past an edge: the strip of the picture beyond it.
    if (pic.xMin() < safe.xMin())
        add("the screen's left edge", safe.xMin() - pic.xMin(), pic.height);
    if (pic.xMax() > safe.xMax())
        add("the screen's right edge", pic.xMax() - safe.xMax(), pic.height);
    if (pic.yMax() > safe.yMax()) add("the screen's top edge", pic.width, pic.yMax() - safe.yMax());
    if (pic.yMin() < safe.yMin())
        add("the screen's bottom edge", pic.width, safe.yMin() - pic.yMin());
    std::vector<Graphic*> graphics;
    for (const Canvas* canvas : Canvas::allCanvases()) {
        if (!canvas->isRootCanvas() || !canvas->gameObject()->activeInHierarchy()) continue;
        graphics.clear();
        canvas->GetGraphics(graphics);
        for (Graphic* g : graphics) {
            // Only what was drawn and can be seen: a clear drag layer hides nothing.
            if (g->depth() < 0 || g->color().a <= 0.0f || !g->isActiveAndEnabled()) continue;
            const Rect r = UIBox(g->rectTransform());
            // Overlap is the nearer right edge minus the farther left edge: a button from 600 to
            // 700 over a picture from 500 to 650 hides 650 - 600 = 50. It is negative when the two
            // lie apart.
            const float w = std::min(r.xMax(), pic.xMax()) - std::max(r.xMin(), pic.xMin());
            const float h = std::min(r.yMax(), pic.yMax()) - std::max(r.yMin(), pic.yMin());
            // Half a pixel or less is taken as rounding, so neighbours that merely touch are not
            // reported.
            if (w <= 0.5f || h <= 0.5f) continue;
            const std::string path = g->gameObject()->PathFrom();
            // The added slash keeps this to real descendants: "HUD/Bag" covers "HUD/Bag/Icon" but
            // not "HUD/Bag2".
            if (std::none_of(controls.begin(), controls.end(),
                             [&path](const std::string& c) { return path.starts_with(c + "/"); })) {
                controls.push_back(path);
                add("'" + path + "'", w, h);
            }
        }
    }
    return found;
}

// Used twice: Load refuses unknown names with it, and run translates the name again. key is left
// alone when the name is unknown.
bool Key(const std::string& name, KeyCode& key) {
    static const std::map<std::string, KeyCode> keys{{"escape", KeyCode::Escape},
                                                     {"back", KeyCode::Escape},
                                                     {"return", KeyCode::Return},
                                                     {"space", KeyCode::Space},
                                                     {"f3", KeyCode::F3}};
    auto it = keys.find(name);
    if (it == keys.end()) return false;
    key = it->second;
    return true;
}

// Scripted fingers: the phone's touches.
class Fingers final : public ScriptPointer {
public:
    // Simulated input gives no answer back, so all three steps report success and leave the error
    // text unset.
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
    // MouseDown takes no position, so the move has to come first; the other way round the press
    // would land where the pointer was before.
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

// The qualified name is needed: inside ScriptPointer, plain Fingers means this function and not
// the class.
std::unique_ptr<ScriptPointer> ScriptPointer::Fingers() {
    return std::make_unique<TolqApp::Fingers>();
}

std::unique_ptr<ScriptPointer> ScriptPointer::ScriptedMouse() {
    return std::make_unique<TolqApp::ScriptedMouse>();
}

std::filesystem::path Script::DefaultOutputFolder(const std::string& runScreenshot) {
    namespace fs = std::filesystem;
    // Made absolute first, because a bare "shot.png" has an empty parent path, while its absolute
    // form gives the current folder.
    if (!runScreenshot.empty()) return fs::absolute(runScreenshot).parent_path();
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    return (ec ? fs::path("/tmp") : temp) / "tolq-shots";
}

// Checks every line before anything is played, so a typo in the last command shows at once and not
// after a long run. Errors are thrown as ScriptError; what remains for Step to find depends on the
// state of the game.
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
    // Blank and comment lines are counted too, so the numbers in messages match those in an
    // editor.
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
        // The default goes in first and a given number replaces it: "drag a b" keeps 20 frames,
        // "drag a b 40" has an argument at index 2 and gets 40.
        c.frames = shape.defaultFrames;
        if (shape.numberArg >= 0 && c.args.size() > static_cast<std::size_t>(shape.numberArg)) {
            int v = 0;
            if (!Number(c.args[static_cast<std::size_t>(shape.numberArg)], v) || v < 0)
                throw bad("'" + c.args[static_cast<std::size_t>(shape.numberArg)] +
                          "' is not a count");
            c.frames = v;
        }
        KeyCode key{};
        // run ignores the result of Key, so an unknown name has to be stopped here.
        if (c.verb == "key" && !Key(c.args[0], key)) throw bad("unknown key '" + c.args[0] + "'");
        s.commands_.push_back(std::move(c));
    }
    return s;
}

// Subscribes at the first gesture that finds an event bus, since there may be none earlier, and
// only once, as a second handler would count each click twice. The handler keeps this, so the
// Script must stay at one address from then on.
void Script::startGesture() {
    if (!listening_)
        if (auto* bus = Tolq::TQEventManager::SP()) {
            bus->AddEvent(Tolq::kTQButtonClickEvent,
                          Tolq::TQEventHandler::Bind<&Script::onButtonClick>(this), this);
            listening_ = true;
        }
    // clicks_ only grows, so a gesture's own clicks are the difference from this mark.
    clicksBefore_ = clicks_;
}

void Script::onButtonClick(std::string_view, Tolq::Args) {
    ++clicks_;
}

// No click at all is not a failure, since a gesture may be aimed at something other than a button;
// the count is logged either way. status is changed only on failure.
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

// Words the failure as file:line: verb: what, and returns Failed for the caller to pass on. It
// stops nothing by itself, and a second call replaces the first message.
Script::Status Script::fail(const Command& c, const std::string& what) {
    failure_ = file_ + ":" + std::to_string(c.line) + ": " + c.verb + ": " + what;
    return Status::Failed;
}

Script::Status Script::finish() {
    Status status = Status::Done;
    // get waits until the file is written. Every write is waited for even after one has failed,
    // but only the first error is kept, because fail would overwrite it.
    for (auto& [c, write] : writes_) {
        const std::string error = write.get();
        if (!error.empty() && status == Status::Done) status = fail(*c, error);
    }
    writes_.clear();
    return status;
}

// Commands that end at once run on in the same frame, so a row of expect lines all sees one state
// of the game. The first command that needs more time ends the call with Running.
Script::Status Script::Step() {
    while (next_ < commands_.size()) {
        Status status = Status::Running;
        Command& c = commands_[next_];
        // Only at phase 0, so a command that takes many frames is logged once.
        if (phase_ == 0) Tolq::Log::Info("script: line " + std::to_string(c.line) + ": " + c.verb);
        const bool over = run(c, status);
        // The status is looked at before over, because a command can fail or quit and still return
        // true.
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

// Returns true when the command is finished and false when it wants another frame. status is
// touched only to fail or to end the script.
bool Script::run(Command& c, Status& status) {
    const std::string& v = c.verb;
    std::string error;
    // "wait 3" returns false at phases 0, 1 and 2 and true at 3, where the next command starts in
    // the same frame. "wait 0" does not wait at all.
    if (v == "wait") return phase_ >= c.frames;
    if (v == "wait-scene" || v == "wait-object") {
        // The name alone is not enough: while a load is pending the active scene may be about to
        // be replaced.
        const bool there = v == "wait-scene" ? SceneManager::GetActiveScene().name == c.args[0] &&
                                                   !SceneManager::LoadPending()
                                             : Active(c.args[0]);
        // Once there, one more frame: a new scene's objects start and lay out in their first.
        if (there && seenAt_ < 0) seenAt_ = phase_;
        // Something first seen at phase 5 ends the wait at phase 6. seenAt_ goes back to -1 so
        // that the next wait starts afresh.
        if (there && phase_ > seenAt_) {
            seenAt_ = -1;
            return true;
        }
        // Tested only while the target is absent, so one that turns up in the very last frame
        // still counts.
        if (!there && phase_ >= c.frames)
            status = fail(c, "'" + c.args[0] + "' did not come within " + std::to_string(c.frames) +
                                 " frames");
        return false;
    }
    if (v == "tap" || v == "hold") {
        // Down in the first frame, up after the hold (a tap lifts in the next frame).
        const int lift = v == "tap" ? 1 : std::max(1, c.frames);
        // The target is looked up again for the release, so the finger lifts where the target is
        // by then. If it has gone in the meantime, the command fails.
        if (phase_ == 0 || phase_ == lift) {
            Vector2 at;
            if (!ScreenPoint(c.args[0], at, error)) {
                status = fail(c, error);
                return false;
            }
            // Must come before the press, or a click made by it could be missed by the count.
            if (phase_ == 0) startGesture();
            if (!(phase_ == 0 ? pointer_->Down(at, error) : pointer_->Up(at, error))) {
                status = fail(c, error);
                return false;
            }
        }
        // One more frame after the lift gives the game time to handle it before the clicks are
        // counted: a tap uses phases 0, 1 and 2, "hold x 30" presses at 0, lifts at 30 and is
        // judged at 31.
        if (phase_ <= lift) return false;
        gestureDone(c, status);
        return true;
    }
    if (v == "drag") {
        // The two ends are found once, before the press: the drag itself may move them.
        Vector2& from = from_;
        Vector2& to = to_;
        // At least one step, as a count of 0 would divide by zero below.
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
            // With 20 steps, phase 5 is a quarter of the way and phase 20 lands on the end point
            // itself. The release follows at phase 21 and the count at 22.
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
        // Press and release go out in separate frames, and the command ends one frame after the
        // release.
        if (phase_ == 0)
            SimulatedInput::KeyDown(key);
        else if (phase_ == 1)
            SimulatedInput::KeyUp(key);
        return phase_ > 1;
    }
    if (v == "show-panel") {
        // An id nobody registered would show nothing and the script would go on as if it had.
        auto* ui = Tolq::TQUIMananger::SP();
        // c.frames is the panel id here. Without a UI manager the id cannot be checked, and the
        // event is sent if there is a bus.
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
            // One label anywhere under the object is enough, and a part of its text will do: "Sc"
            // matches "Score".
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
        // One comparison serves both verbs: it fails when the sound is playing under expect-silent
        // or not playing under expect-sound.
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
    if (v == "expect-in-view") {
        // error is tested first, because Hidden also returns an empty string when it could not
        // look.
        const std::string hidden = Hidden(c.args[0], error);
        if (!error.empty())
            status = fail(c, error);
        else if (!hidden.empty())
            status = fail(c, "part of '" + c.args[0] + "' is behind " + hidden + " on a " +
                                 std::to_string(Platform::Screen().width) + "x" +
                                 std::to_string(Platform::Screen().height) + " screen");
        return true;
    }
    if (v == "expect-fit") {
        std::vector<GameObject*> roots;
        // Without an argument the check covers all roots; with one, only the labels at and below
        // that object.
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
        // Only relative names go into the output folder, which is created when needed. An error
        // from creating it is not reported here; it shows up as a failed save.
        if (file.is_relative() && !outputFolder_.empty()) {
            std::error_code ec;
            fs::create_directories(outputFolder_, ec);
            file = outputFolder_ / file;
        }
        // The picture is taken now, in this frame; only turning it into a PNG is left for later.
        auto picture = Renderer::CaptureScreenshot(&error);
        if (!picture) {
            status = fail(c, "cannot take a screenshot: " + error);
            return true;
        }
        // Captures copies, because the write may still be running after this call has returned. An
        // empty result means success, otherwise it is the reason.
        auto write = [picture, file] {
            std::string why;
            return ImageIO::SavePNG(*picture, file.string(), &why) ? std::string() : why;
        };
#ifdef __EMSCRIPTEN__
        // The file is written on the spot and the result wrapped in a future that is already
        // filled, so finish needs no second path.
        std::promise<std::string> written;  // the page has no worker threads
        written.set_value(write());
        writes_.emplace_back(&c, written.get_future());
#else
        // The async policy makes the write start on its own thread; the default policy could put
        // it off until finish asks. The future is kept because dropping it would block right here.
        // &c stays valid as commands_ does not change while the script plays.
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
    // Step acts on Done before it looks at this value, so commands after quit are not run.
    return true;
}

}  // namespace TolqApp
