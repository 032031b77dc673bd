/*
 * Reads the content's JSON and reports names that lead nowhere, plus state machines that would
 * circle within one frame. CheckAuthoring first gathers what may be named (animator states, item,
 * dialogue and level ids) into one Known, then hands it to a Checker, which goes through the
 * machine files and the machines inside scenes and prefabs. The gathering has to be complete
 * before the first machine is looked at, because a machine may name something from a file read
 * later. Findings from both the machines and the level links are appended to the caller's list.
 */
#include "tools/check/FsmCheck.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Resources.h"
#include "game/data/EXConfig.h"
#include "tools/check/CheckJson.h"

namespace TolqTools {

using Tolq::Engine::Resources;

namespace {

// Actions that finish in the frame their state is entered and send no event to their machine.
const std::set<std::string, std::less<>> kInstant = {
    // generic
    "SetActive", "SetInt", "SetFloat", "SetBool", "SetString", "AddInt", "AddFloat", "SetPosition",
    "Log", "CallMethod",
    // flow
    "EXGameWin", "EXGameLose", "EXGW", "EXSetStage", "EXInitState", "EXFsmChangeState", "ExSay",
    "ExChacterInit", "EXTouchBan", "EXCameraVisbleStageBox",
    // items
    "EXPickUpItem", "EXClickEvent", "EXItemDrop", "EXDeleteBagItem", "EXDestroySelf",
    "EXVector2Distance",
    // animation and sound
    "EXAnimatorPlay", "EXAnimatorStop", "EXAnimatorStopStart", "EXAudioIDPlay", "EXAudioIDStop",
    "EXAudioPlay", "EXAudioStop"};

// True for an action that keeps its state from raising FINISHED. Action uses it to report a
// FINISHED transition that cannot be taken.
bool NeverFinishes(const Json& action, std::string_view type) {
    return ConstTrue(action, "everyFrame") || type == "EXNewguidelines" ||
           type == "EXAnimatorEventToState";
}

// `next` is empty when the record has no NextID, and CheckLevels then skips it.
struct LevelRecord {
    std::string next;
};

// What the content offers for names to be checked against.
using Names = std::set<std::string, std::less<>>;

// An object's animator as a scene or prefab file writes it.
struct AnimatorInfo {
    std::string controller;         // the resource path, or "" for one written inside the component
    const Names* states = nullptr;  // nullptr when the controller cannot be read
};

// Filled by CheckAuthoring and then only read: Checker keeps a const reference, and AnimatorInfo
// holds pointers to the sets in here.
struct Known {
    Names animatorStates;                                   // of every controller
    // Map nodes stay where they are when others are added, so AnimatorInfo::states can point at a
    // value.
    std::map<std::string, Names, std::less<>> controllers;  // by resource path
    // emplace_back on a deque leaves references to its earlier elements valid; a vector could move
    // them and leave those pointers dangling.
    std::deque<Names> inlineControllers;                    // a deque: animators point into it
    // Kept apart from `items` so that a missing table and an id missing from the table give
    // different messages.
    bool itemTable = false;
    std::set<std::int64_t> items;
    std::optional<std::set<std::int64_t>> sayBlocks;  // none without a dialogue table
    std::optional<std::set<std::int64_t>> sayLines;   // none without a line table
    std::map<std::string, LevelRecord, std::less<>> levels;
};

// Puts the state names of all layers in one set, so a name is accepted whichever layer has it.
// Without layers the set is empty, which is not the same as an unknown controller: every name
// looked up in it is then reported.
Names ControllerStates(const Json& controller) {
    Names names;
    const Json* layers = Member(controller, "layers");
    if (!layers || !layers->is_array()) return names;
    for (const Json& layer : *layers) {
        const Json* states = Member(layer, "states");
        if (!states || !states->is_array()) continue;
        for (const Json& s : *states)
            if (auto n = ConstString(s, "name")) names.insert(*n);
    }
    return names;
}

// The set is sorted, so the message reads the same on each run: {"Run", "Idle"} gives "Idle, Run",
// and an empty set gives "none".
std::string Join(const Names& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? std::string("none") : out;
}

// Objects of one file by path: the animator each has, if any. Objects made from a prefab are
// left out (their components are the prefab's).
using ObjectAnimators = std::map<std::string, std::optional<AnimatorInfo>, std::less<>>;

// One Checker serves many machines in turn. Machine sets the fields that describe the current
// place, and the other methods read them, so they make sense only during a Machine call.
class Checker {
public:
    Checker(const Known& known, std::vector<ContentProblem>& out) : k_(known), out_(out) {}

