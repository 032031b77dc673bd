/*
 * Forwards calls on Java classes and objects to the installed Runtime and carries text messages
 * from Java to game objects. Class and Object each keep the runtime they were made with beside
 * their handle, so replacing the runtime later does not redirect them. Messages take a separate
 * path: PostMessage queues them under a lock, and DeliverMessages, hooked into the input phase by
 * InstallMessagePump, hands them to root objects by name.
 */
#include "engine/java/JavaBridge.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace Tolq::Engine::Java {

namespace {
// The mutexes, the runtime slot and the queue are function-local statics, built on first use, so
// they work even when called while other globals are being initialised.
std::mutex& runtimeLock() {
    static std::mutex m;
    return m;
}
std::shared_ptr<Runtime>& runtimeSlot() {
    static std::shared_ptr<Runtime> r;
    return r;
}

struct Message {
    std::string object, method, text;
};
std::mutex& messageLock() {
    static std::mutex m;
    return m;
}
std::vector<Message>& pending() {
    static std::vector<Message> v;
    return v;
}

// Children are not searched, and the first match wins when several roots share a name.
GameObject* rootNamed(std::string_view name) {
    std::vector<GameObject*> roots;
    SceneManager::GetKeptRootGameObjects(roots);
    SceneManager::GetRootGameObjects(roots);
    for (auto* go : roots)
        if (go && go->name() == name) return go;
    return nullptr;
}

}  // namespace

std::string Value::AsString() const {
    if (IsNull()) return {};
    return As<std::string>("String");
}

HandlePtr Value::AsHandle() const {
    if (IsNull()) return nullptr;
    return As<HandlePtr>("object");
}

std::string Value::ToString() const {
    // Value::As builds its error text with this, so it reads the variant directly; going through
    // the As accessors could recurse. GetKind casts the variant's index, so Kind and the variant's
    // alternatives must keep the same order.
    switch (GetKind()) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return std::get<bool>(v_) ? "true" : "false";
        case Kind::Int:
            return std::to_string(std::get<std::int32_t>(v_));
        case Kind::Long:
            return std::to_string(std::get<std::int64_t>(v_));
        case Kind::Float:
            return ShortestText(std::get<float>(v_));
        case Kind::Double:
            return ShortestText(std::get<double>(v_));
        case Kind::String:
            return "\"" + std::get<std::string>(v_) + "\"";
        case Kind::Object:
            return "<object>";
    }
    return "?";
}

void SetRuntime(std::shared_ptr<Runtime> runtime) {
    std::lock_guard lock(runtimeLock());
    runtimeSlot() = std::move(runtime);
}

std::shared_ptr<Runtime> GetRuntime() {
    std::lock_guard lock(runtimeLock());
    return runtimeSlot();
}

std::string PluginClassName(std::string_view name) {
    std::string pkg = Platform::BuildSetting("javaPackage");
    if (pkg.empty()) return std::string(name);
    return pkg + "." + std::string(name);
}

Class::Class(std::string_view qualifiedName) : name_(qualifiedName), runtime_(GetRuntime()) {
    if (runtime_) handle_ = runtime_->FindClass(qualifiedName);
}

Value Class::CallStatic(std::string_view method, std::initializer_list<Value> args) const {
    return CallStatic(method, Values(args.begin(), args.size()));
}

Value Class::CallStatic(std::string_view method, Values args) const {
    // A handle is obtained here only through runtime_, so a non-null handle_ means runtime_ is set
    // too.
    if (!handle_) return {};
    return runtime_->CallStatic(handle_, method, args);
}

Object Class::New(std::initializer_list<Value> args) const {
    if (!handle_) return {};
    return Object(runtime_, runtime_->New(handle_, Values(args.begin(), args.size())));
}

// The value must come from the runtime installed now. A value that is neither null nor an object
// makes AsHandle throw JavaError; null leaves an empty object, which then drops its runtime as
// well.
Object::Object(const Value& v) : runtime_(GetRuntime()), handle_(v.AsHandle()) {
    if (!handle_) runtime_.reset();
}

Value Object::Call(std::string_view method, std::initializer_list<Value> args) const {
    return Call(method, Values(args.begin(), args.size()));
}

Value Object::Call(std::string_view method, Values args) const {
    if (!handle_) return {};
    return runtime_->Call(handle_, method, args, {});
}

Value Object::CallWithSignature(std::string_view method, std::string_view signature,
                                Values args) const {
    if (!handle_) return {};
    return runtime_->Call(handle_, method, args, signature);
}

Object NewProxy(std::string_view interfaceName, std::shared_ptr<ProxyHandler> handler) {
    auto runtime = GetRuntime();
    if (!runtime) return {};
    auto h = runtime->NewProxy(interfaceName, std::move(handler));
    return Object(std::move(runtime), std::move(h));
}

void PostMessage(std::string objectName, std::string method, std::string text) {
    std::lock_guard lock(messageLock());
    pending().push_back({std::move(objectName), std::move(method), std::move(text)});
}

void DeliverMessages() {
    std::vector<Message> batch;
    {
        std::lock_guard lock(messageLock());
        if (pending().empty()) return;
        // Swapping the queue out and releasing the lock before delivery lets a message method call
        // PostMessage without deadlocking on the mutex. What it posts waits for the next delivery.
        batch.swap(pending());
    }
    for (auto& m : batch) {
        auto* go = rootNamed(m.object);
        if (!go || !go->SendMessage(m.method, Variant(m.text)))
            Log::Warning(Cat("Java message ", m.method, "(", m.text, ") for ", m.object,
                             ": no such object or method"));
    }
}

void InstallMessagePump() {
    auto hook = Delegate<void()>::From<&DeliverMessages>();
    // Removing the hook first keeps a repeated install from delivering twice per frame.
    EngineLoop::Get().RemovePhase(FramePhase::Input, hook);
    EngineLoop::Get().AddPhase(FramePhase::Input, hook);
}

}  // namespace Tolq::Engine::Java
