/*
 * Keeps callbacks under (owner, handler) pairs and calls the due ones in each Update. A
 * registration has two halves: a record, found through its owner in m_Alls and kept alive by
 * m_storage, and a Slot in m_run, which is what a pass reads. Setters change the record and then
 * call syncSlot, or set m_isSort when the order is affected. Update sorts if needed, walks m_run
 * from the back, and finally sweeps the marked records into free lists, from which makeRecord
 * takes them again. Positions in m_run therefore stay fixed during a walk, though the array may
 * grow.
 */
#include "framework/core/TQSchedule.h"

#include <algorithm>
#include <stdexcept>

namespace Tolq {

namespace {
// Not owned: SetSP only swaps the pointer, and a scheduler clears it on destruction if it is still
// the current one.
TQSchedule* s_schedule = nullptr;

// The result indexes m_free, which has three lists, so the enumerators must stay within 0..2.
int slotOf(TQScheduleType type) {
    return static_cast<int>(type);
}
}  // namespace

// ---- records ----

TQBasicSchedule::TQBasicSchedule(TQScheduleType type, const TQLoopHandler& handler,
                                 const void* target, std::int32_t priority, bool pasued)
    : m_scheduleType(type),
      m_pasued(pasued),
      m_priority(priority),
      m_id(++Schedule_ID),
      m_loopHandler(handler),
      m_target(target) {}

// Takes a new id, so a recycled record ranks as the newest among equal priorities and does not
// inherit its former place.
void TQBasicSchedule::Reuse(const TQLoopHandler& handler, const void* target, std::int32_t priority,
                            bool pasued) {
    m_target = target;
    m_loopHandler = handler;
    m_priority = priority;
    m_pasued = pasued;
    m_id = ++Schedule_ID;
    m_isDirty = false;
}

// A pass looks at the slot's flags and not at the record, so the change must be copied there. It
// already counts in the running pass if the walk has not reached the slot.
void TQBasicSchedule::SetPasued(bool pasued) {
    m_pasued = pasued;
    if (m_schedule) m_schedule->syncSlot(this);
}

// The new order applies from the next pass: Update sorts only before its walk, since moving slots
// during it could skip a callback or run it twice.
void TQBasicSchedule::SetPriority(std::int32_t priority) {
    if (priority == m_priority) return;
    m_priority = priority;
    if (m_schedule) m_schedule->m_isSort = true;
}

// Releases the delegate and whatever state it holds. m_target is lost too, so the owner's list
// must be updated first, as applyRemovals does.
void TQBasicSchedule::Destroy() {
    m_target = nullptr;
    m_loopHandler.Reset();
}

TQScheduleTimer::TQScheduleTimer(const TQLoopHandler& handler, const void* target, bool pasued,
                                 float interval, float delay, std::int32_t repeat,
                                 std::int32_t priority)
    : TQBasicSchedule(TQScheduleType::TIMER, handler, target, priority, pasued) {
    ResetTimer(pasued, interval, delay, repeat, priority);
}

// Serves both new and restarted timers. The run count and the clock go back to zero, so a
// restarted timer waits out its whole delay or interval again.
void TQScheduleTimer::ResetTimer(bool pasued, float interval, float delay, std::int32_t repeat,
                                 std::int32_t priority) {
    m_pasued = pasued;
    SetPriority(priority);
    m_interval = interval;
    m_delay = delay;
    m_repeat = repeat;
    // With no delay the first call comes after one interval, not at once.
    m_useDelay = delay > 0;
    m_forever = repeat <= 0;
    m_elapsed = 0;
    m_timerExecuted = 0;
    // While the timer has a slot, the clock that counts is the slot's; m_elapsed alone would leave
    // the old time running. A timer being built or recycled has no slot yet, and addSchedule gives
    // it one with the clock at 0.
    if (m_schedule && m_slot != kNoSlot) {
        m_schedule->m_run[m_slot].elapsed = 0;
        m_schedule->syncSlot(this);
    }
}

float TQScheduleTimer::elapsed() const {
    return m_schedule && m_slot != kNoSlot ? m_schedule->m_run[m_slot].elapsed : m_elapsed;
}

// ---- scheduler ----

TQSchedule* TQSchedule::SP() {
    return s_schedule;
}
void TQSchedule::SetSP(TQSchedule* schedule) {
    s_schedule = schedule;
}

TQSchedule::~TQSchedule() {
    if (s_schedule == this) s_schedule = nullptr;
}

void TQSchedule::AddScheduleTimer(const TQLoopHandler& handler, const void* target, float interval,
                                  float delay, std::int32_t repeat, std::int32_t priority,
                                  bool pasued) {
    addSchedule(handler, target, interval, delay, repeat, priority, pasued, TQScheduleType::TIMER);
}

// A repeat of -1 makes the timer run until it is removed.
void TQSchedule::AddScheduleTimer(const TQLoopHandler& handler, const void* target, float interval,
                                  std::int32_t priority, bool pasued) {
    addSchedule(handler, target, interval, 0, -1, priority, pasued, TQScheduleType::TIMER);
}

void TQSchedule::AddScheduleTimer(const TQLoopHandler& handler, const void* target, float interval,
                                  bool pasued) {
    addSchedule(handler, target, interval, 0, -1, DEFAULT_TIMER_PRIORITY, pasued,
                TQScheduleType::TIMER);
}

void TQSchedule::AddScheduleEntry(const TQLoopHandler& handler, const void* target,
                                  std::int32_t priority, bool pasued) {
    addSchedule(handler, target, 0, 0, 0, priority, pasued, TQScheduleType::SCHEDULE);
}

void TQSchedule::AddScheduleEntry(const TQLoopHandler& handler, const void* target, bool pasued) {
    addSchedule(handler, target, 0, 0, 0, DEFAULT_ENTRY_PRIORITY, pasued, TQScheduleType::SCHEDULE);
}

void TQSchedule::AddScheduleRender(const TQLoopHandler& handler, const void* target, bool pasued) {
    addSchedule(handler, target, 0, 0, 0, TQScheduleRender::RENDER_PRIORITY, pasued,
                TQScheduleType::RENDER);
}

// Marked records are found as well. addSchedule relies on this to revive one, while Find filters
// them out.
int TQSchedule::findSchedule(const List& list, const TQLoopHandler& handler) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (list[static_cast<std::size_t>(i)]->m_loopHandler == handler) return i;
    return -1;
}