    // Checks one definition: first each state's actions, then the loops between states. An empty
    // `machine` falls back to the definition's own name and then to "FSM". `objects` stays null
    // for a machine file, which belongs to no object.
    void Machine(const Json& def, const std::string& file, const std::string& object,
                 std::string machine, const ObjectAnimators* objects = nullptr) {
        if (!def.is_object()) return;
        object_ = object;
        objects_ = objects;
        if (machine.empty()) machine = ConstString(def, "name").value_or("FSM");
        file_ = file;
        where_ = file + (object.empty() ? "" : ": object '" + object + "'") + ": state machine '" +
                 machine + "'";
        const Json* states = Member(def, "states");
        if (!states || !states->is_array()) return;
        // Points into `def`, so it is good only for the length of this call. Target reads it as
        // the second place to look for an event.
        global_ = Member(def, "globalTransitions");
        names_.clear();
        // A state without a name still gets an empty entry, so that names_ and `next` have the
        // same index as the states array.
        for (const Json& s : *states) names_.push_back(ConstString(s, "name").value_or(""));
        // The index of the state each one leaves for at once, or -1 when it stays.
        std::vector<int> next(states->size(), -1);
        for (std::size_t i = 0; i < states->size(); ++i) {
            const Json& s = (*states)[i];
            // Report prints state_, so it has to be set before the state's actions are checked.
            state_ = names_[i];
            const Json* actions = Member(s, "actions");
            if (actions && actions->is_array())
                for (std::size_t a = 0; a < actions->size(); ++a) Action((*actions)[a], a, s);
            next[i] = InstantNext(s);
        }
        // Runs after the whole of `next` is filled, since a state may lead to one further down the
        // list.
        Loops(next);
    }

private:
    // Builds the message from the current place. The index counts from 0 and the message from 1,
    // so index 0 of an ExSay prints "action 1 'ExSay'"; kNoAction leaves that part out, for
    // findings about the machine's states as a whole.
    void Report(std::size_t action, std::string_view type, const std::string& what) {
        std::string msg = where_ + ", state '" + state_ + "'";
        if (action != kNoAction)
            msg += ", action " + std::to_string(action + 1) + " '" + std::string(type) + "'";
        out_.push_back({file_, msg + ": " + what});
    }

    // Checks the ids of one action against what the content has. An id for which ConstString or
    // ConstInt yields nothing is passed over, as there is no value here to look up.
    void Action(const Json& a, std::size_t index, const Json& state) {
        const std::string type = ConstString(a, "type").value_or("");
        if (type == "EXAudioIDPlay" || type == "EXAudioIDStop") {
            // An empty id names no clip and is not looked up.
            if (auto id = ConstString(a, "audioID"); id && !id->empty()) {
                const std::string path = Game::EXConfig::AudioRootPath() + *id;
                // The path test comes first, so Find is not asked about a path that fails it.
                // Either extension is enough for the sound to count as present.
                if (!Resources::IsSafePath(path) || !Resources::Find(path, {".ogg", ".wav"}))
                    Report(index, type,
                           "no sound '" + *id + "' (no clip " + path + ".ogg or .wav)");
            }
        }
        if (type == "EXAnimatorPlay" || type == "EXAnimatorStop" || type == "EXAnimatorStopStart")
            if (auto name = ConstString(a, "stateName")) AnimatorState(a, index, type, *name);
        if (type == "EXPickUpItem" || type == "EXDeleteBagItem") {
            // The two actions spell the field differently, "ItemID" and "itemID", so each has to
            // be read by its own spelling.
            auto id = ConstInt(a, type == "EXPickUpItem" ? "ItemID" : "itemID");
            // A missing item table is reported at each action with an item id. The dialogue and
            // line checks below are skipped instead when their table is missing.
            if (id && !k_.itemTable)
                Report(index, type,
                       "item " + std::to_string(*id) + ": there is no item table " + kItemTable +
                           ".json");
            else if (id && !k_.items.contains(*id))
                Report(index, type,
                       "no item " + std::to_string(*id) + " in " + kItemTable + ".json");
        }
        if (type == "ExSay" && k_.sayBlocks)
            if (auto id = ConstInt(a, "SayId"); id && !k_.sayBlocks->contains(*id))
                Report(index, type,
                       "no dialogue block " + std::to_string(*id) + " in " + kSayTable + ".json");
        if (type == "EXGameWin" && k_.sayLines)
            if (auto id = ConstInt(a, "endText"); id && *id != 0 && !k_.sayLines->contains(*id))
                Report(index, type,
                       "no line " + std::to_string(*id) + " in " + kLineTable +
                           ".json for the win panel's text");
        const Json* tr = Member(state, "transitions");
        // Looks at the state's own transitions, not the global ones, and reports each action of
        // the state that blocks FINISHED.
        if (NeverFinishes(a, type) && tr && Member(*tr, "FINISHED"))
            Report(index, type,
                   "the state has a transition on FINISHED, but this action never finishes "
                   "(FINISHED is never raised)");
    }

