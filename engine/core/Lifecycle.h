#pragma once
// Engine internals: running component hooks in order and destroying objects. Not for game code.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Tolq::Engine {

class ComponentLifecycle {
public:
    static void Activate(Component* c);    // Awake once, then OnEnable when active and enabled
    static void Deactivate(Component* c);  // OnDisable when OnEnable ran
    static void RunStart(Component* c);
    static void DestroyNow(Object* obj);
    static void DestroyGameObjectNow(GameObject* go);
    static void DestroyComponentNow(Component* c);
    // End-of-frame destruction of everything marked, and delayed destructions that are due.
    static void FlushDestroyed();
    static void ClearPending();
    static void Mark(Object* o);
};

// Routine bookkeeping used by the frame loop.
namespace RoutineRunner {
void ResumeNextFrame();
void ResumeTimed();
void ResumeEndOfFrame();
void StopAllFor(const Component* host);
void Reset();
}  // namespace RoutineRunner

}  // namespace Tolq::Engine
