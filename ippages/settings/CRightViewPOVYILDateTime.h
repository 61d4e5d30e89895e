#pragma once
// An IP thermostat's clock: the running module clock, its time zone and
// daylight-saving adjustment, and either synchronisation from a time server
// (with a test and its status) or a date and time set by hand, each shown in
// 12- or 24-hour form. The display form is also what the other pages use.
#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilPageWrites.h"

class CRightViewPOVYILDateTime : public CRightViewPOVYIL
{
public:
    enum : int {
        IDD = 439,
        IDC_CLOCK_CAPTION = 2619, IDC_CLOCK = 2173,
        IDC_ZONE = 2611, IDC_ZONE_APPLY = 2612,
        IDC_DST = 1817, IDC_DST_APPLY = 2618,
        IDC_MODE_NTP = 2620, IDC_MODE_MANUAL = 2621,
        IDC_SERVER = 2639, IDC_OTHER_SERVER = 2630, IDC_NTP_APPLY = 2626, IDC_TEST = 2632, IDC_NTP_STATUS = 2633,
        IDC_NTP_AMPM = 2634, IDC_NTP_24 = 2635,
        IDC_MONTH = 2640, IDC_DAY = 2642, IDC_DAY_SPIN = 2643, IDC_YEAR = 2644, IDC_YEAR_SPIN = 2645,
        IDC_HOUR = 2646, IDC_HOUR_SPIN = 2647, IDC_MINUTE = 2648, IDC_MINUTE_SPIN = 2649,
        IDC_SECOND = 2651, IDC_SECOND_SPIN = 2650,
        IDC_AM = 2636, IDC_PM = 2637, IDC_24 = 2638, IDC_MANUAL_APPLY = 2631,
        // Areas: white groups framed in green, their green bands, and the two
        // mode bands, green while their mode is chosen and grey while not.
        IDC_ZONE_AREA = 2613, IDC_ZONE_BAND = 2614, IDC_DST_AREA = 2653, IDC_DST_BAND = 2654,
        IDC_NTP_AREA = 2623, IDC_NTP_BAND = 2622, IDC_MANUAL_AREA = 2628, IDC_MANUAL_BAND = 2627,
    };

    explicit CRightViewPOVYILDateTime(QWidget* pParent = nullptr);

    void ClearView() override;
    void UpdateView(bool bFull) override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    void StartRefresh() override;
    void StopRefresh() override;
    const SHelpPage* GetHelpPage() const override;

    void OnApplyZone();
    void OnApplyDaylight();
    void OnApplyNtp();
    void OnTest();
    void OnApplyManual();

protected:
    void OnTimer(plat::UINT_PTR nIDEvent) override;

private:
    bool IsNtpMode() const;
    void SetMode(bool bNtp);
    void ShowZone();
    void ShowDaylight();
    // The server, the mode it implies; with bReadStatus and NTP on, its status is read.
    void ShowTimeServer(bool bReadStatus);
    void ShowSyncStatus();
    // bRead: from the thermostat's reply.
    void ShowDisplayMode(bool bRead);
    void ShowClock();
    // The manual fields from the PC's clock, in the display form chosen.
    void FillManualFromPc();
    void SetHourRange(bool bTwelveHour);
    // The server the list names, or the typed one for "Other"; false when the
    // typed one cannot go into a device line.
    bool ChosenServer(QString& strServer);

    CPovYilPageWrites m_writes;
};
