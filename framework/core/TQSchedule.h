#pragma once
// The scheduler: callbacks run once per frame on behalf of owners, in ascending priority. Changes
// made while a pass runs are safe: removals are marked and swept at the end of the pass, records
// added during a pass first run in the next one. See docs/framework-core.md.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/TQScheduleTypes.h"
#include "framework/core/detail/OwnerTable.h"

namespace Tolq {

class TQSchedule {
public:
    static constexpr std::int32_t DEFAULT_ENTRY_PRIORITY = 500;
    static constexpr std::int32_t DEFAULT_TIMER_PRIORITY = 1000;

    // The one scheduler, set by the director at start-up.
    static TQSchedule* SP();
    static void SetSP(TQSchedule* schedule);

    TQSchedule() = default;
    ~TQSchedule();
    TQSchedule(const TQSchedule&) = delete;
    TQSchedule& operator=(const TQSchedule&) = delete;

    // Timers call their handler with 0 after `delay`, then every `interval`, `repeat` times in all
    // (repeat <= 0: until removed). Adding a registered timer restarts it with the new settings.
    void AddScheduleTimer(const TQLoopHandler& handler, const void* target, float interval,
                          float delay, std::int32_t repeat, std::int32_t priority,
                          bool pasued = false);
    void AddScheduleTimer(const TQLoopHandler& handler, const void* target, float interval,
                          std::int32_t priority, bool pasued = false);
    void AddScheduleTimer(const TQLoopHandler& handler, const void* target, float interval,
                          bool pasued = false);
    // Per-frame entries. Adding a registered entry only sets its paused flag.
    void AddScheduleEntry(const TQLoopHandler& handler, const void* target, std::int32_t priority,
                          bool pasued = false);
    void AddScheduleEntry(const TQLoopHandler& handler, const void* target, bool pasued = false);
    // Runs after every entry and timer below priority 5000.
    void AddScheduleRender(const TQLoopHandler& handler, const void* target, bool pasued = false);

    void PauseShcedule(const TQLoopHandler& handler, const void* target);
    void ResumeShcedule(const TQLoopHandler& handler, const void* target);
    void RemoveSchedule(const TQLoopHandler& handler, const void* target);
    void RemoveAllSchedule(const void* target);

    // One pass with the frame's scaled delta time in seconds.
    void Update(float dlt);

    // The live (not marked) record for (handler, target), or nullptr.
    const TQBasicSchedule* Find(const TQLoopHandler& handler, const void* target) const;
    // Records in run order, marked ones included (tools and tests).
    std::size_t Count() const { return m_run.size(); }
    std::size_t OwnerCount() const { return m_Alls.Size(); }

private:
    friend class TQBasicSchedule;
    friend class TQScheduleTimer;
    using List = std::vector<TQBasicSchedule*>;

    // What a pass reads of a record, in run order in one array: the bare call, the flags and a
    // timer's clock. The record keeps the delegate (and any state it owns) alive.
    enum SlotFlag : std::uint8_t {
        kPaused = 1,
        kDirty = 2,
        kTimer = 4,
        kCountedOrDelayed = 8,  // a timer that is not simply "every interval, forever"
        // In place of kTimer: a forever timer of interval 0 (or less) with nothing on its clock.
        // Every pass with time not going backwards calls it and leaves the clock at 0, so the
        // pass calls it as it calls an entry, with 0 for the time.
        kEveryPass = 16,
    };
    struct Slot {
        void* receiver;
        TQLoopHandler::Thunk thunk;
        float elapsed;  // timers: the authoritative clock while registered
        float interval;
        std::uint32_t record;  // index into m_storage
        std::uint8_t flags;
    };

    void addSchedule(const TQLoopHandler& handler, const void* target, float interval, float delay,
                     std::int32_t repeat, std::int32_t priority, bool pasued, TQScheduleType type);
    static int findSchedule(const List& list, const TQLoopHandler& handler);
    static bool compare(const TQBasicSchedule* a1, const TQBasicSchedule* a2);
    TQBasicSchedule* makeRecord(const TQLoopHandler& handler, const void* target, float interval,
                                float delay, std::int32_t repeat, std::int32_t priority,
                                bool pasued, TQScheduleType type);
    void mark(TQBasicSchedule* record);
    void applyRemovals();
    // Out of line so that a pass with nothing to sort saves no registers for it.
    [[gnu::noinline]] void sortRun();
    [[gnu::noinline]] void leaveEveryPassPath();
    // Copies the record's paused, dirty and timer state into its slot.
    void syncSlot(const TQBasicSchedule* record);
    void runTimer(std::size_t slot, float dlt);
    TQBasicSchedule* recordOf(const Slot& slot) const { return m_storage[slot.record].get(); }

    Detail::OwnerTable<TQBasicSchedule> m_Alls;
    std::vector<Slot> m_run;
    List m_removeLists;
    bool m_isSort = false;
    std::int32_t m_isRemoveDirty = 0;

    // The pass in progress.
    bool m_running = false;

    // Every record ever made; swept ones wait in the free lists for reuse.
    std::vector<std::unique_ptr<TQBasicSchedule>> m_storage;
    std::vector<TQBasicSchedule*> m_free[3];
};

}  // namespace Tolq
