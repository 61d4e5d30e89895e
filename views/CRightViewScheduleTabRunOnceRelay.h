#pragma once
// A relay module's run-once schedule: one relay switched once, at a date and
// time, to one of its two states.
#include <vector>

#include "views/CSchedulePage.h"
#include "views/ScheduleEvents.h"

class CRightView;

class CRightViewScheduleTabRunOnceRelay : public CSchedulePage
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
        IDC_ACTIVE = 1184,
    };

    CRightViewScheduleTabRunOnceRelay(CRightView* pView, QWidget* pParent = nullptr);

    void ClearView() { InitializeControls(); }
    void SetAllowChanges(bool) {}
    void UpdateView() override;
    bool IsViewDirty() override;
    void InitializeControls() override;
    void SetDefaults() override;

    void GetItems(std::vector<Elements::SScheduleItem>& items);
    bool IsActive() const;

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    CRightView* m_pView;
    CEventTime m_time;
};
