/*
 * Forwards an action's calls to the machine it belongs to, and keeps the table of registered
 * action types. An action that no machine has adopted has a null fsm_: Finish and SendEvent then
 * do nothing, and the getters answer false, null or an empty name. In the table, byName owns the
 * records and byType points into them, so a record reaches its base type's record by type.
 */
#include "engine/fsm/FsmAction.h"

#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/fsm/Fsm.h"
#include "engine/fsm/StateMachine.h"

namespace Tolq::Engine {

void FsmAction::Finish() {
    if (fsm_) fsm_->ActionFinished(*this);
}

bool FsmAction::Finished() const {
    return fsm_ && fsm_->SlotFinished(*this);
}

StateMachine* FsmAction::Owner() const {
    return fsm_ ? fsm_->Owner() : nullptr;
}

GameObject* FsmAction::gameObject() const {
    return fsm_ ? fsm_->gameObject() : nullptr;
}

const std::string& FsmAction::StateName() const {
    static const std::string none;
    return fsm_ ? fsm_->Definition().State(state_).Name() : none;
}

void FsmAction::SendEvent(std::string_view eventName) const {
    if (fsm_) fsm_->Event(eventName);
}

void FsmAction::SendEvent(const FsmEventTarget& to, std::string_view eventName) const {
    if (fsm_) fsm_->SendEventTo(to, eventName);
}

namespace {
struct Tables {
    std::map<std::string, std::unique_ptr<FsmActionInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, FsmActionInfo*> byType;
};
// Built on first use, because registrations run as static initialisers of several source files, in
// no fixed order between them.
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

// The same name with the same type gives back the existing record. The reference stays valid as
// more types are added, since each record has its own allocation.
FsmActionInfo& FsmActionRegistry::Declare(std::string name, std::type_index type) {
    auto& t = T();
    auto it = t.byName.find(name);
    if (it == t.byName.end()) {
        auto info = std::make_unique<FsmActionInfo>();
        info->name = name;
        info->type = type;
        it = t.byName.emplace(std::move(name), std::move(info)).first;
    } else if (it->second->type != type) {
        throw std::logic_error("state-machine action name '" + name + "' registered twice");
    }
    t.byType[type] = it->second.get();
    return *it->second;
}

const FsmActionInfo* FsmActionRegistry::Find(std::string_view name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const FsmActionInfo* FsmActionRegistry::Find(std::type_index type) {
    auto& t = T();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<std::string> FsmActionRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, i] : T().byName) out.push_back(n);
    return out;
}

const FsmActionInfo* FsmActionInfo::BaseInfo() const {
    return baseType == std::type_index(typeid(void)) ? nullptr : FsmActionRegistry::Find(baseType);
}

// Searches the type itself before its bases, so a derived parameter hides a base one of the same
// name.
const FsmParamInfo* FsmActionInfo::FindParam(std::string_view n) const {
    for (const FsmActionInfo* t = this; t; t = t->BaseInfo())
        for (auto& p : t->params)
            if (p.name == n) return &p;
    return nullptr;
}

void FsmActionInfo::CollectParams(std::vector<const FsmParamInfo*>& out) const {
    if (const FsmActionInfo* b = BaseInfo()) b->CollectParams(out);
    for (auto& p : params) out.push_back(&p);
}

}  // namespace Tolq::Engine
