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

    virtual void InitializeControls() = 0;
    virtual void UpdateView() = 0;
    virtual bool IsViewDirty() = 0;
    virtual void SetDefaults() = 0;
};
