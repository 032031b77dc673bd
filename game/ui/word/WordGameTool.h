#pragma once
// The one holder of the timer service. The engine calls Go() once before the first scene; it
// makes the hidden object "WordTool" that survives scene loads and carries the WordTimer. The
// holder goes at every engine reset and at shutdown, as its object does.
#include <memory>

#include "engine/core/Object.h"
#include "game/ui/word/WordTimer.h"

namespace Game {

class WordGameTool {
public:
    static constexpr const char* kObjectName = "WordTool";
    static constexpr const char* kNotStarted = "该类未在游戏开始前启动，请确认计时器是否正常";

    // The start-up hook; a second call keeps the first instance.
    static void Go();
    // The instance; used before Go it logs kNotStarted and makes one as Go does.
    static WordGameTool* SP();

    WordGameTool() { Init(); }
    void Init();

    WordTimer* Timer() const { return timer.Get(); }

    Tolq::Engine::ObjectRef<WordTimer> timer;

    // Its engine start-up, reset and shutdown hooks (WordGameTool.cpp).
    struct Lifecycle;

private:
    static inline std::unique_ptr<WordGameTool> it;
};

}  // namespace Game
