#include "tools/check/FsmCheck.h"

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "game/data/EXConfig.h"

namespace TolqTools {

using Tolq::Engine::Json;
using Tolq::Engine::Resources;

namespace {

const Json* Member(const Json& j, const char* name) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
}

std::optional<std::string> ConstString(const Json& j, const char* name) {
    const Json* m = Member(j, name);
    if (!m || !m->is_string()) return std::nullopt;
    return m->get<std::string>();
}

std::optional<std::int64_t> ConstInt(const Json& j, const char* name) {
    const Json* m = Member(j, name);
    if (!m || !m->is_number_integer()) return std::nullopt;
    return m->get<std::int64_t>();
}

bool ConstTrue(const Json& j, const char* name) {
    const Json* m = Member(j, name);
    return m && m->is_boolean() && m->get<bool>();
}

// A file's JSON; nothing when it is missing or broken (its own loader reports that).
std::optional<Json> ReadJson(const std::string& path, std::string_view ext) {
    auto file = Resources::Find(path, {ext});
    if (!file) return std::nullopt;
    try {
        return Json::parse(Resources::ReadFile(*file), nullptr, true, true);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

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

bool NeverFinishes(const Json& action, std::string_view type) {
    return ConstTrue(action, "everyFrame") || type == "EXNewguidelines" ||
           type == "EXAnimatorEventToState";
}

struct LevelRecord {
    std::string path, next;
};

// What the content offers for names to be checked against.
struct Known {
    std::set<std::string, std::less<>> animatorStates;
    bool itemTable = false;
    std::set<std::int64_t> items;
    std::map<std::string, LevelRecord, std::less<>> levels;
};

void AddControllerStates(const Json& controller, Known& k) {
    const Json* layers = Member(controller, "layers");
    if (!layers || !layers->is_array()) return;
    for (const Json& layer : *layers) {
        const Json* states = Member(layer, "states");
        if (!states || !states->is_array()) continue;
        for (const Json& s : *states)
            if (auto n = ConstString(s, "name")) k.animatorStates.insert(*n);
    }
}

class Checker {
public:
    Checker(const Known& known, std::vector<ContentProblem>& out) : k_(known), out_(out) {}

    void Machine(const Json& def, const std::string& file, const std::string& object,
                 std::string machine) {
        if (!def.is_object()) return;
        if (machine.empty()) machine = ConstString(def, "name").value_or("FSM");
        file_ = file;
        where_ = file + (object.empty() ? "" : ": object '" + object + "'") + ": state machine '" +
                 machine + "'";
        const Json* states = Member(def, "states");
        if (!states || !states->is_array()) return;
        global_ = Member(def, "globalTransitions");
        names_.clear();
        for (const Json& s : *states) names_.push_back(ConstString(s, "name").value_or(""));
        std::vector<int> next(states->size(), -1);
        for (std::size_t i = 0; i < states->size(); ++i) {
            const Json& s = (*states)[i];
            state_ = names_[i];
            const Json* actions = Member(s, "actions");
            if (actions && actions->is_array())
                for (std::size_t a = 0; a < actions->size(); ++a) Action((*actions)[a], a, s);
            next[i] = InstantNext(s);
        }
        Loops(next);
    }

private:
    void Report(std::size_t action, std::string_view type, const std::string& what) {
        std::string msg = where_ + ", state '" + state_ + "'";
        if (action != kNoAction)
            msg += ", action " + std::to_string(action + 1) + " '" + std::string(type) + "'";
        out_.push_back({file_, msg + ": " + what});
    }

    void Action(const Json& a, std::size_t index, const Json& state) {
        const std::string type = ConstString(a, "type").value_or("");
        if (type == "EXAudioIDPlay" || type == "EXAudioIDStop") {
            if (auto id = ConstString(a, "audioID"); id && !id->empty()) {
                const std::string path = Game::EXConfig::AudioRootPath() + *id;
                if (!Resources::IsSafePath(path) || !Resources::Find(path, {".ogg", ".wav"}))
                    Report(index, type,
                           "no sound '" + *id + "' (no clip " + path + ".ogg or .wav)");
            }
        }
        if (type == "EXAnimatorPlay" || type == "EXAnimatorStop" || type == "EXAnimatorStopStart") {
            if (auto name = ConstString(a, "stateName"); name && !k_.animatorStates.contains(*name))
                Report(index, type, "no animator controller has a state '" + *name + "'");
        }
        if (type == "EXPickUpItem" || type == "EXDeleteBagItem") {
            auto id = ConstInt(a, type == "EXPickUpItem" ? "ItemID" : "itemID");
            if (id && !k_.itemTable)
                Report(index, type,
                       "item " + std::to_string(*id) + ": there is no item table " + kItemTable +
                           ".json");
            else if (id && !k_.items.contains(*id))
                Report(index, type,
                       "no item " + std::to_string(*id) + " in " + kItemTable + ".json");
        }
        const Json* tr = Member(state, "transitions");
        if (NeverFinishes(a, type) && tr && Member(*tr, "FINISHED"))
            Report(index, type,
                   "the state has a transition on FINISHED, but this action never finishes "
                   "(FINISHED is never raised)");
    }

    int Target(const Json& state, const std::string& event) const {
        for (const Json* list : {Member(state, "transitions"), global_}) {
            if (auto to = list ? ConstString(*list, event.c_str()) : std::nullopt) {
                for (std::size_t i = 0; i < names_.size(); ++i)
                    if (names_[i] == *to) return static_cast<int>(i);
                return -1;
            }
        }
        return -1;
    }

    // The state a state always leaves for in the frame it is entered, or -1 when that depends
    // on time, input, a value or an action this check does not know.
    int InstantNext(const Json& state) const {
        if (const Json* actions = Member(state, "actions"); actions && actions->is_array()) {
            for (const Json& a : *actions) {
                const std::string type = ConstString(a, "type").value_or("");
                if (ConstTrue(a, "everyFrame")) return -1;
                if (type == "SendEvent") {
                    const Json* delay = Member(a, "delay");
                    const Json* to = Member(a, "to");
                    auto event = ConstString(a, "event");
                    const bool now = !delay || (delay->is_number() && delay->get<double>() <= 0);
                    const bool self = !to || (to->is_string() && to->get<std::string>() == "self");
                    if (!now || !self || !event) return -1;
                    if (const int t = Target(state, *event); t >= 0) return t;
                    continue;
                }
                if (!kInstant.contains(type)) return -1;
            }
        }
        return Target(state, "FINISHED");
    }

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
            if (v >= 0 && mark[static_cast<std::size_t>(v)] == 1) {
                std::string chain;
                bool in = false;
                for (int w : walk) {
                    in = in || w == v;
                    if (in) chain += "'" + names_[static_cast<std::size_t>(w)] + "' -> ";
                }
                chain += "'" + names_[static_cast<std::size_t>(v)] + "'";
                state_ = names_[static_cast<std::size_t>(v)];
                Report(kNoAction, "",
                       "an endless loop of instant transitions: " + chain +
                           " (each state leaves in the frame it is entered)");
            }
            for (int w : walk) mark[static_cast<std::size_t>(w)] = 2;
        }
    }

    static constexpr std::size_t kNoAction = static_cast<std::size_t>(-1);
    const Known& k_;
    std::vector<ContentProblem>& out_;
    std::string file_, where_, state_;
    const Json* global_ = nullptr;
    std::vector<std::string> names_;
};

struct LevelUse {
    std::string file, object, id;
};

// Every object of a scene or prefab file, with its path from the file's root.
template <class F>
void ForEachObject(const Json& obj, const std::string& parent, const F& f) {
    if (!obj.is_object()) return;
    const std::string name = ConstString(obj, "name").value_or("");
    const std::string path = parent.empty() ? name : parent + "/" + name;
    f(obj, path);
    if (const Json* children = Member(obj, "children"); children && children->is_array())
        for (const Json& c : *children) ForEachObject(c, path, f);
}

void CheckLevels(const Known& k, const std::vector<LevelUse>& uses,
                 std::vector<ContentProblem>& out) {
    const std::string table = std::string(kLevelTable) + ".json";
    auto sceneMissing = [](const LevelRecord& r) {
        return r.path.empty() || !Resources::IsSafePath("Scenes/" + r.path) ||
               !Resources::Find("Scenes/" + r.path, {".scene.json"});
    };
    std::set<std::string, std::less<>> reported;
    for (const LevelUse& use : uses) {
        const std::string where = use.file + ": object '" + use.object + "'";
        std::string id = use.id, from;
        // The level, then each next level the win panel leads on to.
        for (int guard = 0; !id.empty() && guard <= static_cast<int>(k.levels.size()); ++guard) {
            if (!reported.insert(id).second) break;
            const std::string who = from.empty()
                                        ? where + ": CreateLevel('" + id + "')"
                                        : table + ": level '" + from + "', NextID '" + id + "'";
            const std::string file = from.empty() ? use.file : table;
            auto it = k.levels.find(id);
            if (it == k.levels.end()) {
                out.push_back({file, who + ": no level '" + id + "' in " + table});
                break;
            }
            if (sceneMissing(it->second))
                out.push_back({file, who + ": the level's scene '" + it->second.path +
                                         "' does not exist (no Scenes/" + it->second.path +
                                         ".scene.json)"});
            from = id;
            id = it->second.next;
        }
    }
}

}  // namespace

