// Actions that wait, send events and log.
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/StandardActions.h"

namespace Tolq::Engine {

namespace FsmRandom {
// The generator is made on first use, seeded from std::random_device. Seed restarts this same
// object, so a fixed seed followed by the same draws repeats the picks.
std::mt19937& Source() {
    static std::mt19937 source{std::random_device{}()};
    return source;
}
void Seed(std::uint32_t seed) {
    Source().seed(seed);
}
}  // namespace FsmRandom

// elapsed_ must restart on each entry, since the field outlives the wait. A time of zero or less
// ends it here, without an update.
void FsmWait::OnEnter() {
    elapsed_ = 0;
    if (time.Value() <= 0) done();
}

// time is read again each frame, so a variable behind it can change a wait under way. With time
// 0.5 and frames of 0.2 s, elapsed_ goes 0.2, 0.4, 0.6 and the third update ends it.
void FsmWait::OnUpdate() {
    elapsed_ += realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (elapsed_ >= time.Value()) done();
}

void FsmWait::done() {
    // Finished before sending, so whatever the event sets off finds this action already done.
    Finish();
    if (!finishEvent.empty()) SendEvent(finishEvent);
}

std::string FsmSendEvent::Check() const {
    return event.empty() ? "\"event\" names no event" : "";
}

void FsmSendEvent::OnEnter() {
    elapsed_ = 0;
    // A positive delay leaves the sending to OnUpdate.
    if (delay.Value() > 0) return;
    SendEvent(to, event);
    Finish();
}

void FsmSendEvent::OnUpdate() {
    elapsed_ += Time::deltaTime();
    if (elapsed_ < delay.Value()) return;
    Finish();
    SendEvent(to, event);
}

std::string FsmSendEventNextFrame::Check() const {
    return event.empty() ? "\"event\" names no event" : "";
}

// Sending waits for the first update; Finish keeps it to one event per entry.
void FsmSendEventNextFrame::OnUpdate() {
    Finish();
    SendEvent(to, event);
}

std::string FsmRandomEvent::Check() const {
    if (events.empty()) return "\"events\" is empty";
    if (!weights.empty() && weights.size() != events.size())
        return "\"weights\" needs one weight per event";
    for (float w : weights)
        if (w < 0) return "\"weights\" cannot be negative";
    // Negative weights are already ruled out, so this catches an all-zero list.
    if (!weights.empty() && std::accumulate(weights.begin(), weights.end(), 0.0f) <= 0)
        return "\"weights\" add up to nothing";
    return {};
}

void FsmRandomEvent::OnEnter() {
    const int n = static_cast<int>(events.size());
    auto weightOf = [&](int i) {
        // noRepeat takes the previous pick out of the draw, unless it is the only event.
        if (noRepeat && n > 1 && i == last_) return 0.0f;
        return weights.empty() ? 1.0f : weights[static_cast<std::size_t>(i)];
    };
    float total = 0;
    for (int i = 0; i < n; ++i) total += weightOf(i);
    int pick = 0;
    if (total > 0) {
        float r = std::uniform_real_distribution<float>(0.0f, total)(FsmRandom::Source());
        // Each step takes one weight off r, and the pick is where r drops below zero. With weights
        // 1 and 3, r = 0.5 gives -0.5 at index 0; r = 2.5 leaves 1.5, so the loop ends on index 1.
        for (pick = 0; pick < n - 1; ++pick) {
            r -= weightOf(pick);
            if (r < 0 && weightOf(pick) > 0) break;
        }
        while (weightOf(pick) <= 0 && pick > 0) --pick;  // rounding at the top end
    } else {
        pick = last_;  // only the repeated one has weight
    }
    last_ = pick;
    Finish();
    SendEvent(events[static_cast<std::size_t>(pick)]);
}

void FsmLog::OnEnter() {
    const std::string line =
        Cat("[", Machine().Describe(), ", state '", StateName(), "'] ", text.Value());
    switch (level) {
        case FsmLogLevel::Info:
            Log::Info(line);
            break;
        case FsmLogLevel::Warning:
            Log::Warning(line);
            break;
        case FsmLogLevel::Error:
            Log::Error(line);
            break;
    }
    Finish();
}

TOLQ_FSM_ACTION(FsmWait, "Wait") {
    a.Param("time", &FsmWait::time);
    a.Param("finishEvent", &FsmWait::finishEvent);
    a.Param("realTime", &FsmWait::realTime);
}
TOLQ_FSM_ACTION(FsmSendEvent, "SendEvent") {
    a.Param("event", &FsmSendEvent::event);
    a.Param("to", &FsmSendEvent::to);
    a.Param("delay", &FsmSendEvent::delay);
}
TOLQ_FSM_ACTION(FsmSendEventNextFrame, "SendEventNextFrame") {
    a.Param("event", &FsmSendEventNextFrame::event);
    a.Param("to", &FsmSendEventNextFrame::to);
}
TOLQ_FSM_ACTION(FsmRandomEvent, "RandomEvent") {
    a.Param("events", &FsmRandomEvent::events);
    a.Param("weights", &FsmRandomEvent::weights);
    a.Param("noRepeat", &FsmRandomEvent::noRepeat);
}
TOLQ_FSM_ACTION(FsmLog, "Log") {
    a.Param("text", &FsmLog::text);
    a.Param("level", &FsmLog::level);
}

}  // namespace Tolq::Engine
