#pragma once
// Named count-up and countdown timers ticking once per second of game time, on the hidden
// persistent object "WordTool". Also the host of routines that must outlive a panel being hidden.
// Each routine first waits one second, so the first change comes one second after the start; a
// finished timer keeps its last value until it is removed or added again.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

namespace Tolq::Engine {
class Text;
}

namespace Game {

class WordTimer : public Tolq::Engine::Component {
public:
    using Action = Tolq::Delegate<void()>;
    using TextRef = Tolq::Engine::ObjectRef<Tolq::Engine::Text>;

    // Counts from 0 up to duration.
    void AddCWTime(std::int32_t duration, const std::string& name);
    // Counts from startTime up to endTime.
    void AddCWTime(std::int32_t startTime, std::int32_t endTime, const std::string& name);
    // Counts down from duration to 0.
    void AddLastTime(std::int32_t duration, const std::string& name);
    // Counts down showing the time in text, then calls action; only when name is not running
    // (its value is 0 or less), so pressing again does not restart a running countdown.
    void AddLastTime(std::int32_t duration, const std::string& name, TextRef text, Action action);
    void RemoveTimer(const std::string& name);
    // Keeps a countdown's remaining value for RestartTimer and removes the timer.
    void PauseTimer(const std::string& name);
    // Keeps a count-up's value and end for RestartTimer and removes the timer.
    void PauseTimer(const std::string& name, std::int32_t endTime);
    // Starts a paused timer again from the kept numbers, without text or action.
    void RestartTimer(const std::string& name);
    // The current value, or 0 for a name without one.
    std::int32_t GetTime(const std::string& timeName) const;
    // Minutes and seconds, "mm:ss" with no hour part (3600 s is "60:00").
    std::string TimeToMS(double timeSecond);

    // The tick routines; the add operations start them here, and a caller may start one itself.
    Tolq::Engine::Routine CWTimer(std::string name, std::int32_t duration);
    Tolq::Engine::Routine CWTimer(std::string name, std::int32_t duration, TextRef text,
                                  Action action);
    Tolq::Engine::Routine CWTimer(std::string name, std::int32_t startTime, std::int32_t endTime);
    Tolq::Engine::Routine LastTimer(std::string name, std::int32_t duration);
    Tolq::Engine::Routine LastTimer(std::string name, std::int32_t duration, TextRef text,
                                    Action action);

    std::map<std::string, std::int32_t> timesDic;
    std::map<std::string, Tolq::Engine::RoutineHandle> RoutineDic;
    std::map<std::string, std::int32_t> pauseLastDic;
    std::map<std::string, std::vector<std::int32_t>> pauseCWDic;  // {value, end}
    std::string m_Min;
    std::string m_Second;
    std::string m_Day;   // never set
    std::string m_Hour;  // never set

private:
    void start(const std::string& name, std::int32_t value, Tolq::Engine::Routine routine);
    void show(const TextRef& text, std::int32_t seconds);
};

}  // namespace Game
