#pragma once
// A state machine's definition: states with ordered actions and transitions event → state,
// global transitions, events and variables. Read from JSON (inline in a scene or prefab, or a
// resource "Fsm/<name>" → Fsm/<name>.fsm.json) or built in code; immutable once finalised, and
// shared by every machine made from it. See docs/state-machines.md for the format.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fsm/FsmAction.h"
#include "engine/fsm/FsmVariables.h"

namespace Tolq::Engine {

struct FsmTransition {
    std::string event;
    std::string to;
    int target = -1;  // state index, set by Finalize
};

class FsmStateDef {
public:
    explicit FsmStateDef(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<FsmAction>>& Actions() const { return actions_; }
    const std::vector<FsmTransition>& Transitions() const { return transitions_; }

    // A new action of a registered type, with its defaults; set its parameters on the result.
    template <class T>
    T& Add() {
        auto a = std::make_unique<T>();
        a->Reset();
        T& ref = *a;
        AddAction(std::move(a));
        return ref;
    }
    FsmAction& AddAction(std::unique_ptr<FsmAction> action);
    FsmStateDef& On(std::string event, std::string toState);

private:
    friend class FsmDefinition;
    std::string name_;
    std::vector<std::unique_ptr<FsmAction>> actions_;
    std::vector<FsmTransition> transitions_;
};

class FsmDefinition {
public:
    static constexpr std::string_view kFinished = "FINISHED";
    static constexpr std::array<std::string_view, 1> kExtensions{".fsm.json"};

    explicit FsmDefinition(std::string name = "FSM", std::string source = "<code>");
    FsmDefinition(const FsmDefinition&) = delete;
    FsmDefinition& operator=(const FsmDefinition&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // The file it came from ("<code>" when built in code), for messages.
    const std::string& Source() const { return source_; }
    const std::string& ResourcePath() const { return resourcePath_; }

    // Building.
    FsmStateDef& AddState(std::string name);
    FsmDefinition& On(std::string event, std::string toState);  // a global transition
    FsmVariable& AddVariable(std::string name, FsmVarType type);
    void SetStartState(std::string name) { startState_ = std::move(name); }
    void DeclareEvent(std::string name);
    // Resolves transition targets and checks states, events and every action parameter against
    // the variables and the globals. Throws SceneDataError saying where and what is wrong.
    void Finalize();
    bool Finalized() const { return finalized_; }

    // Reading.
    std::size_t StateCount() const { return states_.size(); }
    const FsmStateDef& State(std::size_t i) const { return *states_[i]; }
    int FindState(std::string_view name) const;
    const std::string& StartState() const { return startState_; }
    const std::vector<FsmTransition>& GlobalTransitions() const { return global_; }
    const std::vector<std::string>& Events() const { return events_; }
    const FsmVariables& Variables() const { return variables_; }

    // JSON. Read checks everything Finalize checks; references to scene objects need a scene
    // or prefab file (allowRefs), whose loader resolves them once the tree exists.
    // machineName: what messages call the machine (a component's own name), else its "name".
    static std::shared_ptr<FsmDefinition> Read(const Json& j, LoadContext& ctx, bool allowRefs,
                                               std::string_view machineName = {});
    // A definition in JSON text of its own (tests, tools); file names the source in messages.
    static std::shared_ptr<FsmDefinition> Parse(std::string_view text, const std::string& file);
    Json Write(SaveContext& sc) const;

    // Resources.
    static std::shared_ptr<FsmDefinition> LoadFromFile(const std::string& path,
                                                       const std::filesystem::path& file);
    // The shared definition of a resource; nullptr when there is none. A broken file throws.
    static std::shared_ptr<const FsmDefinition> LoadResource(const std::string& path);

private:
    void finalize(FsmLoadContext& ctx);

    std::string name_;
    std::string source_;
    std::string resourcePath_;
    std::string startState_;
    std::vector<std::unique_ptr<FsmStateDef>> states_;
    std::vector<FsmTransition> global_;
    std::vector<std::string> events_;
    FsmVariables variables_;
    bool finalized_ = false;
};

// Reads a variables block ({"Count": {"type": "int", "value": 0}, ...}) into vars (shared by
// definitions and the globals file).
void ReadFsmVariables(const Json& j, FsmVariables& vars, FsmLoadContext& ctx);
Json WriteFsmVariables(const FsmVariables& vars, SaveContext& sc);

}  // namespace Tolq::Engine
