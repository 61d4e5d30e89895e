#pragma once
// The one dated event of a thermostat's run-once schedule.
#include "uicore/ScheduleEvents.h"
#include "views/CDatedSchedulePage.h"

class CRightViewScheduleTabRunOnceStat : public CDatedSchedulePage
{
public:
    enum : int { IDD = 298, IDC_CALENDAR = 1320 };

    CRightViewScheduleTabRunOnceStat(CRightView* pView, QWidget* pParent = nullptr);

    void InitializeControls() override;
    void SetDefaults() override;

    CStatScheduleEvent& Event() { return m_event; }

protected:
    // The up-down ranges follow the document's scale.
    bool PrepareLoad(const Elements::SScheduleData& schedule) override;
    void LoadEvent(const Elements::SScheduleItem& item) override;
    bool EventDiffers(const Elements::SScheduleItem& item) const override;
    void ReadEvent(Elements::SScheduleItem& item) const override;

private:
    CStatScheduleEvent m_event;
};
