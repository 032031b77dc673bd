/*
 * Turns JSON object trees into GameObjects and back. Building takes two passes: BuildDetached
 * creates the objects and reads their fields while references are only queued in
 * LoadContext::fixups, then the caller runs that queue through a TreeResolver over the finished
 * tree. Nothing joins the scene before both passes succeed. Saving walks the tree the other way,
 * and a table kept between Save and Build carries references that leave the saved tree.
 */
#include "engine/core/SceneData.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Tolq::Engine {

namespace {

// Answers queued references: paths are looked up from root_, ids in the OutsideRefs table. It
// borrows the tree, so it must not outlive the owner of root_.
class TreeResolver : public RefResolver {
public:
    explicit TreeResolver(GameObject* root) : root_(root) {}
    GameObject* FindObject(const std::string& path) const override { return root_->Find(path); }
    Object* FindById(std::int64_t id) const override {
        // References that pointed outside a copied tree keep their target, found by id.
        return Lookup(id);
    }
    static Object* Lookup(std::int64_t id);

private:
    GameObject* root_;
};

}  // namespace

// Objects outside a saved tree that the tree refers to, by id (written by Save, read by Build).
std::unordered_map<std::int64_t, ObjectRef<Object>>& OutsideRefs() {
    // Lives for the whole process and is emptied at the start of each Save, so ids from an earlier
    // save resolve only if the latest save recorded them again.
    static std::unordered_map<std::int64_t, ObjectRef<Object>> t;
    return t;
}

namespace {
Object* TreeResolver::Lookup(std::int64_t id) {
    auto it = OutsideRefs().find(id);
    // An id that was not recorded gives null, which leaves the reference field empty; a path that
    // is not found throws instead.
    return it == OutsideRefs().end() ? nullptr : it->second.Get();
}

const Json* Member(const Json& j, const char* name) {
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
}

// The JSON drives the loop: a field it does not mention keeps the value the component already has.
// Json objects are sorted by key, so fields are read in alphabetical order, not in file order.
// ctx.component lets a codec look at sibling members and is valid only during this call.
void ReadFields(Component* c, const TypeInfo& info, const Json& j, LoadContext& ctx) {
    ctx.component = &j;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        if (it.key() == "enabled") {
            ctx.field = "enabled";
            if (!it->is_boolean()) ctx.Fail("expected a boolean");
            c->SetEnabled(it->get<bool>());
            continue;
        }
        const FieldInfo* f = info.FindField(it.key());
        if (!f) {
            ctx.field = it.key();
            ctx.Fail(info.name + " has no field '" + it.key() + "'");
        }
        ctx.field = it.key();
        f->read(c, it.value(), ctx);
    }
    ctx.field.clear();
    ctx.component = nullptr;
}

std::unique_ptr<Component> MakeComponent(const Json& j, LoadContext& ctx, const TypeInfo*& info) {
    if (!j.is_object()) ctx.Fail("a component must be a JSON object");
    const Json* type = Member(j, "type");
    if (!type || !type->is_string()) ctx.Fail("a component needs \"type\": \"TypeName\"");
    info = ComponentRegistry::Find(type->get<std::string>());
    if (!info) ctx.Fail("unknown component type '" + type->get<std::string>() + "'");
    if (!info->factory) ctx.Fail("component type '" + info->name + "' cannot be created");
    return info->factory();
}

std::unique_ptr<GameObject> BuildDetached(const Json& j, LoadContext& ctx,
                                          const std::string& parentPath);

// Builds the referenced prefab, then applies the name, active state and transform of the referring
// object on top. The prefab gets its own LoadContext, so errors inside it name the prefab file and
// its references resolve from its own root.
std::unique_ptr<GameObject> BuildFromPrefabRef(const Json& j, LoadContext& ctx,
                                               const std::string& parentPath) {
    const std::string path = (*Member(j, "prefab")).get<std::string>();
    auto prefab = Prefab::LoadResource(path);
    if (!prefab) ctx.Fail("no prefab '" + path + "'");
    LoadContext inner;
    inner.file = prefab->ResourcePath();
    auto go = BuildDetached(prefab->RootJson(), inner, "");
    TreeResolver r(go.get());
    // Run before the instance joins the outer tree; a prefab path such as "Btn" therefore means
    // the same object wherever the prefab is placed.
    for (auto& f : inner.fixups) f(r);
    if (const Json* n = Member(j, "name")) go->SetName(n->get<std::string>());
    if (const Json* a = Member(j, "active"); a && a->is_boolean()) go->SetActive(a->get<bool>());
    if (const Json* t = Member(j, "transform")) {
        // The prefab decides the transform's type; a "type" in the override is skipped by
        // ReadFields. References read here go to the outer queue and resolve from the outer tree.
        const TypeInfo* ti = ComponentRegistry::Of(*go->transform());
        ctx.objectPath = parentPath.empty() ? go->name() : parentPath + "/" + go->name();
        if (ti) ReadFields(go->transform(), *ti, *t, ctx);
    }
    return go;
}

