#pragma once
// The scheduler's records: per-frame entries, timers and render entries, each owned by a target.
#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"

namespace Tolq {

class TQSchedule;

enum class TQScheduleType : std::int32_t { SCHEDULE = 0, TIMER = 1, RENDER = 2 };

// Called with the frame's delta time (timers pass 0).
using TQLoopHandler = Delegate<void(float)>;

class TQBasicSchedule {
public:
    virtual ~TQBasicSchedule() = default;
    TQBasicSchedule(const TQBasicSchedule&) = delete;
    TQBasicSchedule& operator=(const TQBasicSchedule&) = delete;

    TQScheduleType type() const { return m_scheduleType; }
    const void* target() const { return m_target; }
    const TQLoopHandler& loopHandler() const { return m_loopHandler; }
    std::int32_t priority() const { return m_priority; }
    // Re-sorts the scheduler's run order before its next pass.
    void SetPriority(std::int32_t priority);
    bool pasued() const { return m_pasued; }
    void SetPasued(bool pasued);
    std::int32_t ID() const { return m_id; }
    // True while the record waits for the removal step at the end of a pass.
    bool isDirty() const { return m_isDirty; }

    void Destroy();

    // Serial number source; the first record made has ID 1.
    static inline std::int32_t Schedule_ID = 0;

protected:
    TQBasicSchedule(TQScheduleType type, const TQLoopHandler& handler, const void* target,
                    std::int32_t priority, bool pasued);
    void Reuse(const TQLoopHandler& handler, const void* target, std::int32_t priority,
               bool pasued);

    // A pass reads none of this: it walks the scheduler's run slots, which mirror the flags.
    TQScheduleType m_scheduleType;
    bool m_pasued;
    bool m_isDirty = false;  // written only by TQSchedule
    std::int32_t m_priority;
    std::int32_t m_id;
    TQLoopHandler m_loopHandler;
    const void* m_target;
    // The scheduler holding the record (a finished timer removes itself through it).
    TQSchedule* m_schedule = nullptr;
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;
    std::uint32_t m_slot = kNoSlot;  // its run slot while registered
    std::uint32_t m_index = 0;       // its place in the scheduler's storage

private:
    friend class TQSchedule;
};

class TQScheduleEntry final : public TQBasicSchedule {
public:
    TQScheduleEntry(const TQLoopHandler& handler, const void* target, std::int32_t priority,
                    bool pasued)
        : TQBasicSchedule(TQScheduleType::SCHEDULE, handler, target, priority, pasued) {}
};

class TQScheduleRender final : public TQBasicSchedule {
public:
    static constexpr std::int32_t RENDER_PRIORITY = 5000;
    TQScheduleRender(const TQLoopHandler& handler, const void* target, bool pasued)
        : TQBasicSchedule(TQScheduleType::RENDER, handler, target, RENDER_PRIORITY, pasued) {}
};

class TQScheduleTimer final : public TQBasicSchedule {
public:
    TQScheduleTimer(const TQLoopHandler& handler, const void* target, bool pasued, float interval,
                    float delay, std::int32_t repeat, std::int32_t priority);

    // Restarts the timer from zero with new settings.
    void ResetTimer(bool pasued, float interval, float delay, std::int32_t repeat,
                    std::int32_t priority);

    float interval() const { return m_interval; }
    float delay() const { return m_delay; }
    std::int32_t repeat() const { return m_repeat; }
    // Time since the last call (or since the start).
    float elapsed() const;
    std::int32_t timerExecuted() const { return m_timerExecuted; }
    bool forever() const { return m_forever; }

private:
    float m_interval = 0;
    float m_delay = 0;
    std::int32_t m_repeat = 0;
    bool m_useDelay = false;
    bool m_forever = false;
    float m_elapsed = 0;  // while registered, the run slot holds the time instead
    std::int32_t m_timerExecuted = 0;

    friend class TQSchedule;
};

// Declared for owners that report and drop their own schedules.
class ITQSchedule {
public:
    virtual ~ITQSchedule() = default;
    virtual std::vector<TQLoopHandler> GetScheduleList() = 0;
    virtual void RemoveAllSchedule() = 0;
};

}  // namespace Tolq
