#pragma once
// The action base and the action registry. Every action type registers its name and its
// parameters once, from its own source file:
//   TOLQ_FSM_ACTION(FsmWait, "Wait") { a.Param("time", &FsmWait::time); }
// A machine makes its own copy of every action of its definition, so an action may keep state.
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/fsm/FsmCodec.h"
#include "engine/fsm/FsmParams.h"

namespace Tolq::Engine {

class Fsm;
class StateMachine;
class GameObject;

class FsmAction {
public:
    virtual ~FsmAction() = default;

    // Parameter defaults, set before the file's values are read.
    virtual void Reset() {}
    // Once, when the machine is initialised, before it enters its start state.
    virtual void OnSetup() {}
    virtual void OnEnter() {}
    // Every frame after the one the state was entered in, until the action finishes.
    virtual void OnUpdate() {}
    // When the state is left (also for actions that have finished).
    virtual void OnExit() {}
    // Each event that reaches the machine while the state is active; true eats the event, so
    // neither later actions nor the state's transitions see it.
    virtual bool OnEvent(std::string_view eventName) { return false; }

    // A problem with the parameters as loaded ("'variable' must name a variable"), or "".
    // Reported as a load error naming the file, machine, state and action.
    virtual std::string Check() const { return {}; }

    // Marks the action done; a state whose actions are all done raises "FINISHED".
    void Finish();
    bool Finished() const;

    Fsm& Machine() const { return *fsm_; }
    StateMachine* Owner() const;
    GameObject* gameObject() const;
    const std::string& StateName() const;
    // Position in its state, from 0.
    std::size_t Index() const { return index_; }

    // To the own machine, or to a target.
    void SendEvent(std::string_view eventName) const;
    void SendEvent(const FsmEventTarget& to, std::string_view eventName) const;

protected:
    FsmAction() = default;
    // Copies carry the parameters; the copy belongs to no machine until one adopts it.
    FsmAction(const FsmAction&) = default;
    FsmAction& operator=(const FsmAction&) = default;

private:
    friend class Fsm;
    Fsm* fsm_ = nullptr;
    std::uint32_t state_ = 0;
    std::uint32_t index_ = 0;
};

struct FsmParamInfo {
    std::string name;
    std::function<void(FsmAction*, const Json&, FsmLoadContext&)> read;
    std::function<Json(const FsmAction*, SaveContext&)> write;
    std::function<void(FsmAction*, FsmBinder&)> bind;
};

struct FsmActionInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::function<std::unique_ptr<FsmAction>()> factory;
    std::function<std::unique_ptr<FsmAction>(const FsmAction&)> clone;
    // A copy made in place, so a machine keeps all its actions in one block.
    FsmAction* (*cloneInto)(void* where, const FsmAction& from) = nullptr;
    // The type's own OnUpdate called without the virtual hop, or nullptr when the type keeps the
    // empty one (the frame then skips its actions without touching them).
    void (*update)(FsmAction& action) = nullptr;
    // False when the type keeps the empty hook: a machine then skips the call and does not read
    // the action at all (a switch or an event would otherwise touch every action of the state).
    bool enters = true, exits = true, hearsEvents = true;
    std::size_t size = 0, align = 0;
    std::vector<FsmParamInfo> params;

    const FsmActionInfo* BaseInfo() const;
    const FsmParamInfo* FindParam(std::string_view n) const;
    // Every parameter, the base type's first.
    void CollectParams(std::vector<const FsmParamInfo*>& out) const;
};

class FsmActionRegistry {
public:
    static FsmActionInfo& Declare(std::string name, std::type_index type);
    static const FsmActionInfo* Find(std::string_view name);
    static const FsmActionInfo* Find(std::type_index type);
    static const FsmActionInfo* Of(const FsmAction& a) { return Find(std::type_index(typeid(a))); }
    static std::vector<std::string> Names();
};

template <class T>
class FsmActionBuilder {
public:
    explicit FsmActionBuilder(FsmActionInfo& info) : info_(info) {}

    // Parameters of a registered base action type are inherited.
    template <class B>
    FsmActionBuilder& Base() {
        info_.baseType = std::type_index(typeid(B));
        return *this;
    }

    template <class M, class C>
    FsmActionBuilder& Param(const char* name, M C::*member) {
        info_.params.push_back(
            FsmParamInfo{name,
                         [member](FsmAction* a, const Json& j, FsmLoadContext& ctx) {
                             FsmParamCodec<M>::Read(j, static_cast<T*>(a)->*member, ctx);
                         },
                         [member](const FsmAction* a, SaveContext& sc) {
                             return FsmParamCodec<M>::Write(static_cast<const T*>(a)->*member, sc);
                         },
                         [member](FsmAction* a, FsmBinder& b) {
                             FsmParamCodec<M>::Bind(static_cast<T*>(a)->*member, b);
                         }});
        return *this;
    }

private:
    FsmActionInfo& info_;
};

template <class T>
void RegisterFsmAction(const char* name, void (*describe)(FsmActionBuilder<T>&)) {
    static_assert(std::is_base_of_v<FsmAction, T>);
    FsmActionInfo& info = FsmActionRegistry::Declare(name, std::type_index(typeid(T)));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.factory = [] { return std::unique_ptr<FsmAction>(new T()); };
        info.clone = [](const FsmAction& a) {
            return std::unique_ptr<FsmAction>(new T(static_cast<const T&>(a)));
        };
        info.cloneInto = [](void* where, const FsmAction& a) -> FsmAction* {
            return new (where) T(static_cast<const T&>(a));
        };
        info.size = sizeof(T);
        info.align = alignof(T);
        // &T::OnUpdate names FsmAction's member unless T or a base between overrides it.
        if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (FsmAction::*)()>)
            info.update = [](FsmAction& a) { static_cast<T&>(a).T::OnUpdate(); };
        info.enters = !std::is_same_v<decltype(&T::OnEnter), void (FsmAction::*)()>;
        info.exits = !std::is_same_v<decltype(&T::OnExit), void (FsmAction::*)()>;
        info.hearsEvents =
            !std::is_same_v<decltype(&T::OnEvent), bool (FsmAction::*)(std::string_view)>;
    }
    FsmActionBuilder<T> b(info);
    if (describe) describe(b);
}

}  // namespace Tolq::Engine

#define TOLQ_FSM_ACTION(Type, Name)                                                              \
    static void TOLQ_CAT(tolq_fsm_describe_, __LINE__)(::Tolq::Engine::FsmActionBuilder<Type>&); \
    static const bool TOLQ_CAT(tolq_fsm_registered_, __LINE__) =                                 \
        (::Tolq::Engine::RegisterFsmAction<Type>(Name, &TOLQ_CAT(tolq_fsm_describe_, __LINE__)), \
         true);                                                                                  \
    static void TOLQ_CAT(tolq_fsm_describe_,                                                     \
                         __LINE__)([[maybe_unused]] ::Tolq::Engine::FsmActionBuilder<Type> & a)
