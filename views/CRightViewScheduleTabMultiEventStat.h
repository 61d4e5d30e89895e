#pragma once
// One weekday of a thermostat schedule: one, two, four or six events, each
// with its time, setpoints, day or night, mode and fan, and the days this
// day's events can be copied to.
#include <array>
#include <vector>

#include "model/DayIds.h"
#include "uicore/ScheduleEvents.h"
#include "views/CSchedulePage.h"

class CRightViewSchedule;

class CRightViewScheduleTabMultiEventStat : public CSchedulePage
{
public:
    enum : int {
        IDD_ONE_EVENT = 377,
        IDD_TWO_EVENTS = 281,
        IDD_FOUR_EVENTS = 280,
        IDD_SIX_EVENTS = 283,
        IDC_ACTIVE_FIRST = 1184,      // slot e: 1184 + e
        IDC_COPY_MON = 1176,          // to 1181 (Saturday), 1182 Sunday
        IDC_COPY_SUN = 1182,
        IDC_COPY = 1183,
        IDC_SLOT_BOX_FIRST = 1270,    // the group box of slot e: 1270 + e
    };
    static constexpr int MAX_SLOTS = 6;

    CRightViewScheduleTabMultiEventStat(CRightViewSchedule* pView, QWidget* pParent = nullptr);

    // Page operations.
    void UpdateView() override;
    bool IsViewDirty() override;
    void InitializeControls() override;
    void SetDefaults() override;

    // The schedule type whose events the page shows: 6 one, 1 two, 2 four,
    // 3 six; the page template follows it.
    void SetLayout(int nLayout);
    int GetLayout() const { return m_nLayout; }
    // Slots of the layout.
    int SlotCount() const;
    // The day's events as the controls hold them, one per slot.
    void GetDayItems(std::vector<Elements::SScheduleItem>& items);
    void RefreshDay(int nDayMask);
    // Into the slot of the item's event index; one beyond the layout is ignored.
    void LoadEvent(const Elements::SScheduleItem& item);
    int GetDayMask() const;
    void OnBtnClickedCopyToDays();

    CStatScheduleEvent& Slot(int nSlot) { return m_slots[nSlot]; }

    int m_nDayID = DAYID_NONE;

private:
    void ReadSlot(int nSlot, Elements::SScheduleItem& item);

    CRightViewSchedule* m_pView;
    int m_nLayout = 0;
    std::vector<CStatScheduleEvent> m_slots;
};
