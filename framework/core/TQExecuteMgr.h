#pragma once
// Coalesced work: however often a tag's work is requested within a frame, its handler runs once,
// in the registry's pass (a scheduler entry at priority 500, late in the frame).
#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Singleton.h"

namespace Tolq {

class TQSchedule;

class TQExecuteMgr : public TQSingleton<TQExecuteMgr> {
public:
    using SExecuteHandler = Delegate<void()>;
    static constexpr std::int32_t PRIORITY = 500;

    TQExecuteMgr() = default;
    ~TQExecuteMgr();
    TQExecuteMgr(const TQExecuteMgr&) = delete;
    TQExecuteMgr& operator=(const TQExecuteMgr&) = delete;

    // Makes `total` empty tag slots and joins TQSchedule::SP(). Tags are 0 ... total - 1; any other
    // tag, or any call before Init, throws std::out_of_range.
    void Init(int total);
    void RegisterHandler(int tag, const SExecuteHandler& handler);
    void RemoveHandler(int tag);
    // Requests the tag's work for the next pass; dropped when the tag has no handler yet.
    void ExecuteHandler(int tag);
    // Runs the tag's handler now and withdraws any pending request.
    void ExecuteImmediateHandler(int tag);
    void CancelHandler(int tag);

    bool IsPending(int tag) const;
    int Total() const { return m_total; }

private:
    void update(float dlt);
    std::size_t slot(int tag) const;

    std::vector<SExecuteHandler> m_exeList;
    std::vector<bool> m_tagList;
    std::int32_t m_isDirty = 0;
    std::int32_t m_index = 0;
    std::int32_t m_total = 0;
    TQSchedule* m_schedule = nullptr;
};

}  // namespace Tolq
