#pragma once
// The web page of a custom web page element, shown in the embedded browser
// that fills the view.
#include "views/CRightView.h"

namespace plat {
class CWebBrowser;
}

namespace Elements {
struct SCustomUrlData;
}

class CRightViewCustomUrl : public CRightView
{
public:
    enum : int { IDD = 499, IDC_BROWSER = 3014 };

    explicit CRightViewCustomUrl(QWidget* pParent = nullptr);

    void ClearView() override {}
    void SetAllowChanges(bool) override {}
    // A full update loads the element's page again; any update refreshes it.
    void UpdateView(bool bFull) override;
    bool IsViewDirty() override { return false; }
    void UpdateStructures() override {}
    // The browser is made when the view is first shown.
    void StartRefresh() override;
    void StopRefresh() override {}

    // Null before the view was first shown.
    plat::CWebBrowser* GetBrowser() const { return m_pBrowser; }

private:
    // The shown element's record; a missing one is logged for the caller.
    const Elements::SCustomUrlData* Record(const char* pszCaller) const;

    
    plat::CWebBrowser* m_pBrowser = nullptr;
};