bool TQSchedule::compare(const TQBasicSchedule* a1, const TQBasicSchedule* a2) {
    // The pass walks from the back, so larger priorities go first. Equal priorities keep the
    // order they were added in (the older record runs first).
    if (a1->m_priority != a2->m_priority) return a1->m_priority > a2->m_priority;
    // Ids 7 and 9 at priority 500 are stored as 9, 7, and the walk from the back calls 7 first. As
    // ids differ, no two records tie, so std::sort need not be stable.
    return a1->m_id > a2->m_id;
}

void TQSchedule::addSchedule(const TQLoopHandler& handler, const void* target, float interval,
                             float delay, std::int32_t repeat, std::int32_t priority, bool pasued,
                             TQScheduleType type) {
    if (!target) throw std::invalid_argument("TQSchedule: a schedule needs an owner (target)");
    if (!handler) throw std::invalid_argument("TQSchedule: a schedule needs a handler");

    // An owner has one record per handler, so a repeated add changes the existing one. For entries
    // and renders only the paused flag is taken over; the priority passed in is ignored.
    if (List* list = m_Alls.Find(target)) {
        const int index = findSchedule(*list, handler);
        if (index >= 0) {
            TQBasicSchedule* record = (*list)[static_cast<std::size_t>(index)];
            // ResetTimer needs a real TQScheduleTimer, so the cast below would be invalid for
            // another type of record.
            if (type == TQScheduleType::TIMER && record->m_scheduleType != TQScheduleType::TIMER)
                throw std::logic_error(
                    "TQSchedule: AddScheduleTimer for a handler registered as a per-frame or "
                    "render entry of the same owner");
            // Added again before the sweep: the record keeps its id and slot. It must leave
            // m_removeLists, or applyRemovals would destroy it while its slot stayed in m_run.
            if (record->m_isDirty) {
                record->m_isDirty = false;
                auto it = std::find(m_removeLists.begin(), m_removeLists.end(), record);
                if (it != m_removeLists.end()) m_removeLists.erase(it);
                --m_isRemoveDirty;
            }
            if (type == TQScheduleType::TIMER)
                static_cast<TQScheduleTimer*>(record)->ResetTimer(pasued, interval, delay, repeat,
                                                                  priority);
            else
                record->m_pasued = pasued;
            syncSlot(record);
            return;
        }
    }

    TQBasicSchedule* record =
        makeRecord(handler, target, interval, delay, repeat, priority, pasued, type);
    m_Alls.FindOrAdd(target).push_back(record);
    // Appended beyond the index a running pass started from; sorted into place by the next one.
    m_run.push_back(
        Slot{handler.RawReceiver(), handler.RawThunk(), 0.0f, 0.0f, record->m_index, 0});
    // Must be set before syncSlot, which does nothing for a record without a slot. The slot starts
    // with flags 0, which would make a timer run as a per-frame entry.
    record->m_slot = static_cast<std::uint32_t>(m_run.size() - 1);
    syncSlot(record);
    m_isSort = true;
}

