#pragma once
// The bridge to a Java runtime: static and instance calls on classes named by their full name
// ("com.tolq.plugin.TQPluginSDK"), proxies that implement a Java interface in C++, and text
// messages from the Java side to a named object. A runtime back-end answers the calls: an embedded
// JVM through JNI, or classes written in C++ (the desktop plug-in). With no back-end installed
// every class is missing and every call answers null, which is how a platform without Java looks.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tolq::Engine::Java {

// A call the runtime refused or that threw on the Java side.
class JavaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A back-end's handle of a Java object or class.
class Handle {
public:
    virtual ~Handle() = default;
};
using HandlePtr = std::shared_ptr<Handle>;

// A boxed value crossing the bridge. Numbers cross as the boxed Java types of their kind
// (java.lang.Integer, java.lang.Float, ...), strings as java.lang.String.
class Value {
public:
    enum class Kind { Null, Bool, Int, Long, Float, Double, String, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : v_(v) {}
    Value(std::int32_t v) : v_(v) {}
    Value(std::int64_t v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(HandlePtr h) {
        if (h) v_ = std::move(h);
    }

    Kind GetKind() const { return static_cast<Kind>(v_.index()); }
    bool IsNull() const { return v_.index() == 0; }
    bool AsBool() const { return As<bool>("boolean"); }
    std::int32_t AsInt() const { return As<std::int32_t>("int"); }
    std::int64_t AsLong() const { return As<std::int64_t>("long"); }
    float AsFloat() const { return As<float>("float"); }
    double AsDouble() const { return As<double>("double"); }
    // A string, or "" for null.
    std::string AsString() const;
    HandlePtr AsHandle() const;
    // Debug text ("\"banner\"", "3", "null").
    std::string ToString() const;

    friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

private:
    template <class T>
    const T& As(const char* want) const {
        if (auto* p = std::get_if<T>(&v_)) return *p;
        throw JavaError(std::string("Java value is not a ") + want + ": " + ToString());
    }
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                 HandlePtr>
        v_;
};
using Values = std::span<const Value>;

// C++ side of a proxy: called with the Java method's name and its arguments, on whichever thread
// the Java side called from.
class ProxyHandler {
public:
    virtual ~ProxyHandler() = default;
    virtual Value Invoke(std::string_view method, Values args) = 0;
};

// What a back-end provides. Calls pick the public method by name and by what the arguments fit;
// a signature, when given, picks exactly
// ("(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;").
class Runtime {
public:
    virtual ~Runtime() = default;
    virtual HandlePtr FindClass(std::string_view qualifiedName) = 0;
    virtual Value CallStatic(const HandlePtr& cls, std::string_view method, Values args) = 0;
    virtual Value Call(const HandlePtr& obj, std::string_view method, Values args,
                       std::string_view signature) = 0;
    virtual HandlePtr New(const HandlePtr& cls, Values args) = 0;
    virtual HandlePtr NewProxy(std::string_view interfaceName,
                               std::shared_ptr<ProxyHandler> handler) = 0;
};

// The installed back-end (empty: no Java runtime).
void SetRuntime(std::shared_ptr<Runtime> runtime);
std::shared_ptr<Runtime> GetRuntime();

// The full Java name of a class of the plug-in: the build setting "javaPackage" + "." + name.
std::string PluginClassName(std::string_view name);

class Object;

// A Java class by full name. Without a runtime, or when the runtime has no such class, the class
// is missing: calls answer null and New gives an empty object.
class Class {
public:
    Class() = default;
    explicit Class(std::string_view qualifiedName);

    bool IsValid() const { return handle_ != nullptr; }
    const std::string& Name() const { return name_; }
    Value CallStatic(std::string_view method, std::initializer_list<Value> args = {}) const;
    Value CallStatic(std::string_view method, Values args) const;
    Object New(std::initializer_list<Value> args = {}) const;

private:
    std::string name_;
    std::shared_ptr<Runtime> runtime_;
    HandlePtr handle_;
};

// A Java object; empty objects answer every call with null.
class Object {
public:
    Object() = default;
    explicit Object(const Value& v);
    Object(std::shared_ptr<Runtime> runtime, HandlePtr handle)
        : runtime_(std::move(runtime)), handle_(std::move(handle)) {}

    bool IsValid() const { return handle_ != nullptr; }
    const HandlePtr& GetHandle() const { return handle_; }
    Value Call(std::string_view method, std::initializer_list<Value> args = {}) const;
    Value Call(std::string_view method, Values args) const;
    Value CallWithSignature(std::string_view method, std::string_view signature, Values args) const;

private:
    std::shared_ptr<Runtime> runtime_;
    HandlePtr handle_;
};

// A Java object implementing interfaceName (full name) whose methods call handler. Empty without
// a runtime.
Object NewProxy(std::string_view interfaceName, std::shared_ptr<ProxyHandler> handler);

// Text messages from the Java side to an object by name, e.g. ("TQDialogManager", "OnSubmit",
// "3"). Posting is safe from any thread; the engine delivers them on the main thread at the start
// of the next frame by calling the registered message method on the kept or active root object of
// that name. A message for an object that is not there is logged and dropped.
void PostMessage(std::string objectName, std::string method, std::string text);
// Delivers what has been posted (the frame does this; tests call it directly).
void DeliverMessages();
// Joins DeliverMessages to the frame's input phase (once per engine run; the app and tests call it
// after the engine is set up).
void InstallMessagePump();

}  // namespace Tolq::Engine::Java
