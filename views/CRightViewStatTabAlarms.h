#pragma once
// "Alarms" page of the wired-thermostat view: the temperature alarm band of
// the indoor and the outdoor sensor, whether each alarm is active now, the
// alarm history of each sensor, and copying the band to the controller's
// other thermostats.
#include <cstdint>

#include "platform/CTabCtrlSSL.h"

class CRightViewStat;

class CRightViewStatTabAlarms : public plat::CTabPageSSL
{
public:
    enum : int {
        IDD = 398,
        IDC_INDOOR_GROUP = 1736,
        IDC_INDOOR_ABOVE_LABEL = 1663,
        IDC_INDOOR_ABOVE = 1653,
        IDC_INDOOR_ABOVE_SPIN = 1655,
        IDC_INDOOR_BELOW_LABEL = 1664,
        IDC_INDOOR_BELOW = 1654,
        IDC_INDOOR_BELOW_SPIN = 1656,
        IDC_INDOOR_ON = 1657,
        IDC_INDOOR_OFF = 1658,
        IDC_INDOOR_ICON = 1480,
        IDC_INDOOR_STATUS = 1665,
        IDC_INDOOR_SHOW = 1660,
        IDC_INDOOR_CLEAR = 1661,
        IDC_OUTDOOR_GROUP = 1737,
        IDC_OUTDOOR_ABOVE_LABEL = 1666,
        IDC_OUTDOOR_ABOVE = 1668,
        IDC_OUTDOOR_ABOVE_SPIN = 1669,
        IDC_OUTDOOR_BELOW_LABEL = 1671,
        IDC_OUTDOOR_BELOW = 1673,
        IDC_OUTDOOR_BELOW_SPIN = 1674,
        IDC_OUTDOOR_ON = 1675,
        IDC_OUTDOOR_OFF = 1676,
        IDC_OUTDOOR_ICON = 1481,
        IDC_OUTDOOR_STATUS = 1677,
        IDC_OUTDOOR_SHOW = 1679,
        IDC_OUTDOOR_CLEAR = 1680,
        IDC_COPY = 1662,
    };
    // Limits an alarm may be set to.
    static constexpr int kLowest = -20;
    static constexpr int kHighest = 132;

    explicit CRightViewStatTabAlarms(CRightViewStat* pView, QWidget* pParent = nullptr);

    void ClearView();
    void SetAllowChanges(bool) {}
    void UpdateView();
    bool IsViewDirty();
    void UpdateStructures();
    void InitializeControls();

    void RefreshAlarmStatus();
    void ShowAlarms(bool bIndoor);
    void ClearHistory(bool bIndoor);
    void OnBtnClickedCopyAlarms();

    bool IsIndoorActive() const { return m_bIndoorActive; }
    bool IsOutdoorActive() const { return m_bOutdoorActive; }

private:
    void OnAlarmSwitch();
    // The sensor's history file; empty while the project was never saved.
    QString HistoryPath(bool bIndoor) const;
    void ShowStatusIcon(int nID, bool bActive);

    CRightViewStat* m_pView;
    uint8_t m_bIndoorActive = 0;
    uint8_t m_bOutdoorActive = 0;
};
