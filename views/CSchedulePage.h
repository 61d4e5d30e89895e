#pragma once
// What the schedule views ask of each of their tab pages: set its controls
// up once its layout is built, reload from the shown schedule, tell whether
// it holds edits, and take the defaults of a schedule without events.
#include "platform/CTabCtrlSSL.h"
#include "platform/DlgItem.h"

class CSchedulePage : public plat::CTabPageSSL
{
public:
    using plat::CTabPageSSL::CTabPageSSL;

    // The page's reset of its controls; most pages set them up afresh.
    virtual void ClearView() { InitializeControls(); }
    // Changes are never locked: every page ignores it.
    void SetAllowChanges(bool) {}
    virtual void InitializeControls() = 0;
    virtual void UpdateView() = 0;
    virtual bool IsViewDirty() = 0;
    virtual void SetDefaults() = 0;
};
