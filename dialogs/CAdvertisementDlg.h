#pragma once
// Shows one web page: the announcement named by the update feed, or the help
// page of an IP-thermostat page. Only the page it was opened with shows
// here; every later navigation (a link, a redirect by the page) goes to the
// desktop's browser.
#include <cstdint>

#include "platform/CDialog.h"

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

// The help page and window title of each IP-thermostat page's Help button.
struct SHelpPage
{
    const char16_t* pszFile;
    const char16_t* pszTitle;
};
inline constexpr SHelpPage kHelpStatus{u"status_update.htm", u"Thermostat Status Help"};
inline constexpr SHelpPage kHelpConfigBasic{u"basic_config.htm", u"Configuration Help"};
inline constexpr SHelpPage kHelpAlerts{u"alerts.htm", u"Alerts Help"};
inline constexpr SHelpPage kHelpAlertDelays{u"alertdelays.htm", u"Alerts Help"};
inline constexpr SHelpPage kHelpDipSwitches{u"dip_switches.htm", u"DIP Switches Help"};
inline constexpr SHelpPage kHelpNetwork{u"network_settings.htm", u"Network Settings Help"};
inline constexpr SHelpPage kHelpDateTime{u"date_time.htm", u"Date Time Help"};
inline constexpr SHelpPage kHelpSchedule{u"schedules.htm", u"Schedule Help"};
inline constexpr SHelpPage kHelpEvents{u"events.htm", u"Event Help"};
inline constexpr SHelpPage kHelpVacation{u"vacation.htm", u"Vacation Help"};
inline constexpr SHelpPage kHelpRelay{u"humidity.htm", u"Humidity and Relay Help"};
inline constexpr SHelpPage kHelpRemote{u"sensors.htm", u"Remote Sensors Help"};
inline constexpr SHelpPage kHelpEmail{u"email_text.htm", u"Email Settings Help"};
inline constexpr SHelpPage kHelpWeather{u"weather.htm", u"Weather Help"};

// The Help button of an IP-thermostat page: the help page of the page's
// thermostat (its model's folder of the help site) in the window above.
// Without a help site in the settings it says so instead.
void ShowPageHelp(QWidget* pParent, uint32_t dwElementID, const SHelpPage& page);
