// Actions that set, add to, compare and test variables.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/fsm/StandardActions.h"

namespace Tolq::Engine {

// The result needs a variable to land in, so a plain constant is reported. An empty string means
// no complaint.
template <class P>
std::string FsmSetValue<P>::Check() const {
    return variable.UsesVariable() ? "" : "\"variable\" must name a variable ({\"var\": \"Name\"})";
}
template <class P>
void FsmSetValue<P>::OnEnter() {
    variable.SetValue(value.Value());
    if (!everyFrame) Finish();
}
// The value is read again each frame, so the target follows a value that is itself a variable.
template <class P>
void FsmSetValue<P>::OnUpdate() {
    variable.SetValue(value.Value());
}
// The template bodies live in this file, so each parameter type needs its instantiation here for
// other files to link.
template class FsmSetValue<FsmInt>;
template class FsmSetValue<FsmFloat>;
template class FsmSetValue<FsmBool>;
template class FsmSetValue<FsmString>;

std::string FsmAddInt::Check() const {
    return variable.UsesVariable() ? "" : "\"variable\" must name a variable ({\"var\": \"Name\"})";
}
// The sum goes through unsigned, so 2147483647 plus 1 becomes -2147483648. With everyFrame the
// entry adds once and each update adds again.
void FsmAddInt::OnEnter() {
    // Wraps like the 32-bit arithmetic the counters were written for, without undefined overflow.
    variable.SetValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(variable.Value()) +
                                                static_cast<std::uint32_t>(add.Value())));
    if (!everyFrame) Finish();
}
// The amount counts per update, not per second: adding 1 at 60 frames a second gives 60 each
// second.
void FsmAddInt::OnUpdate() {
    variable.SetValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(variable.Value()) +
                                                static_cast<std::uint32_t>(add.Value())));
}

std::string FsmAddFloat::Check() const {
    return variable.UsesVariable() ? "" : "\"variable\" must name a variable ({\"var\": \"Name\"})";
}
// perSecond scales by the frame time: 10 over a frame of 0.02 s adds 0.2. Without it each call
// adds the full amount.
void FsmAddFloat::apply() {
    variable.SetValue(variable.Value() +
                      (perSecond ? add.Value() * Time::deltaTime() : add.Value()));
}
void FsmAddFloat::OnEnter() {
    // Per-second amounts start with the next frame: the entry frame's time belongs to the state
    // before.
    if (!perSecond) apply();
    if (!everyFrame) Finish();
}
void FsmAddFloat::OnUpdate() {
    apply();
}

// Each run picks exactly one of the three outcomes, from values read afresh.
template <class P>
void FsmCompare<P>::run() {
    const auto va = a.Value();
    const auto vb = b.Value();
    const FsmEventName* ev;
    // Floats count as equal up to and including the tolerance: with 0.25, 1.25 equals 1.0, while
    // 1.5 is greater. Integers are compared exactly.
    if constexpr (std::is_same_v<P, FsmFloat>) {
        if (std::fabs(va - vb) <= tolerance.Value())
            ev = &equal;
        else
            ev = va < vb ? &less : &greater;
    } else {
        ev = va == vb ? &equal : (va < vb ? &less : &greater);
    }
    // An outcome without an event name passes silently, so data names only the ones it cares
    // about.
    if (!ev->empty()) SendEvent(*ev);
}
template <class P>
void FsmCompare<P>::OnEnter() {
    // Finished before run, because the event it sends may switch the state.
    if (!everyFrame) Finish();
    run();
}
// The event goes out again on each update while the outcome holds, not just when it changes.
template <class P>
void FsmCompare<P>::OnUpdate() {
    run();
}
template class FsmCompare<FsmInt>;
template class FsmCompare<FsmFloat>;

// Either event may be left empty, and that value of the bool then sends nothing.
void FsmTestBool::run() {
    const FsmEventName& ev = value.Value() ? isTrue : isFalse;
    if (!ev.empty()) SendEvent(ev);
}
void FsmTestBool::OnEnter() {
    // As in FsmCompare, finishing comes before an event that may leave this state.
    if (!everyFrame) Finish();
    run();
}
void FsmTestBool::OnUpdate() {
    run();
}

TOLQ_FSM_ACTION(FsmSetInt, "SetInt") {
    a.Param("variable", &FsmSetInt::variable);
    a.Param("value", &FsmSetInt::value);
    a.Param("everyFrame", &FsmSetInt::everyFrame);
}
TOLQ_FSM_ACTION(FsmSetFloat, "SetFloat") {
    a.Param("variable", &FsmSetFloat::variable);
    a.Param("value", &FsmSetFloat::value);
    a.Param("everyFrame", &FsmSetFloat::everyFrame);
}
TOLQ_FSM_ACTION(FsmSetBool, "SetBool") {
    a.Param("variable", &FsmSetBool::variable);
    a.Param("value", &FsmSetBool::value);
    a.Param("everyFrame", &FsmSetBool::everyFrame);
}
TOLQ_FSM_ACTION(FsmSetString, "SetString") {
    a.Param("variable", &FsmSetString::variable);
    a.Param("value", &FsmSetString::value);
    a.Param("everyFrame", &FsmSetString::everyFrame);
}
TOLQ_FSM_ACTION(FsmAddInt, "AddInt") {
    a.Param("variable", &FsmAddInt::variable);
    a.Param("add", &FsmAddInt::add);
    a.Param("everyFrame", &FsmAddInt::everyFrame);
}
TOLQ_FSM_ACTION(FsmAddFloat, "AddFloat") {
    a.Param("variable", &FsmAddFloat::variable);
    a.Param("add", &FsmAddFloat::add);
    a.Param("everyFrame", &FsmAddFloat::everyFrame);
    a.Param("perSecond", &FsmAddFloat::perSecond);
}
TOLQ_FSM_ACTION(FsmCompareInt, "CompareInt") {
    a.Param("a", &FsmCompareInt::a);
    a.Param("b", &FsmCompareInt::b);
    a.Param("equal", &FsmCompareInt::equal);
    a.Param("less", &FsmCompareInt::less);
    a.Param("greater", &FsmCompareInt::greater);
    a.Param("everyFrame", &FsmCompareInt::everyFrame);
}
// Only the float version has a tolerance parameter, as run does not read it for integers.
TOLQ_FSM_ACTION(FsmCompareFloat, "CompareFloat") {
    a.Param("a", &FsmCompareFloat::a);
    a.Param("b", &FsmCompareFloat::b);
    a.Param("tolerance", &FsmCompareFloat::tolerance);
    a.Param("equal", &FsmCompareFloat::equal);
    a.Param("less", &FsmCompareFloat::less);
    a.Param("greater", &FsmCompareFloat::greater);
    a.Param("everyFrame", &FsmCompareFloat::everyFrame);
}
TOLQ_FSM_ACTION(FsmTestBool, "TestBool") {
    a.Param("value", &FsmTestBool::value);
    a.Param("isTrue", &FsmTestBool::isTrue);
    a.Param("isFalse", &FsmTestBool::isFalse);
    a.Param("everyFrame", &FsmTestBool::everyFrame);
}

}  // namespace Tolq::Engine
