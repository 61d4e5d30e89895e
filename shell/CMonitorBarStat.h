#pragma once
// The "Thermostats" table of wired thermostats: polls them one at a time,
// shows their live state, raises temperature alarms and writes the monthly
// trend file, the alarm history and the monthly override log of the project.
#include <QColor>
#include <QString>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "shell/CMonitorBar.h"
#include "shell/CMonitorBarListCtrl.h"

namespace Elements {
struct SThermostatData;
}

class CMonitorBarStatListCtrl : public CMonitorBarListCtrl
{
public:
    // The row being polled.
    static constexpr QRgb POLLED_ROW_COLOUR = qRgb(180, 230, 255);

    using CMonitorBarListCtrl::CMonitorBarListCtrl;
    void InsertColumns() override;
    QString GetItemText(std::uintptr_t nData, int nKey) const override;
    int GetItemImage(std::uintptr_t nData) const override;
    QColor OnGetCellBkColor(std::uintptr_t nData, int nKey) const override;
    int OnCompareItems(std::uintptr_t nData1, std::uintptr_t nData2, int nColumn) const override;

    uint32_t GetPolledID() const { return m_dwPolledID; }
    void SetPolledID(uint32_t dwID) { m_dwPolledID = dwID; }

    // The status balloon of a thermostat: title and text.
    static std::pair<QString, QString> GetStatusBalloon(const Elements::SThermostatData& stat);

protected:
    void OnStatusImageClick(int nRow) override;

private:
    uint32_t m_dwPolledID = 0;
};

class CMonitorBarStat : public CMonitorBar
{
public:
    static constexpr int BAR_ID = 59426;
    static constexpr int IDC_LIST = 1035;
    // One timer checks the snooze times of every thermostat, each side its own.
    static constexpr plat::UINT_PTR TIMER_SNOOZE = 10001;
    static constexpr plat::UINT SNOOZE_TICK_MS = 1000;

    explicit CMonitorBarStat(QWidget* pParent = nullptr);

    bool AddStat(uint32_t dwID);
    void RemoveStat(uint32_t dwID);
    // Shows the thermostats of one controller, unless it is shown already.
    void ShowControllerThermostats(uint32_t dwControllerID, const std::vector<uint32_t>& ids);
    void ResetRoundRobin() { m_nRoundRobin = 0; }
    uint32_t GetShownController() const { return m_dwShownController; }
    CMonitorBarStatListCtrl& GetListCtrl() { return m_list; }

    // Polls one thermostat now: status, LEDs when it has them, override.
    void RefreshStat(uint32_t dwID);
    // Reads the thermostat's outdoor sensor.
    void RefreshRemoteSensors(uint32_t dwID);

    // WMU_REFRESH_STAT: wParam element id, lParam 1 to read the outdoor sensor first.
    plat::LRESULT OnRefresh(plat::WPARAM wParam, plat::LPARAM lParam);
    // WMU_SNOOZE_INDOOR_ALARM and WMU_SNOOZE_OUTDOOR_ALARM from the alarm pop-up:
    // wParam element id, lParam snooze seconds (0 acknowledges).
    plat::LRESULT OnAlarmInSnooze(plat::WPARAM wParam, plat::LPARAM lParam);
    plat::LRESULT OnAlarmOutSnooze(plat::WPARAM wParam, plat::LPARAM lParam);

    // The project's files; empty while the project has no file.
    static QString GetTrendFilePath(int64_t tTime);
    static QString GetAlarmFilePath(uint32_t dwID, bool bIndoor);
    static QString GetOverrideFilePath(int64_t tTime);

protected:
    const plat::MessageMap* GetMessageMap() const override;
    void OnTimer(plat::UINT_PTR nIDEvent) override;

private:
    void Poll();
    void PollDueSnoozes();
    void MarkPolledRow(uint32_t dwID);
    void UpdateViews(uint32_t dwID);

    plat::LRESULT OnCmd_RAS(plat::WPARAM wParam);
    plat::LRESULT OnCmd_RISOS(plat::WPARAM wParam);
    plat::LRESULT OnCmd_RLFLW(plat::WPARAM wParam);
    plat::LRESULT OnCmd_RLT(plat::WPARAM wParam);
    void OnAlarmSnooze(uint32_t dwID, bool bIndoor, int nSeconds, const char* pszCaller);

    void CheckAlarms(uint32_t dwID);
    void ShowAlarmDialog(uint32_t dwID, bool bIndoor);

    void StoreTrendToDisk(uint32_t dwID);
    void StoreAlarmToDisk(uint32_t dwID, bool bIndoor);
    void StoreOverrideToDisk(uint32_t dwID);

    CMonitorBarStatListCtrl m_list;
    uint32_t m_dwShownController = 0;
    // Snoozed alarms by thermostat and side (true indoor): the snooze length
    // and when the thermostat was last polled for it.
    struct SSnooze
    {
        int nSeconds = 0;
        int64_t tLastPoll = 0;
    };
    std::map<std::pair<uint32_t, bool>, SSnooze> m_snoozes;
};