TQBasicSchedule* TQSchedule::makeRecord(const TQLoopHandler& handler, const void* target,
                                        float interval, float delay, std::int32_t repeat,
                                        std::int32_t priority, bool pasued, TQScheduleType type) {
    // Spare records are kept by type, which is what makes the cast to TQScheduleTimer below valid.
    auto& spare = m_free[slotOf(type)];
    TQBasicSchedule* record = nullptr;
    if (!spare.empty()) {
        record = spare.back();
        spare.pop_back();
        if (type == TQScheduleType::TIMER) {
            record->Reuse(handler, target, priority, pasued);
            static_cast<TQScheduleTimer*>(record)->ResetTimer(pasued, interval, delay, repeat,
                                                              priority);
        } else {
            record->Reuse(
                handler, target,
                type == TQScheduleType::RENDER ? TQScheduleRender::RENDER_PRIORITY : priority,
                pasued);
        }
    } else {
        std::unique_ptr<TQBasicSchedule> made;
        switch (type) {
            case TQScheduleType::SCHEDULE:
                made = std::make_unique<TQScheduleEntry>(handler, target, priority, pasued);
                break;
            case TQScheduleType::RENDER:
                made = std::make_unique<TQScheduleRender>(handler, target, pasued);
                break;
            case TQScheduleType::TIMER:
                made = std::make_unique<TQScheduleTimer>(handler, target, pasued, interval, delay,
                                                         repeat, priority);
                break;
        }
        record = made.get();
        // Slots refer to records by this index. It stays valid because m_storage only grows and
        // swept records keep their place in it.
        record->m_index = static_cast<std::uint32_t>(m_storage.size());
        m_storage.push_back(std::move(made));
        // The removal step returns records to these lists; make sure it never has to grow them.
        Detail::ReserveFor(spare, m_storage.size());
        Detail::ReserveFor(m_removeLists, m_storage.size());
    }
    record->m_schedule = this;
    return record;
}

// The dirty check keeps a record from entering m_removeLists twice, so that list never needs more
// room than one place per record. The synced flag stops a running pass from calling it.
void TQSchedule::mark(TQBasicSchedule* record) {
    if (record->m_isDirty) return;
    record->m_isDirty = true;
    syncSlot(record);
    m_removeLists.push_back(record);
    ++m_isRemoveDirty;
}

