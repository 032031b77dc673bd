#include "game/ui/word/WordGameTool.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Game {

void WordGameTool::Go() {
    if (!it) it = std::make_unique<WordGameTool>();
}

WordGameTool* WordGameTool::SP() {
    if (!it) {
        Tolq::Log::Error(kNotStarted);
        Go();
    }
    // The host was destroyed by hand: a new one, so callers always get a timer.
    if (!it->timer) it->Init();
    return it.get();
}

void WordGameTool::Init() {
    auto* go = Tolq::Engine::GameObject::Create(kObjectName);
    timer = go->AddComponent<WordTimer>();
    go->SetHideInHierarchy(true);
    Tolq::Engine::GameObject::DontDestroyOnLoad(go);
}

struct WordGameTool::Lifecycle {
    static void Drop() { it.reset(); }
};

}  // namespace Game

TOLQ_SUBSYSTEM("WordGameTool", &Game::WordGameTool::Go, &Game::WordGameTool::Lifecycle::Drop,
               &Game::WordGameTool::Lifecycle::Drop);
