#pragma once
// Base of the game's launch class, and the factory the director finds it by name in.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"

namespace Tolq {

class TQLaunchApp {
public:
    TQLaunchApp() = default;
    virtual ~TQLaunchApp() = default;
    virtual void StartUp() = 0;
};

// Start-up failures carry the system's own texts.
class TQStartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Classes by (code module, class name), for the director's launch step.
class TQClassFactory {
public:
    using Maker = std::function<std::unique_ptr<TQLaunchApp>()>;
    static void Register(const std::string& module, const std::string& className, Maker maker);
    // nullptr when the module or class is unknown or the maker yields nothing.
    static std::unique_ptr<TQLaunchApp> Create(const std::string& module,
                                               const std::string& className);
};

}  // namespace Tolq

// Registers a launch class: TOLQ_LAUNCH_CLASS(Game::Launch, "Game", "Launch");
#define TOLQ_LAUNCH_CLASS(Type, Module, Name)                                                \
    static const bool TOLQ_CAT(tolq_launch_class_, __LINE__) =                               \
        (::Tolq::TQClassFactory::Register(                                                   \
             Module, Name, [] { return std::unique_ptr<::Tolq::TQLaunchApp>(new Type()); }), \
         true)
