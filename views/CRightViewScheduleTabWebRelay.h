#pragma once
// One weekday of a web relay's schedule: six event slots for each of its two
// relays. The module keeps the schedule: the page reads its day's slots from
// the module whenever it is the page shown, sends them on request and copies
// them to other weekdays of the module. The stored items of the schedule
// record are its working copy; a slot the record does not hold shows the
// defaults. What the user typed and did not apply, and what was applied and
// not yet confirmed by the module, is never replaced by a read or a refresh.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "model/SScheduleWebRelayData.h"
#include "uicore/ScheduleDays.h"
#include "uicore/WebRelayRules.h"
#include "views/CSchedulePage.h"

class CRightView;

class CRightViewScheduleTabWebRelay : public CSchedulePage
{
public:
    enum : int {
        IDD = 420,
        IDC_RELAY1_BOX = 1933,
        IDC_RELAY2_BOX = 1934,
        IDC_RELAY1_COPY_MON = 1949,   // to 1955 (Sunday)
        IDC_RELAY2_COPY_MON = 1987,   // to 1993
        IDC_RELAY1_COPY = 1956,
        IDC_RELAY2_COPY = 1994,
        IDC_RELAY1_SEND = 3017,
        IDC_RELAY2_SEND = 3018,
        // Slot 0's controls; SlotIds gives every slot's.
        IDC_RELAY1_ACTIVE = 1957, IDC_RELAY1_TIME = 1958, IDC_RELAY1_PULSE_EDIT = 1943,
        IDC_RELAY1_ON = 2020, IDC_RELAY1_OFF = 2021, IDC_RELAY1_PULSE = 2022,
        IDC_RELAY2_ACTIVE = 1969, IDC_RELAY2_TIME = 1970, IDC_RELAY2_PULSE_EDIT = 1971,
        IDC_RELAY2_ON = 2050, IDC_RELAY2_OFF = 2051, IDC_RELAY2_PULSE = 2052,
    };
    static constexpr int LAYOUT_WEB_RELAY = 7;
    static constexpr int SLOTS = 6;

    // The controls of one slot.
    struct SSlotIds
    {
        int idActive, idTime, idOn, idOff, idPulse, idPulseEdit;
    };
    static SSlotIds SlotIds(int nRelay, int nSlot);

    explicit CRightViewScheduleTabWebRelay(QWidget* pParent = nullptr);

    // The tab-page operations.
    void ClearView() override;
    void UpdateView() override;
    // A stored item of the day that the controls show otherwise.
    bool IsViewDirty() override;
    // The day's reads could not go out (the relay not connected yet, or the
    // window not shown yet): the next news of the relay should read it.
    bool WaitsForRelay() const { return m_bWaitsForRelay; }

    // What the owning view calls.
    void InitializeControls() override;
    void SetDefaults() override;
    // This day's twelve items as the controls hold them: relay 1 slots 0 to
    // 5, then relay 2.
    void GetDayItems(std::vector<Elements::SScheduleWebRelayItem>& items);
    // The items of the slots the user changed on this page, as the controls
    // hold them; none while the page shows another schedule than the view's.
    void GetChangedItems(std::vector<Elements::SScheduleWebRelayItem>& items);
    // The item a slot shows while unchanged: the stored one, or the defaults.
    static Elements::SScheduleWebRelayItem ShownWhenUnchanged(const Elements::SScheduleWebRelayData& schedule,
                                                              int nEvent);

    void ShowRelayNames();
    // Shows the day's slots of the view's schedule and asks the module for
    // those that hold no change. bKeepEdits keeps the slots the user changed
    // and has not applied (a tab chosen again, a refresh of the views);
    // without it the page shows the record as it is (shown afresh, Undo, or
    // another schedule shown).
    void RefreshDay(int nDayIndex, bool bKeepEdits = false);
    void ShowEvent(const Elements::SScheduleWebRelayItem& item);
    void ReadEvent(int nRelay, int nSlot, Elements::SScheduleWebRelayItem& item);
    // The slot's pulse into the item, kept within its limits (with a message
    // when it was not); a text that is no number leaves the item's pulse.
    void ReadPulse(int nEditID, Elements::SScheduleWebRelayItem& item);
    // Sets the item up in the module; the request's sequence number, 0 when
    // it did not go out.
    int SendEvent(const Elements::SScheduleWebRelayItem& item);
    void OnSendRelaySchedules(int nRelay);
    void OnCopyRelaySchedules(int nRelay);
    // Sends the events' slots as the controls show them to the same slots of another day.
    void CopyRelayToDay(int nDayID, const std::vector<int>& events);
    QString GetDayName() const;

    // Set by the owning view before the page is first shown.
    int m_nDayID = DAYID_NONE;
    int m_nLayout = 0;
    CRightView* m_pView = nullptr;

protected:
    const plat::MessageMap* GetMessageMap() const override;

private:
    plat::LRESULT OnRefreshDay();
    int DayIndex() const;
    uint32_t ShownElement() const;
    // The slot as shown over its unchanged item, read without correcting
    // anything on screen.
    Elements::SScheduleWebRelayItem ShownItem(const Elements::SScheduleWebRelayItem& unchanged);
    // Whether a slot of this day shows something other than the schedule it
    // was loaded from holds for it.
    bool IsSlotChanged(const Elements::SScheduleWebRelayData& schedule, int nEvent);
    // The events of a relay's slots on this day that may go to the module:
    // those read from it or changed by the user. Send and copy both follow it.
    std::vector<int> SendableEvents(const Elements::SScheduleWebRelayData& schedule, int nRelay);
    // No slot of the relay may go out yet: says so for a send or a copy.
    void TellNothingRead(bool bCopy);
    void ResetCopyDays();
    plat::LRESULT OnCmdEvent(plat::WPARAM wParam);
    plat::LRESULT OnCmdEventSetup(plat::WPARAM wParam);
    // Shows a batch's outcome once every accepted setup has its answer.
    void ReportWhenComplete(webrelay::CSendReport& report, bool bCopy);

    // The schedule whose slots the controls show; 0 before the first.
    uint32_t m_dwLoaded = 0;
    // Reads sent and not answered yet: (schedule element, event index).
    std::set<std::pair<uint32_t, int>> m_reads;
    bool m_bWaitsForRelay = false;
    // Sends of stored items awaiting their answer, by sequence number: an
    // item the module confirmed is no longer unsent.
    std::map<int, std::pair<uint32_t, int>> m_storedSends;
    webrelay::CSendReport m_sendReport;
    webrelay::CSendReport m_copyReport;
};
