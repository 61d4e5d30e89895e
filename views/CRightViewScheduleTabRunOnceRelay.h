#pragma once
// A relay module's run-once schedule: one relay switched once, at a date and
// time, to one of its two states.
#include "uicore/ScheduleEvents.h"
#include "views/CDatedSchedulePage.h"

class CRightViewScheduleTabRunOnceRelay : public CDatedSchedulePage
{
public:
    enum : int {
        IDD = 371,
        IDC_CALENDAR = 1320,
        IDC_TIME = 1200,
        IDC_RELAY_BOX = 1575,
        IDC_FIRST_STATE = 3330,
        IDC_SECOND_STATE = 3331,
        IDC_FIRST_PICTURE = 1481,
        IDC_SECOND_PICTURE = 1482,
    };

    CRightViewScheduleTabRunOnceRelay(CRightView* pView, QWidget* pParent = nullptr);

    void InitializeControls() override;
    void SetDefaults() override;

protected:
    // The relay's names and pictures; false without the relay module.
    bool PrepareLoad(const Elements::SScheduleData& schedule) override;
    void LoadEvent(const Elements::SScheduleItem& item) override;
    bool EventDiffers(const Elements::SScheduleItem& item) const override;
    void ReadEvent(Elements::SScheduleItem& item) const override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    CEventTime m_time;
    CRelayStateChoice m_state;
};
