#pragma once
// The one dated event of a thermostat's run-once schedule.
#include <vector>

#include "views/CSchedulePage.h"
#include "views/ScheduleEvents.h"

class CRightView;

class CRightViewScheduleTabRunOnceStat : public CSchedulePage
{
public:
    enum : int { IDD = 298, IDC_ACTIVE = 1184, IDC_CALENDAR = 1320 };

    CRightViewScheduleTabRunOnceStat(CRightView* pView, QWidget* pParent = nullptr);

    void ClearView() { InitializeControls(); }
    void SetAllowChanges(bool) {}
    void UpdateView() override;
    bool IsViewDirty() override;
    void InitializeControls() override;
    void SetDefaults() override;

    void GetItems(std::vector<Elements::SScheduleItem>& items);
    bool IsActive() const;
    CStatScheduleEvent& Event() { return m_event; }

private:
    CRightView* m_pView;
    CStatScheduleEvent m_event;
};