    // The animator of the action's target when the file says which it is, else any controller.
    void AnimatorState(const Json& a, std::size_t index, std::string_view type,
                       const std::string& name) {
        // Stays empty when the target is written in some other form than "owner" or a "ref"; the
        // name is then checked against any controller.
        std::optional<std::string> target;
        const Json* t = Member(a, "target");
        // No target at all means the same as "owner": the object that carries the machine.
        if (!t || (t->is_string() && t->get<std::string>() == "owner"))
            target = object_;
        else if (auto ref = ConstString(*t, "ref"))
            target = *ref;
        // The default iterator is only a filler for when there is nothing to search. The condition
        // below tests the same things first, so it is never compared with end().
        auto it = objects_ && target && !target->empty() ? objects_->find(*target)
                                                         : ObjectAnimators::const_iterator();
        // The object cannot be told from the file, for example in a machine file or when it is
        // made from a prefab and so left out of the map. The weaker test applies here: some
        // controller has to have the state.
        if (!objects_ || !target || target->empty() || it == objects_->end()) {
            if (!k_.animatorStates.contains(name))
                Report(index, type, "no animator controller has a state '" + name + "'");
            return;
        }
        // The object is in the map but its value is empty, so it is known to have no Animator.
        if (!it->second) {
            Report(index, type, "'" + *target + "' has no Animator to play '" + name + "'");
            return;
        }
        const AnimatorInfo& info = *it->second;
        // A null `states` means the controller could not be read, so nothing is said about the
        // name.
        if (info.states && !info.states->contains(name))
            Report(index, type,
                   "the Animator of '" + *target + "' has no state '" + name + "' (controller " +
                       (info.controller.empty() ? std::string("in the scene") : info.controller) +
                       " has: " + Join(*info.states) + ")");
    }

    // Finds where an event leads: the state's own transitions come before the global ones. With
    // two states of one name the first in the list is taken.
    int Target(const Json& state, const std::string& event) const {
        for (const Json* list : {Member(state, "transitions"), global_}) {
            if (auto to = list ? ConstString(*list, event.c_str()) : std::nullopt) {
                for (std::size_t i = 0; i < names_.size(); ++i)
                    if (names_[i] == *to) return static_cast<int>(i);
                // The event is listed but names no state. The search ends here, so the global list
                // does not stand in for a broken transition of the state's own.
                return -1;
            }
        }
        return -1;
    }

    // The state a state always leaves for in the frame it is entered, or -1 when that depends
    // on time, input, a value or an action this check does not know.
    int InstantNext(const Json& state) const {
        // Goes through the actions in order and stops at the first that decides: one that may take
        // time gives -1, a sent event with a target gives that target.
        if (const Json* actions = Member(state, "actions"); actions && actions->is_array()) {
            for (const Json& a : *actions) {
                const std::string type = ConstString(a, "type").value_or("");
                // Tested before the type, because even an action listed in kInstant keeps running
                // when it is set to every frame.
                if (ConstTrue(a, "everyFrame")) return -1;
                if (type == "SendEvent") {
                    const Json* delay = Member(a, "delay");
                    const Json* to = Member(a, "to");
                    auto event = ConstString(a, "event");
                    // A missing delay counts as none. A delay that is not a plain number, such as
                    // a variable, is not known here and so does not count as now.
                    const bool now = !delay || (delay->is_number() && delay->get<double>() <= 0);
                    const bool self = !to || (to->is_string() && to->get<std::string>() == "self");
                    if (!now || !self || !event) return -1;
                    // The event takes the machine out at once, so later actions no longer matter.
                    // If it leads nowhere the state stays, and the next action is looked at.
                    if (const int t = Target(state, *event); t >= 0) return t;
                    continue;
                }
                if (!kInstant.contains(type)) return -1;
            }
        }
        // Reached when no action holds the state, which includes a state with no actions: it
        // leaves by FINISHED, or stays if that has no target.
        return Target(state, "FINISHED");
    }

