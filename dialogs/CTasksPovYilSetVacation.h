#pragma once
// "Set Vacation": switches the vacation of every IP thermostat of the chosen
// locations on, with one set of settings and one event (a start now or
// later, an end after which the normal schedules return), or off everywhere.
#include "dialogs/CTasksPovYilFrame.h"

class CTasksPovYilSetVacation : public CTasksPovYilFrame
{
public:
    enum : int {
        IDD = 494,
        IDC_START_NOW = 2191, IDC_START_LATER = 2192,
        IDC_START_LABEL = 2194, IDC_END_LABEL = 2195,
        IDC_START_MONTH = 2200, IDC_START_DAY = 2332, IDC_START_DAY_SPIN = 2252, IDC_START_YEAR = 2334,
        IDC_START_YEAR_SPIN = 2253, IDC_START_HOUR = 2336, IDC_START_HOUR_SPIN = 2254, IDC_START_MINUTE = 2338,
        IDC_START_MINUTE_SPIN = 2255, IDC_START_AM = 2210, IDC_START_PM = 2211, IDC_START_24 = 2212,
        IDC_END_MONTH = 2221, IDC_END_DAY = 2340, IDC_END_DAY_SPIN = 2256, IDC_END_YEAR = 2342,
        IDC_END_YEAR_SPIN = 2257, IDC_END_HOUR = 2344, IDC_END_HOUR_SPIN = 2258, IDC_END_MINUTE = 2345,
        IDC_END_MINUTE_SPIN = 2259, IDC_END_AM = 2227, IDC_END_PM = 2228, IDC_END_24 = 2229,
        IDC_ENABLE_ALL = 2197, IDC_DISABLE_ALL = 2199,
        // The framed areas.
        IDC_SETTINGS_AREA = 2196, IDC_START_AREA = 2198, IDC_END_AREA = 2201,
    };

    CTasksPovYilSetVacation(IPovYilTable& table, QWidget* pParent = nullptr);

    bool OnInitDialog() override;

    void OnEnableAll();
    void OnDisableAll();

private:
    bool IsStartLater() const;
    void OnStartModeChanged();
};
