#pragma once
// GameObjects: named, tagged nodes of the scene graph with ordered children and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tolq::Engine {

class Transform;
struct SceneRecord;

class GameObject final : public Object {
public:
    // A new object at the root of the active scene (or under parent), with a plain Transform.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // A new object whose transform is of type T (RectTransform for UI objects).
    template <class T>
    static GameObject* CreateWith(std::string name, GameObject* parent = nullptr) {
        return CreateWithTransform(std::move(name), parent, std::make_unique<T>());
    }
    static GameObject* CreateWithTransform(std::string name, GameObject* parent,
                                           std::unique_ptr<Transform> t);
    // A detached object (not in any scene, inactive in hierarchy) for loaders; attach with
    // Attach().
    static std::unique_ptr<GameObject> CreateDetached(std::string name,
                                                      std::unique_ptr<Transform> t);
    static GameObject* Attach(std::unique_ptr<GameObject> detached, GameObject* parent);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t i) const { return children_[i].get(); }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Moves the object under a new parent (nullptr: the root of its scene).
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject* ancestor) const;
    // A descendant by slash-separated path of names ("Box/NextBtn"); "" is the object itself.
    GameObject* Find(std::string_view path) const;
    // Path of names from the root of the object's tree, or from ancestor when given.
    std::string PathFrom(const GameObject* ancestor = nullptr) const;

    int sceneHandle() const;
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    bool hideInHierarchy() const { return hideInHierarchy_; }
    void SetHideInHierarchy(bool h) { hideInHierarchy_ = h; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponentPtr(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Adds a component without running any hook (loaders call Attach later).
    Component* AddComponentPtr(std::unique_ptr<Component> c, bool runHooks = true);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> v;
        GetComponents(v);
        return v;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (g->activeInHierarchy_ || g == this)
                if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool SendMessage(std::string_view name, const Variant& arg = {}) const;

    // The first active object with the tag, in the active scene, then among kept objects.
    static GameObject* FindWithTag(std::string_view tag);
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

    // Keeps a root object across scene loads.
    static void DontDestroyOnLoad(GameObject* go);
    // Marks for destruction at the end of the frame (or after delay seconds of game time).
    static void Destroy(Object* obj, float delay = 0.0f);
    // Destroys now; only for tools and the few places that must.
    static void DestroyImmediate(Object* obj);
    // A copy of the object tree (serialised fields, internal references remapped).
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

private:
    friend class ComponentLifecycle;
    friend class SceneManager;
    friend struct SceneRecord;
    explicit GameObject(std::string name);
    void RefreshActive();
    std::unique_ptr<GameObject> DetachFromOwner();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dontDestroyOnLoad_ = false;
    bool hideInHierarchy_ = false;
    GameObject* parent_ = nullptr;
    SceneRecord* scene_ = nullptr;  // owner when a root
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Tolq::Engine
