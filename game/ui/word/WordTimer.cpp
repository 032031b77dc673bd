/*
 * Runs named timers as routines that write their current value into timesDic once per second,
 * where GetTime reads it. The add operations go through start, which replaces a timer of the same
 * name and keeps the routine's handle so that RemoveTimer can stop it. Pausing moves the value
 * into one of two maps, one for countdowns and one for count-ups, and RestartTimer builds a new
 * timer from it.
 */
#include "game/ui/word/WordTimer.h"

#include <charconv>
#include <cmath>

#include "engine/core/NumberText.h"
#include "engine/ui/Text.h"

namespace Game {

using Tolq::Engine::Routine;
using Tolq::Engine::WaitForSeconds;

namespace {
// Fixed notation: the shortest digits that read back as the same double, never an exponent
// (100000 minutes stay "100000").
std::string shortest(double v) {
    return Tolq::ShortestFixedText(v);
}

// Pads a single character only; "7" becomes "07" and "100" stays as it is.
std::string twoDigits(std::string s) {
    return s.size() == 1 ? "0" + s : s;
}
}  // namespace

// The old routine has to stop first, or two routines would write to the same name. The start value
// is stored at once, so GetTime is right before the first tick.
void WordTimer::start(const std::string& name, std::int32_t value, Routine routine) {
    RemoveTimer(name);
    timesDic[name] = value;
    RoutineDic[name] = StartRoutine(std::move(routine), name);
}

void WordTimer::AddCWTime(std::int32_t duration, const std::string& name) {
    start(name, 0, CWTimer(name, duration));
}

void WordTimer::AddCWTime(std::int32_t startTime, std::int32_t endTime, const std::string& name) {
    start(name, startTime, CWTimer(name, startTime, endTime));
}

void WordTimer::AddLastTime(std::int32_t duration, const std::string& name) {
    start(name, duration, LastTimer(name, duration));
}

void WordTimer::AddLastTime(std::int32_t duration, const std::string& name, TextRef text,
                            Action action) {
    // A finished countdown stands at 0 and passes this check, so its name can be used again.
    if (GetTime(name) > 0) return;
    start(name, duration, LastTimer(name, duration, std::move(text), action));
}

void WordTimer::RemoveTimer(const std::string& name) {
    auto it = timesDic.find(name);
    if (it == timesDic.end()) return;
    timesDic.erase(it);
    // A routine that a caller started itself has a value but no handle here, so only its value is
    // dropped.
    if (auto r = RoutineDic.find(name); r != RoutineDic.end()) {
        StopRoutine(r->second);
        RoutineDic.erase(r);
    }
}

void WordTimer::PauseTimer(const std::string& name) {
    // Paused again before a restart: the timer is already stopped, keep what the first kept.
    if (!timesDic.count(name) && pauseLastDic.count(name)) return;
    // The value has to be read before RemoveTimer erases it. A countdown paused at 42 goes on from
    // 42.
    pauseLastDic[name] = GetTime(name);
    RemoveTimer(name);
}

void WordTimer::PauseTimer(const std::string& name, std::int32_t endTime) {
    if (!timesDic.count(name) && pauseCWDic.count(name)) return;
    // The end is known only to the routine, so the caller has to pass it again. Paused at 12 with
    // end 30, the timer has 18 ticks left after a restart.
    pauseCWDic[name] = {GetTime(name), endTime};
    RemoveTimer(name);
}

void WordTimer::RestartTimer(const std::string& name) {
    // A paused count-up goes first; a countdown paused under the same name waits for the next
    // call.
    if (auto cw = pauseCWDic.find(name); cw != pauseCWDic.end()) {
        // Copied out because the erase destroys the stored numbers.
        const std::vector<std::int32_t> kept = cw->second;
        pauseCWDic.erase(cw);
        AddCWTime(kept[0], kept[1], name);
    } else if (auto last = pauseLastDic.find(name); last != pauseLastDic.end()) {
        const std::int32_t kept = last->second;
        pauseLastDic.erase(last);
        AddLastTime(kept, name);
    }
}

std::int32_t WordTimer::GetTime(const std::string& timeName) const {
    auto it = timesDic.find(timeName);
    return it == timesDic.end() ? 0 : it->second;
}

// 75 gives "01:15", and a fraction stays in the seconds, so 75.5 gives "01:15.5". Both parts are
// left in members that the next call overwrites.
std::string WordTimer::TimeToMS(double timeSecond) {
    m_Min = twoDigits(shortest(std::trunc(timeSecond / 60)));
    m_Second = twoDigits(shortest(std::fmod(timeSecond, 60)));
    return m_Min + ":" + m_Second;
}

void WordTimer::show(const TextRef& text, std::int32_t seconds) {
    // Checked at every tick, since the text may be gone while the timer runs on.
    if (text) text->SetText(TimeToMS(seconds));
}

// The name is taken by value because the routine outlives the call that made it, and a reference
// could dangle after a wait.
Routine WordTimer::CWTimer(std::string name, std::int32_t duration) {
    std::int32_t count = 0;
    while (count < duration) {
        co_await WaitForSeconds{1};
        timesDic[name] = ++count;
    }
}

Routine WordTimer::CWTimer(std::string name, std::int32_t duration, TextRef text, Action action) {
    std::int32_t count = 0;
    while (count < duration) {
        co_await WaitForSeconds{1};
        timesDic[name] = ++count;
        show(text, count);
    }
    if (action) action();
}

// From 10 to 13 it stores 11, 12 and 13. A start at or past the end stores nothing more.
Routine WordTimer::CWTimer(std::string name, std::int32_t startTime, std::int32_t endTime) {
    while (startTime < endTime) {
        co_await WaitForSeconds{1};
        timesDic[name] = ++startTime;
    }
}

Routine WordTimer::LastTimer(std::string name, std::int32_t duration) {
    while (duration > 0) {
        co_await WaitForSeconds{1};
        timesDic[name] = --duration;
    }
}

Routine WordTimer::LastTimer(std::string name, std::int32_t duration, TextRef text, Action action) {
    while (duration > 0) {
        co_await WaitForSeconds{1};
        timesDic[name] = --duration;
        show(text, duration);
    }
    // The last value is stored and shown before this, so the action already sees the countdown as
    // finished. A duration of 0 or less gets here without a wait.
    if (action) action();
}

}  // namespace Game
