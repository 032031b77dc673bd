#pragma once
// Base of everything that lives in the scene graph, and weak handles to it. The scene graph owns
// objects; all other holders keep an ObjectRef, which reads empty once the object is destroyed.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace Tolq::Engine {

class Object;

struct ObjectControl {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int64_t InstanceId() const { return id_; }
    // True between Destroy() and the end of the frame, when the object is really removed.
    bool IsDestroying() const { return destroying_; }

    const std::shared_ptr<ObjectControl>& Control() const { return control_; }

protected:
    friend class ComponentLifecycle;
    bool destroying_ = false;

private:
    std::shared_ptr<ObjectControl> control_;
    std::int64_t id_;
};

template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* obj) {  // NOLINT: implicit, like a pointer
        if (obj) {
            control_ = static_cast<const Object*>(obj)->Control();
            ptr_ = obj;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ObjectRef(const ObjectRef<U>& o) : ObjectRef(o.Get()) {}

    T* Get() const { return (control_ && control_->object) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Alive() const { return Get() != nullptr; }
    void Reset() {
        control_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }
    friend bool operator==(const ObjectRef& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<ObjectControl> control_;
    T* ptr_ = nullptr;
};

}  // namespace Tolq::Engine
