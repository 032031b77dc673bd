/*
 * Takes the place of the Java side in tests: classes, objects and proxies are handles that carry
 * nothing but a name, and calls are stored under that name with copies of their arguments. Static
 * calls look up their reply in the answers table, while calls on objects are recorded and answered
 * with null. A mutex guards the record, but not the table, so a test fills the table before the
 * code under test runs.
 */
#pragma once
// A Java runtime for unit tests: records every static call and answers from a table.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/java/JavaBridge.h"

namespace TolqTest {

class RecordingRuntime : public Tolq::Engine::Java::Runtime {
public:
    using Value = Tolq::Engine::Java::Value;
    using Values = Tolq::Engine::Java::Values;
    using HandlePtr = Tolq::Engine::Java::HandlePtr;

    struct Record {
        std::string target;  // class or object name
        std::string method;
        std::vector<Value> args;
    };

    // Answer for "Class.method" (class name as found); null otherwise.
    std::map<std::string, std::function<Value(Values)>> answers;

    // An object handle to answer with (an ads, analytics or other-SDK object).
    static Value ObjectNamed(std::string name) {
        return Value(HandlePtr(std::make_shared<Named>(std::move(name))));
    }

    // Hands out a copy made under the lock, so a test can walk it while calls are still being
    // added.
    std::vector<Record> Calls() {
        std::lock_guard l(m);
        return calls;
    }
    std::vector<Record> CallsOf(const std::string& method) {
        std::vector<Record> out;
        for (auto& c : Calls())
            if (c.method == method) out.push_back(c);
        return out;
    }

    HandlePtr FindClass(std::string_view name) override {
        return std::make_shared<Named>(std::string(name));
    }
    Value CallStatic(const HandlePtr& cls, std::string_view method, Values args) override {
        // The cast is unchecked: the handle must come from this runtime, where each one is a
        // Named.
        auto& name = static_cast<Named&>(*cls).name;
        {
            // The lock ends before the answer runs, so an answer may itself call into the runtime;
            // std::mutex isn't recursive, and holding it would deadlock.
            std::lock_guard l(m);
            calls.push_back({name, std::string(method), {args.begin(), args.end()}});
        }
        auto it = answers.find(name + "." + std::string(method));
        return it == answers.end() ? Value() : it->second(args);
    }
    Value Call(const HandlePtr& obj, std::string_view method, Values args,
               std::string_view) override {
        std::lock_guard l(m);
        calls.push_back(
            {static_cast<Named&>(*obj).name, std::string(method), {args.begin(), args.end()}});
        return {};
    }
    // The class handle doubles as the new object, so calls on it are recorded under the class
    // name. The construction itself leaves no record.
    HandlePtr New(const HandlePtr& cls, Values) override { return cls; }
    // The handler isn't kept, so nothing called on the proxy reaches it.
    HandlePtr NewProxy(std::string_view,
                       std::shared_ptr<Tolq::Engine::Java::ProxyHandler>) override {
        return std::make_shared<Named>("proxy");
    }

private:
    struct Named : Tolq::Engine::Java::Handle {
        explicit Named(std::string n) : name(std::move(n)) {}
        std::string name;
    };
    std::mutex m;
    std::vector<Record> calls;
};

}  // namespace TolqTest
