#include "app/web/PageMouse.h"

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/input/web/WebInput.h"
#include "engine/platform/Platform.h"

// What the game waits for, for the page's driver (kind null: nothing).
EM_JS(void, AskPage, (int id, const char* kind, float x, float y),
      { Module.tolqMouseAsk = kind ? {id : id, kind : UTF8ToString(kind), x : x, y : y} : null; });
EM_JS(int, PageServed, (int id), { return Module.tolqMouseServed == id ? 1 : 0; });

namespace TolqApp {

namespace {

using Tolq::Engine::Vector2;
using Posted = Tolq::Engine::WebInput::Posted;

// Long enough for a loaded machine's browser; a page nobody drives fails its line instead of
// hanging the run.
constexpr double kWaitMs = 30000;
// How long a move the driver has sent may take to arrive.
constexpr double kSettleMs = 100;

class Mouse final : public ScriptPointer {
public:
    bool Down(Vector2 at, std::string& error) override {
        start_ = Tolq::Engine::WebInput::PostedSoFar();
        return ask("down", at, &Posted::mouseDowns, error);
    }
    bool Move(Vector2 at, std::string& error) override {
        return ask("move", at, &Posted::mouseMoves, error);
    }
    bool Up(Vector2 at, std::string& error) override {
        return ask("up", at, &Posted::mouseUps, error);
    }

    bool Delivered(std::string& error) override {
        const Posted d = since();
        if (d.mouseDowns == 1 && d.mouseUps == 1 && d.touches == 0) return true;
        error = Tolq::Cat("the page's mouse pressed and released once, but the game was given ",
                          d.mouseDowns, " press(es), ", d.mouseUps, " release(s) and ", d.touches,
                          " touch(es)");
        return false;
    }
    std::string Report() const override {
        const Posted d = since();
        return Tolq::Cat("the page's mouse: ", d.mouseDowns, " press, ", d.mouseUps, " release, ",
                         d.touches, " touches");
    }

private:
    Posted since() const {
        const Posted& now = Tolq::Engine::WebInput::PostedSoFar();
        return {now.touches - start_.touches, now.mouseMoves - start_.mouseMoves,
                now.mouseDowns - start_.mouseDowns, now.mouseUps - start_.mouseUps};
    }

    bool ask(const char* kind, Vector2 at, int Posted::*counter, std::string& error) {
        const int before = Tolq::Engine::WebInput::PostedSoFar().*counter;
        const int height = Tolq::Engine::Platform::Screen().height;
        ++asked_;
        // Screen pixels from the top-left corner; the page turns them into the window's CSS
        // pixels, where the canvas is.
        AskPage(asked_, kind, at.x, static_cast<float>(height) - 1.0f - at.y);
        double deadline = emscripten_get_now() + kWaitMs;
        bool served = false;
        while (Tolq::Engine::WebInput::PostedSoFar().*counter == before) {
            // The browser sends no move to where the pointer already is (a drag's step within
            // one CSS pixel): once the driver has sent it, a move that does not come is there.
            if (!served && counter == &Posted::mouseMoves && PageServed(asked_)) {
                served = true;
                deadline = emscripten_get_now() + kSettleMs;
            }
            if (emscripten_get_now() > deadline) {
                if (served) break;
                AskPage(0, nullptr, 0, 0);
                error = Tolq::Cat("the page's mouse did not ", kind, " at (", at.x, ", ", at.y,
                                  ") within ", kWaitMs / 1000,
                                  " s: --mouse in the browser needs a driver (tests/web)");
                return false;
            }
            emscripten_sleep(2);
        }
        AskPage(0, nullptr, 0, 0);
        return true;
    }

    Posted start_;
    int asked_ = 0;
};

}  // namespace

std::unique_ptr<ScriptPointer> PageMouse() {
    return std::make_unique<Mouse>();
}

}  // namespace TolqApp
