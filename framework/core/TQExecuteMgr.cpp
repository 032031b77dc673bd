#include "framework/core/TQExecuteMgr.h"

#include <stdexcept>
#include <string>

#include "framework/core/TQSchedule.h"

namespace Tolq {

TQExecuteMgr::~TQExecuteMgr() {
    if (m_schedule && m_schedule == TQSchedule::SP()) m_schedule->RemoveAllSchedule(this);
}

void TQExecuteMgr::Init(int total) {
    if (total < 0) throw std::out_of_range("TQExecuteMgr::Init: negative number of tags");
    TQSchedule* schedule = TQSchedule::SP();
    if (!schedule) throw std::logic_error("TQExecuteMgr::Init: no scheduler (TQSchedule::SP)");
    m_total = total;
    m_exeList.assign(static_cast<std::size_t>(total), SExecuteHandler());
    m_tagList.assign(static_cast<std::size_t>(total), false);
    m_isDirty = 0;
    m_schedule = schedule;
    schedule->AddScheduleEntry(TQLoopHandler::Bind<&TQExecuteMgr::update>(this), this, PRIORITY,
                               false);
}

std::size_t TQExecuteMgr::slot(int tag) const {
    if (tag < 0 || tag >= m_total)
        throw std::out_of_range("TQExecuteMgr: tag " + std::to_string(tag) + " outside 0.." +
                                std::to_string(m_total - 1) +
                                (m_total == 0 ? " (Init not called)" : ""));
    return static_cast<std::size_t>(tag);
}

void TQExecuteMgr::RegisterHandler(int tag, const SExecuteHandler& handler) {
    m_exeList[slot(tag)] = handler;
}

void TQExecuteMgr::RemoveHandler(int tag) {
    m_exeList[slot(tag)].Reset();
}

void TQExecuteMgr::ExecuteHandler(int tag) {
    const std::size_t i = slot(tag);
    if (!m_tagList[i] && m_exeList[i]) {
        m_tagList[i] = true;
        ++m_isDirty;
    }
}

void TQExecuteMgr::CancelHandler(int tag) {
    const std::size_t i = slot(tag);
    if (m_tagList[i]) {
        m_tagList[i] = false;
        --m_isDirty;
    }
}

void TQExecuteMgr::ExecuteImmediateHandler(int tag) {
    const std::size_t i = slot(tag);
    // A copy: the handler may replace or remove itself while it runs.
    if (SExecuteHandler handler = m_exeList[i]) handler();
    m_tagList[i] = false;
}

bool TQExecuteMgr::IsPending(int tag) const {
    return m_tagList[slot(tag)];
}

void TQExecuteMgr::update(float) {
    if (m_isDirty <= 0) return;
    m_isDirty = 0;
    // Ascending tags; m_total is re-read so a handler that re-inits the registry is honoured.
    for (m_index = 0; m_index < m_total; ++m_index) {
        const auto i = static_cast<std::size_t>(m_index);
        if (!m_tagList[i]) continue;
        try {
            if (SExecuteHandler handler = m_exeList[i]) handler();
        } catch (...) {
            // The failed work is not retried, but the tags still pending must not be stranded:
            // their flags would block every later request while nothing counts them.
            if (i < m_tagList.size()) m_tagList[i] = false;
            for (bool pending : m_tagList) m_isDirty += pending ? 1 : 0;
            throw;
        }
        if (i < m_tagList.size()) m_tagList[i] = false;
    }
}

}  // namespace Tolq