// The returned pointer owns the object and its children, so a throw at any depth frees what was
// built so far. parentPath serves only messages: "Box" and a child "Btn" give "Box/Btn".
std::unique_ptr<GameObject> BuildDetached(const Json& j, LoadContext& ctx,
                                          const std::string& parentPath) {
    if (!j.is_object()) {
        ctx.objectPath = parentPath;
        ctx.Fail("an object must be a JSON object");
    }
    const Json* nameJ = Member(j, "name");
    std::string name = nameJ && nameJ->is_string() ? nameJ->get<std::string>() : "GameObject";
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx.objectPath = path;
    ctx.field.clear();
    if (const Json* p = Member(j, "prefab")) {
        if (!p->is_string()) ctx.Fail("\"prefab\" must be a resource path");
        return BuildFromPrefabRef(j, ctx, parentPath);
    }

    // Transform first: its type decides whether this is a UI object.
    const Json* tj = Member(j, "transform");
    std::unique_ptr<Transform> transform;
    const TypeInfo* tinfo = ComponentRegistry::Find("Transform");
    if (tj) {
        if (!tj->is_object()) ctx.Fail("\"transform\" must be an object");
        if (const Json* tt = Member(*tj, "type")) {
            if (!tt->is_string()) ctx.Fail("transform type must be a name");
            tinfo = ComponentRegistry::Find(tt->get<std::string>());
            if (!tinfo || !tinfo->factory)
                ctx.Fail("unknown transform type '" + tt->get<std::string>() + "'");
        }
    }
    {
        auto c = tinfo->factory();
        // c keeps ownership until the cast is known to have worked, so a failed cast frees the
        // component through c. On success c must let go, or both pointers would delete it.
        transform.reset(dynamic_cast<Transform*>(c.get()));
        if (!transform) ctx.Fail("'" + tinfo->name + "' is not a transform type");
        c.release();
    }
    auto go = GameObject::CreateDetached(name, std::move(transform));
    if (tj) ReadFields(go->transform(), *tinfo, *tj, ctx);

    // Walks all members rather than asking for the known ones, so a misspelt one such as "layr" is
    // reported.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "name" || k == "transform" || k == "components" || k == "children") continue;
        ctx.field = k;
        if (k == "tag") {
            if (!it->is_string()) ctx.Fail("expected a string");
            go->SetTag(it->get<std::string>());
        } else if (k == "active") {
            if (!it->is_boolean()) ctx.Fail("expected a boolean");
            go->SetActive(it->get<bool>());
        } else if (k == "layer") {
            if (!it->is_number_integer()) ctx.Fail("expected an integer");
            go->SetLayer(it->get<int>());
        } else if (k == "hidden") {
            if (!it->is_boolean()) ctx.Fail("expected a boolean");
            go->SetHideInHierarchy(it->get<bool>());
        } else {
            ctx.Fail("unknown object member '" + k + "'");
        }
    }
    ctx.field.clear();

    if (const Json* comps = Member(j, "components")) {
        if (!comps->is_array()) ctx.Fail("\"components\" must be an array");
        for (std::size_t i = 0; i < comps->size(); ++i) {
            ctx.objectPath = path;
            const TypeInfo* info = nullptr;
            auto c = MakeComponent((*comps)[i], ctx, info);
            // Ownership passes to go before the fields are read; queued references keep the
            // address of the field they fill, so the component must stay at this address.
            Component* raw = go->AddComponentPtr(std::move(c), false);
            ReadFields(raw, *info, (*comps)[i], ctx);
        }
    }
    if (const Json* children = Member(j, "children")) {
        if (!children->is_array()) ctx.Fail("\"children\" must be an array");
        for (const Json& ch : *children) {
            auto child = BuildDetached(ch, ctx, path);
            GameObject::Attach(std::move(child), go.get());
        }
    }
    ctx.objectPath = path;
    return go;
}

