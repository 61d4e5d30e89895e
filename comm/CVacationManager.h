#pragma once
// Sends the leave and return events of the vacation schedules of KAZ
// controllers and relay modules when their time has come; run by the main
// frame's 15-second vacation timer, on the user-interface thread.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "model/CJovDoc.h"
#include "model/ScheduleListItem.h"

struct SCommandRequest;
struct SPovYilValue;

namespace Elements {
struct SScheduleData;
}

// What the scheduler needs of the main frame that owns it.
class CVacationHost
{
public:
    virtual ~CVacationHost() = default;
    // TIMER_VACATION of the main frame: on starts it with 15000 ms, off kills it.
    virtual void EnableVacationTimer(bool bOn) = 0;
    virtual void SetWorkOffline(bool bOffline) = 0;
    // CProxy::SendCommand with the main frame as reply window: the sequence
    // number, or 0 when refused (the record is then freed).
    virtual int SendCommand(int nCommand, std::uint32_t dwID, std::unique_ptr<SPovYilValue> pData) = 0;
    // The document's views learn that the element changed.
    virtual void UpdateAllViews(std::uint32_t dwHint) = 0;
};

class CVacationManager
{
public:
    explicit CVacationManager(CVacationHost* pHost);
    ~CVacationManager();
    CVacationManager(const CVacationManager&) = delete;
    CVacationManager& operator=(const CVacationManager&) = delete;

    // The timer tick.
    void CheckVacationSchedules();

    // Replies to the vacation sends, which the main frame hands over; each
    // frees the request with its value record. An event whose sends failed
    // is no longer fired, so a later tick sends it again (or asks about it
    // once it is more than five minutes late).
    void OnCmd_WAS(std::unique_ptr<SCommandRequest> pRequest);
    void OnCmd_WDM(std::unique_ptr<SCommandRequest> pRequest);
    void OnCmd_WCS(std::unique_ptr<SCommandRequest> pRequest);
    void OnSendResult(int nSequence, int nResult);
    // The project closed: the sends still on their way were dropped with its
    // connections, and whatever comes back of them belongs to no schedule of
    // the next project, even one with the same id.
    void ForgetSends();

    bool IsDisableAll() const { return m_bDisableAll; }

private:
    void CheckControllerSchedules(std::uint32_t dwTargetID, const std::vector<ScheduleVacationItem>& items);
    // True when every command of the event was accepted by the proxy.
    bool SendVacationSchedule(std::uint32_t dwTargetID, const ScheduleVacationItem& item);
    void MarkFired(Elements::SScheduleData* pSchedule, const ScheduleVacationItem& item);
    void DisableSchedule(Elements::SScheduleData* pSchedule);
    bool ConfirmOfflineSend();
    int EndCheck();
    bool IsRetryPending(std::uint32_t dwID) const;

    CVacationHost* m_pHost;
    bool m_bDisableAll = false;
    CJovDoc::VacationLists m_lists;
    std::vector<std::uint32_t> m_retry;
    // Sends of fired events awaiting their replies: sequence number to the
    // schedule and event index.
    std::map<int, std::pair<std::uint32_t, int>> m_pending;
};