    // Each state has at most one instant successor, so following `next` from each unseen state
    // finds each loop once. With A -> B -> C -> B, next is {1, 2, 1}: the walk from 0 is 0, 1, 2
    // and comes back to 1.
    void Loops(const std::vector<int>& next) {
        std::vector<int> mark(next.size(), 0);  // 0 not seen, 1 on this walk, 2 done
        for (std::size_t s = 0; s < next.size(); ++s) {
            std::vector<int> walk;
            int v = static_cast<int>(s);
            while (v >= 0 && mark[static_cast<std::size_t>(v)] == 0) {
                mark[static_cast<std::size_t>(v)] = 1;
                walk.push_back(v);
                v = next[static_cast<std::size_t>(v)];
            }
            // Mark 1 means the walk met itself, which is a loop. Mark 2 means it ran into an
            // earlier walk, whose loop, if it had one, is already reported.
            if (v >= 0 && mark[static_cast<std::size_t>(v)] == 1) {
                std::string chain;
                bool in = false;
                // Leaves out the states that only lead into the loop: in the example above the
                // chain begins at B and reads 'B' -> 'C' -> 'B'.
                for (int w : walk) {
                    in = in || w == v;
                    if (in) chain += "'" + names_[static_cast<std::size_t>(w)] + "' -> ";
                }
                chain += "'" + names_[static_cast<std::size_t>(v)] + "'";
                // state_ still holds the last state Machine checked, so it is set to the one where
                // the loop closes.
                state_ = names_[static_cast<std::size_t>(v)];
                Report(kNoAction, "",
                       "an endless loop of instant transitions: " + chain +
                           " (each state leaves in the frame it is entered)");
            }
            // Done only after the loop test, which needs this walk's own states to stand apart
            // from finished ones.
            for (int w : walk) mark[static_cast<std::size_t>(w)] = 2;
        }
    }