Json SaveObject(const GameObject* go, SaveContext& sc) {
    Json j = Json::object();
    j["name"] = go->name();
    if (go->tag() != "Untagged") j["tag"] = go->tag();
    if (!go->activeSelf()) j["active"] = false;
    if (go->layer() != 0) j["layer"] = go->layer();
    auto writeFields = [&sc](const Component* c, Json& out) {
        const TypeInfo* info = ComponentRegistry::Of(*c);
        if (!info) return false;
        out["type"] = info->name;
        std::vector<const TypeInfo*> chain;
        // Inserting at the front puts the base type first, so a derived type's field, written
        // later, replaces a base field of the same name.
        for (const TypeInfo* t = info; t; t = t->BaseInfo()) chain.insert(chain.begin(), t);
        for (const TypeInfo* t : chain)
            for (auto& f : t->fields) out[f.name] = f.write(c, sc);
        return true;
    };
    Json t = Json::object();
    writeFields(go->transform(), t);
    j["transform"] = t;
    Json comps = Json::array();
    for (auto& c : go->components()) {
        if (c.get() == go->transform() || c->IsDestroying()) continue;
        Json cj = Json::object();
        if (writeFields(c.get(), cj)) {
            if (!c->enabled()) cj["enabled"] = false;
            comps.push_back(cj);
        }
    }
    if (!comps.empty()) j["components"] = comps;
    Json children = Json::array();
    for (std::size_t i = 0; i < go->childCount(); ++i)
        if (!go->child(i)->IsDestroying()) children.push_back(SaveObject(go->child(i), sc));
    if (!children.empty()) j["children"] = children;
    return j;
}

}  // namespace

namespace SceneData {

Json Parse(std::string_view text, const std::string& file) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // parse_error derives from Json::exception, so it has to be caught first to report the
        // byte.
        throw SceneDataError({file},
                             "broken JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const Json::exception& e) {  // a number too large for a double, and the like
        throw SceneDataError({file}, std::string("broken JSON: ") + e.what());
    }
}

// The order matters: queued references need the whole tree, and attaching last means a throw from
// either step destroys the tree with go and leaves parent untouched.
GameObject* Build(const Json& object, const std::string& file, GameObject* parent) {
    LoadContext ctx;
    ctx.file = file;
    auto go = BuildDetached(object, ctx, "");
    TreeResolver r(go.get());
    for (auto& f : ctx.fixups) f(r);
    return GameObject::Attach(std::move(go), parent);
}

void BuildScene(const Json& doc, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    if (!doc.is_object()) ctx.Fail("a scene file is {\"objects\": [...]}");
    const Json* objects = Member(doc, "objects");
    if (!objects || !objects->is_array()) ctx.Fail("a scene file needs \"objects\": [...]");
    // Build every root detached first so a broken file leaves nothing behind; references may
    // cross roots by their names.
    auto holder = GameObject::CreateDetached("", nullptr);
    // The holder acts as a shared parent, so a reference path starts with a root's name, as in
    // "Box/Btn". One context serves all roots, which lets the first refer to the last.
    for (const Json& o : *objects) GameObject::Attach(BuildDetached(o, ctx, ""), holder.get());
    TreeResolver r(holder.get());
    // A failure here still destroys every root with the holder. After it, taking child 0 until
    // none is left moves the roots out in file order.
    for (auto& f : ctx.fixups) f(r);
    while (holder->childCount() > 0) holder->child(0)->SetParent(nullptr, false);
}

bool LoadSceneResource(const std::string& name) {
    const std::string path = "Scenes/" + name;
    auto file = Resources::Find(path, {".scene.json"});
    if (!file) return false;
    BuildScene(Parse(Resources::ReadFile(*file), path), path + ".scene.json");
    return true;
}

Json Save(const GameObject* root) {
    SaveContext sc;
    sc.root = root;
    OutsideRefs().clear();
    return SaveObject(root, sc);
}

}  // namespace SceneData

std::shared_ptr<Prefab> Prefab::LoadFromFile(const std::string& path,
                                             const std::filesystem::path& file) {
    Json doc = SceneData::Parse(Resources::ReadFile(file), path + ".prefab.json");
    // A document without "root" is taken to be the object itself. Its shape is checked when it is
    // built, not here.
    if (doc.is_object() && doc.contains("root")) return std::make_shared<Prefab>(path, doc["root"]);
    return std::make_shared<Prefab>(path, std::move(doc));
}

std::shared_ptr<Prefab> Prefab::LoadResource(const std::string& path) {
    return Resources::Load<Prefab>(path);
}

GameObject* Prefab::Instantiate(GameObject* parent) const {
    return SceneData::Build(root_, path_ + ".prefab.json", parent);
}

}  // namespace Tolq::Engine
