#pragma once
// The scenes' way of tying a button to an operation of a scene component: put SceneButtonCall
// beside a TQButtonScale, name the operation in m_Method (and its text argument in m_Arg when it
// takes one). A click runs the operation on the nearest component above the button (itself
// included) that knows it, or on m_Target's when set. A name nobody knows is an authoring
// mistake: it is logged when the scene starts, and the button is left without an action.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tolq::Engine {
class GameObject;
}

namespace Game {

// Scene components whose operations buttons can run.
class ISceneCalls {
public:
    virtual ~ISceneCalls() = default;
    // Runs the named operation; false when there is none of that name.
    virtual bool RunCall(std::string_view method, const std::string& arg) = 0;
    virtual bool HasCall(std::string_view method) const = 0;
};

// A component's table of operations for buttons.
template <class T>
struct SceneCall {
    std::string_view name;
    void (*run)(T& self, const std::string& arg);
};

template <class T>
bool RunSceneCall(std::span<const SceneCall<T>> table, T& self, std::string_view method,
                  const std::string& arg) {
    for (const auto& call : table)
        if (call.name == method) {
            call.run(self, arg);
            return true;
        }
    return false;
}

template <class T>
bool HasSceneCall(std::span<const SceneCall<T>> table, std::string_view method) {
    for (const auto& call : table)
        if (call.name == method) return true;
    return false;
}

class SceneButtonCall : public Tolq::Engine::Component {
public:
    std::string m_Method;
    std::string m_Arg;
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> m_Target;  // optional

    void Start() override;
    void OnDestroy() override;

    // The component that takes this button's call, or nullptr.
    ISceneCalls* Receiver() const;

private:
    void onClick();
    bool m_bound = false;
};

}  // namespace Game
