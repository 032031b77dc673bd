#pragma once
// Process-wide single instances, created on first use (thread-safe) and kept until exit.
namespace Tolq {

template <class T>
class TQSingleton {
public:
    static T* SP() {
        // A function-local static: initialised once, on first call, safely across threads.
        static T* instance = new T();
        return instance;
    }

protected:
    TQSingleton() = default;
};

}  // namespace Tolq