// Derives the flags that choose the path in Update. A running forever timer gets 4, or 16 if its
// interval is 0 and its clock is at 0; one with a delay or a repeat count gets 12. Pausing adds 1,
// which takes any of them off the calling paths and freezes the clock.
void TQSchedule::syncSlot(const TQBasicSchedule* record) {
    if (record->m_slot == TQBasicSchedule::kNoSlot) return;
    Slot& slot = m_run[record->m_slot];
    std::uint8_t flags = (record->m_pasued ? kPaused : 0) | (record->m_isDirty ? kDirty : 0);
    if (record->m_scheduleType == TQScheduleType::TIMER) {
        const auto* timer = static_cast<const TQScheduleTimer*>(record);
        if (timer->m_useDelay || !timer->m_forever)
            flags |= kTimer | kCountedOrDelayed;
        else if (timer->m_interval <= 0 && slot.elapsed == 0)
            flags |= kEveryPass;
        else
            flags |= kTimer;
        slot.interval = timer->m_interval;
    }
    slot.flags = flags;
}

// A marked record counts as absent, so pausing, resuming or removing it again has no effect.
const TQBasicSchedule* TQSchedule::Find(const TQLoopHandler& handler, const void* target) const {
    const List* list = m_Alls.Find(target);
    if (!list) return nullptr;
    const int index = findSchedule(*list, handler);
    if (index < 0) return nullptr;
    const TQBasicSchedule* record = (*list)[static_cast<std::size_t>(index)];
    return record->m_isDirty ? nullptr : record;
}

void TQSchedule::PauseShcedule(const TQLoopHandler& handler, const void* target) {
    if (auto* record = const_cast<TQBasicSchedule*>(Find(handler, target))) record->SetPasued(true);
}

void TQSchedule::ResumeShcedule(const TQLoopHandler& handler, const void* target) {
    if (auto* record = const_cast<TQBasicSchedule*>(Find(handler, target)))
        record->SetPasued(false);
}

void TQSchedule::RemoveSchedule(const TQLoopHandler& handler, const void* target) {
    if (auto* record = const_cast<TQBasicSchedule*>(Find(handler, target))) mark(record);
}

// Marking leaves the owner's list as it is, so the walk is safe; the list shrinks only in
// applyRemovals.
void TQSchedule::RemoveAllSchedule(const void* target) {
    List* list = m_Alls.Find(target);
    if (!list) return;
    for (std::size_t i = list->size(); i-- > 0;) mark((*list)[i]);
}

void TQSchedule::Update(float dlt) {
    // Thrown before the guard below exists, so a rejected nested call leaves the outer pass
    // flagged as running.
    if (m_running) throw std::logic_error("TQSchedule::Update called from inside a pass");
    m_running = true;
    // Resets the flag even when a callback throws. The sweep is skipped in that case, and the
    // marked records wait for the next pass that completes.
    struct PassEnd {
        TQSchedule* self;
        ~PassEnd() { self->m_running = false; }
    } passEnd{this};

    if (m_isSort) sortRun();
    // Written as a negation so that NaN, for which every comparison is false, is caught along with
    // negative times.
    if (!(dlt >= 0)) leaveEveryPassPath();
    // Ascending priority. Records appended by callbacks land beyond the starting index and wait
    // for the next pass; nothing is removed or reordered until the walk is over. A callback may
    // grow m_run, so a slot is never held across a call.
    for (std::size_t i = m_run.size(); i-- > 0;) {
        Slot& slot = m_run[i];
        const std::uint8_t flags = slot.flags;
        // A per-frame or render entry, or a timer due every pass (its clock stays at 0).
        if ((flags & ~kEveryPass) == 0) [[likely]] {
            // Flags are 0 for entries and renders, which receive the frame time, and kEveryPass
            // for timers, which receive 0.
            slot.thunk(slot.receiver, flags ? 0.0f : dlt);
            continue;
        }
        switch (flags) {
            case kTimer: {  // every interval, forever
                const float elapsed = slot.elapsed + dlt;
                // Time beyond the interval is dropped: with interval 1.0 and frames of 0.4 the
                // clock reads 0.4, 0.8, then 1.2 triggers the call and it restarts at 0, not 0.2.
                if (elapsed >= slot.interval) {
                    // Reset before the call, because the callback may add a schedule and
                    // reallocate m_run, leaving the slot reference dangling.
                    slot.elapsed = 0;
                    slot.thunk(slot.receiver, 0.0f);
                } else {
                    slot.elapsed = elapsed;
                }
                break;
            }
            default:
                if (!(flags & (kPaused | kDirty))) runTimer(i, dlt);
        }
    }
    if (m_isRemoveDirty > 0) applyRemovals();
}