void CheckAuthoring(std::vector<ContentProblem>& problems) {
    Known k;
    for (const std::string& path : Resources::List("", ".controller.json"))
        if (auto j = ReadJson(path, ".controller.json")) AddControllerStates(*j, k);
    if (auto items = ReadJson(kItemTable, ".json"); items && items->is_array()) {
        k.itemTable = true;
        for (const Json& r : *items)
            if (auto id = ConstInt(r, "ID")) k.items.insert(*id);
    }
    if (auto levels = ReadJson(kLevelTable, ".json"); levels && levels->is_array())
        for (const Json& r : *levels)
            if (auto id = ConstString(r, "ID"))
                k.levels[*id] = {ConstString(r, "Path").value_or(""),
                                 ConstString(r, "NextID").value_or("")};

    // Scenes and prefabs: their machines, inline controllers and level buttons.
    struct Tree {
        std::string file;
        Json roots;
    };
    std::vector<Tree> trees;
    for (const char* ext : {".scene.json", ".prefab.json"})
        for (const std::string& path : Resources::List("", ext)) {
            auto j = ReadJson(path, ext);
            if (!j) continue;
            Json roots = Json::array();
            if (const Json* objects = Member(*j, "objects"); objects && objects->is_array())
                roots = *objects;
            if (const Json* root = Member(*j, "root")) roots.push_back(*root);
            trees.push_back({path + ext, std::move(roots)});
        }
    auto components = [](const Json& obj, const auto& f) {
        if (const Json* list = Member(obj, "components"); list && list->is_array())
            for (const Json& c : *list) f(c, ConstString(c, "type").value_or(""));
    };
    for (const Tree& t : trees)
        for (const Json& root : t.roots)
            ForEachObject(root, "", [&](const Json& obj, const std::string&) {
                components(obj, [&](const Json& c, const std::string& type) {
                    const Json* controller = Member(c, "controller");
                    if (type == "Animator" && controller) AddControllerStates(*controller, k);
                });
            });

    Checker check(k, problems);
    for (const std::string& path : Resources::List("", ".fsm.json"))
        if (auto j = ReadJson(path, ".fsm.json")) check.Machine(*j, path + ".fsm.json", "", "");
    std::vector<LevelUse> levelUses;
    for (const Tree& t : trees)
        for (const Json& root : t.roots)
            ForEachObject(root, "", [&](const Json& obj, const std::string& objPath) {
                components(obj, [&](const Json& c, const std::string& type) {
                    const Json* fsm = Member(c, "fsm");
                    if (type == "StateMachine" && fsm && fsm->is_object())
                        check.Machine(*fsm, t.file, objPath,
                                      ConstString(c, "fsmName").value_or(""));
                    if (auto id = ConstString(c, "m_levelID"); id && !id->empty())
                        levelUses.push_back({t.file, objPath, *id});
                });
            });
    CheckLevels(k, levelUses, problems);
}

}  // namespace TolqTools