    // The largest size_t, which no index into a state's actions reaches.
    static constexpr std::size_t kNoAction = static_cast<std::size_t>(-1);
    // Both references belong to the caller and have to outlive the Checker.
    const Known& k_;
    std::vector<ContentProblem>& out_;
    std::string file_, where_, state_, object_;
    const ObjectAnimators* objects_ = nullptr;
    const Json* global_ = nullptr;
    std::vector<std::string> names_;
};

struct LevelUse {
    std::string file, object, id;
};

// Needs the complete level map, since a record may name a next level that stands after it in the
// table. An empty NextID ends the row of levels and is no finding.
void CheckLevels(const Known& k, const std::vector<LevelUse>& uses,
                 std::vector<ContentProblem>& out) {
    const std::string table = std::string(kLevelTable) + ".json";
    // The next level of every record, which the win panel's next button creates.
    for (const auto& [id, record] : k.levels)
        if (!record.next.empty() && !k.levels.contains(record.next))
            out.push_back({table, table + ": level '" + id + "', NextID '" + record.next +
                                      "': no level '" + record.next + "' in " + table});
    // The levels a button starts (their scenes are checked with the level table).
    for (const LevelUse& use : uses)
        if (!k.levels.contains(use.id))
            out.push_back({use.file, use.file + ": object '" + use.object + "': CreateLevel('" +
                                         use.id + "'): no level '" + use.id + "' in " + table});
}

}  // namespace

// The order matters: controller files first, since animators look them up by path; then the
// tables; then the animators in scenes and prefabs; and the machines last.
void CheckAuthoring(std::vector<ContentProblem>& problems) {
    Known k;
    for (const std::string& path : Resources::List("", ".controller.json"))
        if (auto j = ReadJson(path, ".controller.json")) {
            Names names = ControllerStates(*j);
            // Copied before the set is moved into `controllers` on the next line; the other way
            // round there would be nothing left to copy.
            k.animatorStates.insert(names.begin(), names.end());
            k.controllers[path] = std::move(names);
        }
    if (auto items = ReadJson(kItemTable, ".json"); items && items->is_array()) {
        k.itemTable = true;
        for (const Json& r : *items)
            if (auto id = ConstInt(r, "ID")) k.items.insert(*id);
    }
    if (auto says = ReadJson(kSayTable, ".json"); says && says->is_array()) {
        // Makes the set exist even if the table has no records. An empty table then reports each
        // id, while a missing one switches the check off.
        k.sayBlocks.emplace();
        for (const Json& r : *says)
            if (auto id = ConstInt(r, "SayID")) k.sayBlocks->insert(*id);
    }
    if (auto lines = ReadJson(kLineTable, ".json"); lines && lines->is_array()) {
        k.sayLines.emplace();
        for (const Json& r : *lines)
            if (auto id = ConstInt(r, "SayID")) k.sayLines->insert(*id);
    }
    // When an ID occurs twice, the later record's NextID replaces the earlier one.
    if (auto levels = ReadJson(kLevelTable, ".json"); levels && levels->is_array())
        for (const Json& r : *levels)
            if (auto id = ConstString(r, "ID"))
                k.levels[*id] = {ConstString(r, "NextID").value_or("")};

    // Scenes and prefabs: their machines, inline controllers and level buttons.
    struct Tree {
        std::string file;
        Json roots;
        ObjectAnimators animators;
    };
    // Kept in memory because two passes need them: one for the animators, one for the machines.
    // The list no longer grows once those passes start, so references to its trees stay good.
    std::vector<Tree> trees;
    for (const char* ext : {".scene.json", ".prefab.json"})
        for (const std::string& path : Resources::List("", ext)) {
            auto j = ReadJson(path, ext);
            if (!j) continue;
            trees.push_back({path + ext, RootObjects(*j), {}});
        }
    auto components = [](const Json& obj, const auto& f) {
        if (const Json* list = Member(obj, "components"); list && list->is_array())
            for (const Json& c : *list) f(c, ConstString(c, "type").value_or(""));
    };
    // Every animator first: all state names must be known before any machine is checked.
    for (Tree& t : trees)
        for (const Json& root : t.roots)
            ForEachObject(root, "", [&](const Json& obj, const std::string& objPath) {
                // The object gets no entry in the map, which sends AnimatorState to its weaker
                // test rather than to "has no Animator".
                if (Member(obj, "prefab")) return;
                std::optional<AnimatorInfo> animator;
                components(obj, [&](const Json& c, const std::string& type) {
                    // The first Animator of an object counts; further ones are ignored.
                    if (type != "Animator" || animator) return;
                    animator = AnimatorInfo{};
                    const Json* controller = Member(c, "controller");
                    if (controller && controller->is_object()) {
                        const Names& names =
                            k.inlineControllers.emplace_back(ControllerStates(*controller));
                        k.animatorStates.insert(names.begin(), names.end());
                        animator->states = &names;
                    } else if (controller && controller->is_string()) {
                        animator->controller = controller->get<std::string>();
                        // A path without a readable controller leaves `states` null, and names for
                        // this animator are then not checked.
                        if (auto it = k.controllers.find(animator->controller);
                            it != k.controllers.end())
                            animator->states = &it->second;
                    }
                });
                // Stored even when empty, because an empty entry is what tells a known object
                // without an Animator from an unknown one.
                t.animators[objPath] = animator;
            });

    Checker check(k, problems);
    // A machine file has no object, so its animator names are checked against the states of any
    // controller.
    for (const std::string& path : Resources::List("", ".fsm.json"))
        if (auto j = ReadJson(path, ".fsm.json")) check.Machine(*j, path + ".fsm.json", "", "");
    std::vector<LevelUse> levelUses;
    for (const Tree& t : trees)
        for (const Json& root : t.roots)
            ForEachObject(root, "", [&](const Json& obj, const std::string& objPath) {
                components(obj, [&](const Json& c, const std::string& type) {
                    const Json* fsm = Member(c, "fsm");
                    if (type == "StateMachine" && fsm && fsm->is_object())
                        check.Machine(*fsm, t.file, objPath, ConstString(c, "fsmName").value_or(""),
                                      &t.animators);
                    // Taken from a component of any type that has the field, not just from one
                    // kind of button.
                    if (auto id = ConstString(c, "m_levelID"); id && !id->empty())
                        levelUses.push_back({t.file, objPath, *id});
                });
            });
    CheckLevels(k, levelUses, problems);
}

}  // namespace TolqTools
