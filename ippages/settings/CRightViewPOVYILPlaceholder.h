#pragma once
// An IP-thermostat page whose own controls are not built yet: it shows the
// name of its element and holds no edits.
#include "ippages/settings/CRightViewPOVYIL.h"
#include "views/CRightViewPlaceholder.h"

class CRightViewPOVYILPlaceholder : public CRightViewPOVYIL
{
public:
    CRightViewPOVYILPlaceholder(const char* pszClass, unsigned nIDTemplate, QWidget* pParent = nullptr)
        : CRightViewPOVYIL(nIDTemplate, pParent)
        , m_name(pszClass, *this)
    {
    }

    void ClearView() override { m_name.Clear(); }
    void SetAllowChanges(bool) override {}
    void UpdateView(bool bFull) override
    {
        CRightViewPOVYIL::UpdateView(bFull);
        m_name.Show(dwID);
    }
    bool IsViewDirty() override { return false; }

private:
    CElementNameLabel m_name;
};
