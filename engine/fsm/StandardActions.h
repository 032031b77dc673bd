#pragma once
// The generic actions every level author needs. Registered names in quotes; parameters are the
// public members, with their JSON names in docs/state-machines.md.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/fsm/FsmAction.h"

namespace Tolq::Engine {

class Transform;

// The random source of the random actions; tests seed it.
namespace FsmRandom {
std::mt19937& Source();
void Seed(std::uint32_t seed);
}  // namespace FsmRandom

// "Wait": finishes after time seconds (game time, or real time), then sends finishEvent.
class FsmWait : public FsmAction {
public:
    FsmFloat time = 1.0f;
    FsmEventName finishEvent;
    bool realTime = false;

    void OnEnter() override;
    void OnUpdate() override;

private:
    void done();
    float elapsed_ = 0;
};

// "SendEvent": sends event to a target, now or after delay seconds; finishes when sent.
class FsmSendEvent : public FsmAction {
public:
    FsmEventTarget to;
    FsmEventName event;
    FsmFloat delay = 0.0f;

    std::string Check() const override;
    void OnEnter() override;
    void OnUpdate() override;

private:
    float elapsed_ = 0;
};

// "SendEventNextFrame": sends event to a target in the frame after the state was entered.
class FsmSendEventNextFrame : public FsmAction {
public:
    FsmEventTarget to;
    FsmEventName event;

    std::string Check() const override;
    void OnUpdate() override;
};

// "SetActive": activates or deactivates an object; optionally puts it back on exit.
class FsmSetActive : public FsmAction {
public:
    FsmOwnerDefault target;
    FsmBool active = true;
    bool resetOnExit = false;

    void OnEnter() override;
    void OnExit() override;

private:
    ObjectRef<GameObject> changed_;
    bool previous_ = false;
};

// "SetInt", "SetFloat", "SetBool", "SetString": variable ← value.
template <class P>
class FsmSetValue : public FsmAction {
public:
    P variable;
    P value;
    bool everyFrame = false;

    std::string Check() const override;
    void OnEnter() override;
    void OnUpdate() override;
};
using FsmSetInt = FsmSetValue<FsmInt>;
using FsmSetFloat = FsmSetValue<FsmFloat>;
using FsmSetBool = FsmSetValue<FsmBool>;
using FsmSetString = FsmSetValue<FsmString>;

// "AddInt": variable += add.
class FsmAddInt : public FsmAction {
public:
    FsmInt variable;
    FsmInt add = 1;
    bool everyFrame = false;

    std::string Check() const override;
    void OnEnter() override;
    void OnUpdate() override;
};

// "AddFloat": variable += add (× frame time when perSecond).
class FsmAddFloat : public FsmAction {
public:
    FsmFloat variable;
    FsmFloat add = 1.0f;
    bool everyFrame = false;
    bool perSecond = false;

    std::string Check() const override;
    void OnEnter() override;
    void OnUpdate() override;

private:
    void apply();
};

// "CompareInt", "CompareFloat": sends equal, less or greater (a against b).
template <class P>
class FsmCompare : public FsmAction {
public:
    P a;
    P b;
    FsmFloat tolerance = 0.0f;  // floats only
    FsmEventName equal, less, greater;
    bool everyFrame = false;

    void OnEnter() override;
    void OnUpdate() override;

private:
    void run();
};
using FsmCompareInt = FsmCompare<FsmInt>;
using FsmCompareFloat = FsmCompare<FsmFloat>;

// "TestBool": sends isTrue or isFalse.
class FsmTestBool : public FsmAction {
public:
    FsmBool value;
    FsmEventName isTrue, isFalse;
    bool everyFrame = false;

    void OnEnter() override;
    void OnUpdate() override;

private:
    void run();
};

enum class FsmSpace : std::uint8_t { Local, World };
template <>
struct FsmEnumNames<FsmSpace> {
    static constexpr std::array<std::pair<std::string_view, FsmSpace>, 2> kNames{
        {{"local", FsmSpace::Local}, {"world", FsmSpace::World}}};
};

// "SetPosition": the position (unset: the current one), then any of x, y, z that are set.
class FsmSetPosition : public FsmAction {
public:
    FsmOwnerDefault target;
    FsmVector3 position = FsmVector3::None();
    FsmFloat x = FsmFloat::None(), y = FsmFloat::None(), z = FsmFloat::None();
    FsmSpace space = FsmSpace::Local;
    bool everyFrame = false;

    void OnEnter() override;
    void OnUpdate() override;

private:
    void apply();
    // The own object's transform, once looked up: a machine never changes objects, nor an
    // object its transform.
    Transform* ownTransform_ = nullptr;
};

// "CallMethod": calls a method by its registered name on every component of the target that
// answers it (GameObject::SendMessage), with an optional argument.
class FsmCallMethod : public FsmAction {
public:
    FsmOwnerDefault target;
    FsmString method;
    FsmAny argument = FsmAny();

    std::string Check() const override;
    void OnEnter() override;
};

// "RandomEvent": sends one of events to the own machine, by weight; noRepeat avoids sending
// the same one twice running.
class FsmRandomEvent : public FsmAction {
public:
    std::vector<std::string> events;
    std::vector<float> weights;  // empty: equal chances
    bool noRepeat = false;

    std::string Check() const override;
    void OnEnter() override;

private:
    int last_ = -1;
};

enum class FsmLogLevel : std::uint8_t { Info, Warning, Error };
template <>
struct FsmEnumNames<FsmLogLevel> {
    static constexpr std::array<std::pair<std::string_view, FsmLogLevel>, 3> kNames{
        {{"info", FsmLogLevel::Info},
         {"warning", FsmLogLevel::Warning},
         {"error", FsmLogLevel::Error}}};
};

// "Log": writes text to the log with the object, machine and state it came from.
class FsmLog : public FsmAction {
public:
    FsmString text;
    FsmLogLevel level = FsmLogLevel::Info;

    void OnEnter() override;
};

}  // namespace Tolq::Engine
