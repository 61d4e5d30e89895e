#pragma once
// "Set Clocks": the time zone, the daylight-saving adjustment, a network time
// server or a date and time typed by hand, each sent by its own Apply to the
// date and time page of every IP thermostat of the chosen locations.
#include "dialogs/CTasksPovYilFrame.h"

class CTasksPovYilSetClocks : public CTasksPovYilFrame
{
public:
    enum : int {
        IDD = 493,
        IDC_ZONE = 2611, IDC_ZONE_APPLY = 2612,
        IDC_DST = 1817, IDC_DST_APPLY = 2618,
        IDC_MODE_NTP = 2620, IDC_MODE_MANUAL = 2621,
        IDC_SERVER = 2639, IDC_OTHER_SERVER = 2630, IDC_NTP_APPLY = 2626,
        IDC_MONTH = 2640, IDC_DAY = 2642, IDC_DAY_SPIN = 2643, IDC_YEAR = 2644, IDC_YEAR_SPIN = 2645,
        IDC_HOUR = 2646, IDC_HOUR_SPIN = 2647, IDC_MINUTE = 2648, IDC_MINUTE_SPIN = 2649,
        IDC_SECOND = 2651, IDC_SECOND_SPIN = 2650,
        IDC_AM = 2636, IDC_PM = 2637, IDC_24 = 2638, IDC_MANUAL_APPLY = 2631,
        // The framed areas of the settings.
        IDC_ZONE_AREA = 2613, IDC_DST_AREA = 2653, IDC_NTP_AREA = 2623, IDC_MANUAL_AREA = 2628,
    };

    CTasksPovYilSetClocks(IPovYilTable& table, QWidget* pParent = nullptr);

    bool OnInitDialog() override;

    void OnApplyTimeZone();
    void OnApplyDaylightSaving();
    void OnApplyTimeServer();
    void OnApplyClock();

private:
    bool IsNtpMode() const;
    void OnModeChanged();
    // The server the list names, or the typed one for "Other"; false, with a
    // message, when the typed one is no host name or address.
    bool ChosenServer(QString& strServer);
};
