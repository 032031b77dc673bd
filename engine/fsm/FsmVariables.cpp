/*
 * Keeps the named, typed values that state machines read and write, and loads the project-wide set
 * from a JSON text resource. Names go through one pool and are held as pointers, so equal names
 * share one string. A variable set hands out raw pointers to its variables, which come either from
 * single additions or from a bulk copy laid out in one block; clearing the set ends both. The
 * globals are read on first use into a scratch set, then merged into the live one in place, so
 * pointers already handed out keep working.
 */
#include "engine/fsm/FsmVariables.h"

#include <mutex>
#include <new>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneData.h"
#include "engine/fsm/FsmDefinition.h"

namespace Tolq::Engine {

namespace {
// Indexed by the numeric value of FsmVarType, so the order must match the enum; ParseFsmVarType
// turns an index back into a kind by the same rule.
constexpr const char* kTypeNames[] = {"int",     "float",  "bool",      "string",
                                      "vector3", "object", "gameObject"};
}

const char* FsmVarTypeName(FsmVarType t) {
    return kTypeNames[static_cast<int>(t)];
}

std::optional<FsmVarType> ParseFsmVarType(std::string_view name) {
    // The bound is the length of kTypeNames: a new kind needs a new name there and a higher bound
    // here, or it will not parse.
    for (int i = 0; i < 7; ++i)
        if (name == kTypeNames[i]) return static_cast<FsmVarType>(i);
    return std::nullopt;
}

// Returns a pointer that stays valid for the run: names are never removed, and an unordered_set
// keeps its elements in place when it rehashes. The lock covers both lookup and insertion, so two
// threads asking for a new name get the same string.
const std::string* InternFsmName(std::string_view name) {
    struct Hash {
        using is_transparent = void;
        // Hashing a string_view, with is_transparent above, lets find() take the view directly; a
        // std::string is built only when the name is new.
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    struct Pool {
        std::mutex lock;
        std::unordered_set<std::string, Hash, std::equal_to<>> names;
    };
    static Pool* pool = new Pool;  // outlives every static action
    std::lock_guard<std::mutex> guard(pool->lock);
    auto it = pool->names.find(name);
    if (it == pool->names.end()) it = pool->names.emplace(name).first;
    return &*it;
}

// Only string and object variables get a Rest; for the other kinds rest_ stays null, so code must
// check the kind, or rest_ itself, before using it.
FsmVariable::FsmVariable(std::string_view name, FsmVarType type)
    : type_(type),
      rest_(type == FsmVarType::String || type == FsmVarType::Object ? std::make_unique<Rest>()
                                                                     : nullptr),
      name_(InternFsmName(name)) {}

void FsmVariable::mismatch(FsmVarType want) const {
    throw FsmError(Cat("state-machine variable '", *name_, "' is ", FsmVarTypeName(type_), ", not ",
                       FsmVarTypeName(want)));
}

// A value set from code has no resource origin, so the old type and path are cleared; otherwise
// they would still describe the previous value.
void FsmVariable::SetObjectValue(Variant v) {
    check(FsmVarType::Object);
    rest_->o = std::move(v);
    rest_->resType.clear();
    rest_->resPath.clear();
}

void FsmVariable::SetGameObjectValue(GameObject* go) {
    check(FsmVarType::GameObject);
    go_ = go;
}

void FsmVariable::SetResource(std::string type, std::string path, Variant value) {
    check(FsmVarType::Object);
    rest_->o = std::move(value);
    rest_->resType = std::move(type);
    rest_->resPath = std::move(path);
}

// A vector is copied into a new record, so changing the box leaves the variable alone. A
// game-object variable whose object is unset or gone gives an empty Variant.
Variant FsmVariable::Boxed() const {
    switch (type_) {
        case FsmVarType::Int:
            return Variant(i_);
        case FsmVarType::Float:
            return Variant(f_);
        case FsmVarType::Bool:
            return Variant(b_);
        case FsmVarType::String:
            return Variant(rest_->s);
        case FsmVarType::Vector3:
            return Variant(std::make_shared<Vector3>(v_));
        case FsmVarType::Object:
            return rest_->o;
        case FsmVarType::GameObject:
            return go_ ? Variant(static_cast<Object*>(go_.Get())) : Variant();
    }
    return {};
}

// Raises the kind error on the source, so the message names that variable: copying a float 'Speed'
// into an int reports that 'Speed' is float, not int.
void FsmVariable::CopyValueFrom(const FsmVariable& o) {
    if (o.type_ != type_) o.mismatch(type_);
    i_ = o.i_;
    f_ = o.f_;
    b_ = o.b_;
    v_ = o.v_;
    go_ = o.go_;
    if (rest_) *rest_ = *o.rest_;  // same kind, so both have one
}

FsmVariables::~FsmVariables() {
    Clear();
}

// Frees both kinds of storage. vars_ owns nothing: added_ deletes Add's variables, while those in
// the block were built with placement new and need explicit destructor calls. Memory supplied by
// the caller is left for the caller to free.
void FsmVariables::Clear() {
    vars_.clear();
    added_.clear();
    // Runs backwards over the built slots only: a blockCount_ of 3 destroys 2, 1, 0, and 0
    // destroys nothing.
    for (std::size_t i = blockCount_; i-- > 0;) block_[i].~FsmVariable();
    if (block_ && ownsBlock_) ::operator delete(block_, std::align_val_t(kStorageAlign));
    block_ = nullptr;
    blockCount_ = 0;
    ownsBlock_ = false;
}

// Each variable has its own heap allocation, so its address holds while the vectors grow.
FsmVariable& FsmVariables::Add(std::string name, FsmVarType type) {
    if (Find(name)) throw FsmError(Cat("state-machine variable '", name, "' is defined twice"));
    added_.push_back(std::make_unique<FsmVariable>(std::move(name), type));
    vars_.push_back(added_.back().get());
    return *vars_.back();
}

FsmVariable* FsmVariables::Find(std::string_view name) {
    for (FsmVariable* v : vars_)
        if (v->Name() == name) return v;
    return nullptr;
}

const FsmVariable* FsmVariables::Find(std::string_view name) const {
    for (const FsmVariable* v : vars_)
        if (v->Name() == name) return v;
    return nullptr;
}

// Replaces the whole content, so pointers to this set's earlier variables are dead afterwards.
// Copying a set onto itself does nothing, and an empty source leaves the set empty without
// touching `storage`.
void FsmVariables::CopyFrom(const FsmVariables& other, void* storage) {
    if (&other == this) return;
    Clear();
    const std::size_t n = other.vars_.size();
    if (n == 0) return;
    vars_.reserve(n);
    ownsBlock_ = storage == nullptr;
    block_ = static_cast<FsmVariable*>(
        storage ? storage : ::operator new(StorageFor(other), std::align_val_t(kStorageAlign)));
    try {
        for (const FsmVariable* v : other.vars_) {
            if (Find(v->Name()))
                throw FsmError(Cat("state-machine variable '", v->Name(), "' is defined twice"));
            FsmVariable* made = new (&block_[blockCount_]) FsmVariable(v->Name(), v->Type());
            // Counted as soon as it is built, before its value is copied: if the copy throws,
            // Clear() below destroys exactly the variables that exist.
            ++blockCount_;
            made->CopyValueFrom(*v);
            vars_.push_back(made);
        }
    } catch (...) {
        Clear();
        throw;
    }
}

namespace {
struct GlobalsStore {
    FsmVariables vars;
    std::string error;
    bool loaded = false;
};
GlobalsStore& G() {
    static GlobalsStore g;
    return g;
}

constexpr const char* kGlobalsPath = "Fsm/globals";

void LoadGlobals(GlobalsStore& g) {
    // Set before reading, so a missing or broken file is tried once and not at every lookup;
    // Reload() tries again.
    g.loaded = true;
    g.error.clear();
    auto text = Resources::LoadText(kGlobalsPath);
    if (!text) return;  // a project without globals
    const std::string file = std::string(kGlobalsPath) + ".json";
    try {
        Json doc = SceneData::Parse(*text, file);
        LoadContext base;
        base.file = file;
        FsmLoadContext ctx;
        ctx.base = &base;
        ctx.machine = "globals";
        if (!doc.is_object()) ctx.Fail("expected {\"variables\": {...}}");
        for (auto m = doc.begin(); m != doc.end(); ++m)
            if (m.key() != "variables" && m.key() != "comment")
                ctx.Fail("no member '" + m.key() + "' in a globals file");
        auto it = doc.find("variables");
        if (it == doc.end()) return;
        // Read into a scratch set first so a broken file changes nothing.
        FsmVariables fresh;
        ReadFsmVariables(*it, fresh, ctx);
        for (std::size_t i = 0; i < fresh.Count(); ++i) {
            const FsmVariable& f = fresh.At(i);
            // Merges by name into the live variables, because actions may hold pointers to them. A
            // global that is no longer in the file stays, with its current value.
            FsmVariable* existing = g.vars.Find(f.Name());
            if (existing && existing->Type() != f.Type()) {
                Log::Error(Cat(file, ": global '", f.Name(), "' changed kind; keeping ",
                               FsmVarTypeName(existing->Type())));
                continue;
            }
            if (!existing) existing = &g.vars.Add(f.Name(), f.Type());
            existing->CopyValueFrom(f);
        }
    } catch (const std::exception& e) {
        g.error = e.what();
        Log::Error(g.error);
    }
}
}  // namespace

FsmVariables& FsmGlobals::Variables() {
    auto& g = G();
    if (!g.loaded) LoadGlobals(g);
    return g.vars;
}

// A global of another kind is reported like a missing one, so a caller never gets a variable whose
// typed access would throw.
FsmVariable* FsmGlobals::Find(std::string_view name, FsmVarType type) {
    FsmVariable* v = Variables().Find(name);
    return v && v->Type() == type ? v : nullptr;
}

void FsmGlobals::Reload() {
    LoadGlobals(G());
}

// Asks for the variables first, so that a load has been attempted and an empty string does not
// merely mean "not read yet".
const std::string& FsmGlobals::LoadError() {
    Variables();
    return G().error;
}

}  // namespace Tolq::Engine
