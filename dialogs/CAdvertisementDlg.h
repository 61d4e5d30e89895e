#pragma once
// Shows one web page: the announcement named by the update feed, or the help
// page of an IP-thermostat page. Only the page it was opened with shows
// here; every later navigation (a link, a redirect by the page) goes to the
// desktop's browser.
#include <cstdint>

#include "platform/CDialog.h"
#include "uicore/PageHelp.h"

namespace plat {
class CWebBrowser;
}

class CAdvertisementDlg : public plat::CDialog
{
public:
    enum : int { IDD = 411, IDC_BROWSER = 1815 };

    explicit CAdvertisementDlg(QWidget* pParent = nullptr);

    // Set before DoModal: the full address and the window title.
    QString m_strUrl;
    QString m_strTitle;

    bool OnInitDialog() override;

    plat::CWebBrowser* GetBrowser() const { return m_pBrowser; }

private:
    plat::CWebBrowser* m_pBrowser;
};

// The Help button of an IP-thermostat page: the help page of the page's
// thermostat (its model's folder of the help site) in the window above.
// Without a help site in the settings it says so instead.
void ShowPageHelp(QWidget* pParent, uint32_t dwElementID, const SHelpPage& page);
