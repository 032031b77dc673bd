/*
 * Builds, moves and searches the object tree. An attached node is owned through a unique_ptr in
 * its parent's children_ or, for a root, in its scene's list, and a move hands that pointer over.
 * Creation makes a detached node with its transform, then Attach gives it an owner. Attach,
 * SetActive and SetParent end in RefreshActive, which recomputes the cached hierarchy flag down
 * the tree and has ComponentLifecycle run the hooks. Changes of structure bump SceneRevision.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneData.h"
#include "engine/core/SceneRevision.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tolq::Engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// Children are cleared before components, so this object's transform outlives its whole subtree.
GameObject::~GameObject() {
    // Children and components go without hooks here; hooks ran in DestroyNow when it was used.
    children_.clear();
    components_.clear();
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name,
                                                       std::unique_ptr<Transform> t) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    if (!t) t = std::make_unique<Transform>();
    // The raw pointer is taken before ownership moves into components_, where the transform
    // becomes the first component.
    go->transform_ = t.get();
    go->AddComponentPtr(std::move(t), false);
    return go;
}

GameObject* GameObject::Attach(std::unique_ptr<GameObject> detached, GameObject* parent) {
    // Kept because detached is empty once its new owner has taken it.
    GameObject* go = detached.get();
    SceneRevision::BumpStructure();
    if (parent) {
        go->parent_ = parent;
        parent->children_.push_back(std::move(detached));
    } else {
        SceneManager::Active().Adopt(std::move(detached));
    }
    // The owner must be set by now, since RefreshActive treats an object with neither parent nor
    // scene as inactive. For a loaded object this is where Awake and OnEnable first run.
    go->RefreshActive();
    return go;
}

GameObject* GameObject::CreateWithTransform(std::string name, GameObject* parent,
                                            std::unique_ptr<Transform> t) {
    return Attach(CreateDetached(std::move(name), std::move(t)), parent);
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return CreateWithTransform(std::move(name), parent, nullptr);
}

Component* GameObject::AddComponentPtr(std::unique_ptr<Component> c, bool runHooks) {
    Component* raw = c.get();
    // Set before any hook, because Activate reads gameObject_ to test whether the object is
    // active.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    SceneRevision::BumpStructure();
    // On an inactive object the hooks wait until RefreshActive turns it on.
    if (runHooks && activeInHierarchy_) ComponentLifecycle::Activate(raw);
    return raw;
}

void GameObject::RefreshActive() {
    const bool attached = parent_ != nullptr || scene_ != nullptr;
    // An object with activeSelf_ true under an inactive parent still gets false here.
    const bool now = activeSelf_ && attached && (!parent_ || parent_->activeInHierarchy_);
    // Stopping here is enough for the subtree too: a child's flag depends on this object only
    // through activeInHierarchy_.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    SceneRevision::BumpStructure();
    if (now) {
        // Hooks may add components or switch the object off, so the loop goes by index, rereads
        // the size and stops once the flag drops. Reaching a component that is already enabled
        // does no harm, as Activate returns early for it.
        for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
            if (!components_[i]->IsDestroying()) ComponentLifecycle::Activate(components_[i].get());
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            ComponentLifecycle::Deactivate(components_[i].get());
            RoutineRunner::StopAllFor(components_[i].get());
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

int GameObject::siblingIndex() const {
    // A detached object falls back to its own children_, which never contains it, so the result is
    // 0.
    const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots : children_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots : children_;
    // The fallback list means there are no siblings to reorder.
    if (&list == &children_) return;
    int cur = siblingIndex();
    // With four siblings, SetAsLastSibling's 1 << 30 becomes 3.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (cur == index) return;
    auto node = std::move(list[static_cast<std::size_t>(cur)]);
    list.erase(list.begin() + cur);
    // The index counts positions after the removal. Moving A from 0 to 2 in A, B, C, D first
    // leaves B, C, D, then gives B, C, A, D.
    list.insert(list.begin() + index, std::move(node));
    SceneRevision::BumpStructure();
    for (auto& c : components_) c->OnTransformParentChanged();
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Hands ownership to the caller, or null when the object has no owner; dropping the result deletes
// the object. activeInHierarchy_ is left as it was, so detaching runs no hooks by itself.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    SceneRevision::BumpStructure();
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it =
            std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
        parent_ = nullptr;
    } else if (scene_) {
        self = scene_->Release(this);
    }
    return self;
}

// An object counts as a child of itself, which is how SetParent also refuses to put an object
// under itself.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ && (newParent || scene_)) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error(Cat("SetParent: '", newParent->name(), "' is inside '", name_, "'"));
        return;
    }
    // Read before detaching, while the old parent chain is still in place.
    const Matrix4 world = transform_->LocalToWorldMatrix();
    SceneRecord* ownScene = nullptr;
    // Only a root has scene_ set, so the walk goes up to the root to find the scene. It must come
    // before DetachFromOwner, which clears parent_.
    for (const GameObject* g = this; g; g = g->parent_) ownScene = g->scene_ ? g->scene_ : ownScene;
    auto self = DetachFromOwner();
    if (!self) return;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        (ownScene ? *ownScene : SceneManager::Active()).Adopt(std::move(self));
    }
    SceneRevision::BumpStructure();
    if (worldPositionStays) {
        // Solves parent * local = world for local. With a parent at x = 10 and the object at world
        // x = 12, both unrotated and unscaled, local x becomes 2.
        Matrix4 local = newParent ? newParent->transform_->WorldToLocalMatrix() * world : world;
        Vector3 pos(local[3]);
        Vector3 sx(local[0]), sy(local[1]), sz(local[2]);
        // Each column's length is the scale on that axis: (0, 2, 0) gives scale 2 and the unit
        // axis (0, 1, 0).
        Vector3 scale(glm::length(sx), glm::length(sy), glm::length(sz));
        Matrix4 rotm(1.0f);
        // An axis of zero length keeps its identity column, which avoids dividing by zero.
        if (scale.x > 0) rotm[0] = Vector4(sx / scale.x, 0);
        if (scale.y > 0) rotm[1] = Vector4(sy / scale.y, 0);
        if (scale.z > 0) rotm[2] = Vector4(sz / scale.z, 0);
        transform_->SetLocalPosition(pos);
        transform_->SetLocalRotation(glm::quat_cast(rotm));
        transform_->SetLocalScale(scale);
    }
    for (auto& c : components_) c->OnTransformParentChanged();
    // Runs last, so hooks fired by the new parent's active state see the final position.
    RefreshActive();
}

// Takes the first child that matches at each level and never backtracks, so with two children
// named "Box" only the first is searched. A missing name makes cur null and ends the loop.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // "Box/NextBtn" gives part "Box" and leaves "NextBtn"; the next pass finds no slash and
        // leaves the path empty.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // "Box//NextBtn" and "./Box/NextBtn" therefore lead to the same object as "Box/NextBtn".
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part && !ch->IsDestroying()) {
                next = ch.get();
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::PathFrom(const GameObject* ancestor) const {
    // Mirrors Find, where an empty path is the object itself. For Root/Box/NextBtn, PathFrom(Root)
    // gives "Box/NextBtn" and a null ancestor gives "Root/Box/NextBtn".
    if (this == ancestor) return "";
    std::string path = name_;
    for (const GameObject* g = parent_; g && g != ancestor; g = g->parent_)
        path = g->name_ + "/" + path;
    return path;
}

int GameObject::sceneHandle() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    // A detached tree has no scene and reports 0.
    return g->scene_ ? g->scene_->scene.handle : 0;
}

bool GameObject::SendMessage(std::string_view name, const Variant& arg) const {
    bool any = false;
    // A receiver may destroy this object at once; stop when it is gone.
    ObjectRef<GameObject> self(const_cast<GameObject*>(this));
    // self is tested before components_ is touched, and the size is reread because a receiver may
    // add or remove components.
    for (std::size_t i = 0; self && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        const TypeInfo* info = ComponentRegistry::Of(*c);
        if (!info) continue;
        if (const MessageFn* fn = info->FindMessage(name)) {
            any = true;
            (*fn)(c, arg);
        }
    }
    // name_ may be read only while the object is still alive.
    if (!any && self)
        Log::Warning(Cat("SendMessage '", name, "' has no receiver on '", name_, "'"));
    return any;
}

namespace {
void CollectTagged(const GameObject* go, std::string_view tag, std::vector<GameObject*>& out,
                   bool firstOnly) {
    // Prunes the whole subtree, since nothing below an inactive object is active in the hierarchy.
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    if (go->tag() == tag) {
        out.push_back(const_cast<GameObject*>(go));
        if (firstOnly) return;
    }
    for (std::size_t i = 0; i < go->childCount(); ++i) {
        CollectTagged(go->child(i), tag, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace

GameObject* GameObject::FindWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (SceneRecord* rec : {&SceneManager::Active(), &SceneManager::Kept()}) {
        for (auto& r : rec->roots) {
            CollectTagged(r.get(), tag, out, true);
            if (!out.empty()) return out.front();
        }
    }
    return nullptr;
}

// Appends to out without clearing it, parents before their children.
void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    for (SceneRecord* rec : {&SceneManager::Active(), &SceneManager::Kept()})
        for (auto& r : rec->roots) CollectTagged(r.get(), tag, out, false);
}

void GameObject::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    while (go->parent_) go = go->parent_;  // only whole trees are kept
    if (go->dontDestroyOnLoad_) return;
    go->dontDestroyOnLoad_ = true;
    // Already owned by the kept scene, so only the flag needed setting.
    if (go->scene_ == &SceneManager::Kept()) return;
    auto self = go->DetachFromOwner();
    if (self) SceneManager::Kept().Adopt(std::move(self));
}

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    // The copy goes through the saved form, so it holds what SceneData writes and reads back, not
    // a member-by-member copy.
    Json j = SceneData::Save(original);
    j["name"] = original->name() + "(Clone)";
    GameObject* copy = SceneData::Build(j, "Instantiate(" + original->name() + ")", parent);
    // A root has no parent offset, so it takes the original's position() directly.
    if (!parent) copy->transform()->SetLocalPosition(original->transform()->position());
    return copy;
}

}  // namespace Tolq::Engine