// Time running backwards (or NaN) can leave an interval-0 timer short of due, with time owed on
// its clock: such timers go back to the general path, which keeps the clock.
void TQSchedule::leaveEveryPassPath() {
    // Only the one bit is exchanged, so a paused timer stays paused: 17 becomes 5.
    for (Slot& slot : m_run)
        if (slot.flags & kEveryPass)
            slot.flags = static_cast<std::uint8_t>((slot.flags & ~kEveryPass) | kTimer);
}

void TQSchedule::sortRun() {
    m_isSort = false;
    std::sort(m_run.begin(), m_run.end(),
              [this](const Slot& a, const Slot& b) { return compare(recordOf(a), recordOf(b)); });
    // Records store their position in m_run. Without this update, syncSlot would write one
    // record's flags into another's slot.
    for (std::size_t i = 0; i < m_run.size(); ++i)
        recordOf(m_run[i])->m_slot = static_cast<std::uint32_t>(i);
}

// A timer with a pending delay or a repeat count.
void TQSchedule::runTimer(std::size_t index, float dlt) {
    Slot& slot = m_run[index];
    // Unlike the slot, the record does not move when callbacks add schedules, so it can still be
    // read after the call.
    auto* timer = static_cast<TQScheduleTimer*>(recordOf(slot));
    const float before = slot.elapsed;
    slot.elapsed += dlt;
    bool call = false;
    // With delay 1.0, interval 2.0 and frames of 0.5, the second frame makes the delayed call and
    // puts the clock back to 0.5. The next call follows three frames later, when it reaches 2.0.
    // The delayed call counts towards the repeat total.
    if (timer->m_useDelay) {
        if (slot.elapsed >= timer->m_delay) {
            timer->m_useDelay = false;
            ++timer->m_timerExecuted;
            // The first interval starts from the time accumulated before this frame, not from 0.
            slot.elapsed = before;
            call = true;
        }
    } else if (slot.elapsed >= slot.interval) {
        slot.elapsed = 0;
        if (!timer->m_forever) ++timer->m_timerExecuted;
        call = true;
    }
    syncSlot(timer);  // a forever timer whose delay has passed takes the short path from now on
    // The last use of the slot, which the callback may invalidate. With repeat 2, the second call
    // brings the count to 2 and the timer is marked afterwards, unless the callback added it again
    // and so set the count to 0.
    if (call) slot.thunk(slot.receiver, 0.0f);
    // The callback may have restarted or removed the timer; the record tells.
    if (!timer->m_forever && timer->m_timerExecuted >= timer->m_repeat)
        RemoveSchedule(timer->m_loopHandler, timer->m_target);
}

// First closes the gaps in m_run, keeping its order so that no sort is needed: from A, B (dirty),
// C, slot C moves to position 1 and the size becomes 2. Then it detaches each marked record from
// its owner and recycles it.
void TQSchedule::applyRemovals() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_run.size(); ++i) {
        if (m_run[i].flags & kDirty) continue;
        if (kept != i) {
            m_run[kept] = m_run[i];
            recordOf(m_run[kept])->m_slot = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    m_run.resize(kept);
    for (std::size_t i = m_removeLists.size(); i-- > 0;) {
        TQBasicSchedule* record = m_removeLists[i];
        // The owner has to be looked up while m_target is still set; Destroy clears it.
        if (List* list = m_Alls.Find(record->m_target)) {
            auto it = std::find(list->begin(), list->end(), record);
            if (it != list->end()) list->erase(it);
            if (list->empty()) m_Alls.Drop(record->m_target);
        }
        record->Destroy();
        record->m_isDirty = false;
        // Keeps a later setter call on the recycled record from writing into a slot that now
        // belongs to another.
        record->m_slot = TQBasicSchedule::kNoSlot;
        m_free[slotOf(record->m_scheduleType)].push_back(record);
    }
    m_removeLists.clear();
    m_isRemoveDirty = 0;
}

}  // namespace Tolq
