#pragma once
// The "Controllers" table of serial controllers: polls each in turn, shows
// its clock, scheduler, next schedule and outdoor broadcast, initialises a
// controller and the controllers behind it when its line comes up, offers to
// set a clock that is far off, and sets every controller's clock once a day
// at 3 o'clock controller time.
#include <QString>
#include <cstdint>
#include <utility>

#include "shell/CMonitorBar.h"
#include "shell/CMonitorBarListCtrl.h"

struct SCommandRequest;
namespace Elements {
struct SControllerKazData;
}

class CMonitorBarControllerListCtrl : public CMonitorBarListCtrl
{
public:
    using CMonitorBarListCtrl::CMonitorBarListCtrl;
    void InsertColumns() override;
    QString GetItemText(std::uintptr_t nData, int nKey) const override;
    int GetItemImage(std::uintptr_t nData) const override;
    int OnCompareItems(std::uintptr_t nData1, std::uintptr_t nData2, int nColumn) const override;

    // The status balloon of a controller: title and text.
    static std::pair<QString, QString> GetStatusBalloon(const Elements::SControllerKazData& kaz);

protected:
    void OnStatusImageClick(int nRow) override;
};

class CMonitorBarController : public CMonitorBar
{
public:
    static constexpr int BAR_ID = 59424;
    static constexpr int IDC_LIST = 1033;
    static constexpr plat::UINT_PTR TIMER_CLOCK_SYNC = 10998;
    static constexpr plat::UINT_PTR TIMER_CLOCK_DISPLAY = 10999;
    static constexpr plat::UINT CLOCK_DISPLAY_MS = 1000;
    // A clock more than this many whole minutes off is offered for setting.
    static constexpr int CLOCK_ASK_MINUTES = 5;
    // Posted to itself: open the clock dialog for a controller (wParam), out
    // of the reply handler that found its clock off.
    static constexpr plat::UINT WMU_OPEN_CLOCK_SYNC = 0x80D1;
    // Posted by the Internet time query of the daily clock setting: wParam 1
    // and lParam the correction in seconds, or wParam 0 when it failed.
    static constexpr plat::UINT WMU_CLOCK_SYNC_CORRECTION = 0x80D2;

    explicit CMonitorBarController(QWidget* pParent = nullptr);
    ~CMonitorBarController() override;

    // (Re)starts the hourly check of the controllers' clocks; also run when
    // the machine's clock was set, since it is due at a full hour of it.
    void ArmClockSyncTimer();
    // The wait from tNow (seconds since 1970) to the first full local hour,
    // plus tNow's second, at least 10 and less than 70 minutes ahead.
    static plat::UINT ClockSyncDelayMs(std::int64_t tNow);

    bool AddController(uint32_t dwID);
    void RemoveController(uint32_t dwID);
    void OnConnectionEstablished(uint32_t dwID);
    void OnConnectionStatusChange(uint32_t dwID, int nStatus);

    // Commands; a record the proxy refuses is freed at once.
    void SendTemperatureScale(uint32_t dwID, int nScale);
    void SendClockScheduler(uint32_t dwID, bool bOn);
    void SendVerboseMode(uint32_t dwID);
    // bAsk: the reply may offer to set a clock that is far off. The reads
    // return their request's sequence number, 0 when it was not sent.
    int RequestClock(uint32_t dwID, bool bAsk);
    void RequestClockScheduler(uint32_t dwID);
    int RequestNextSchedule(uint32_t dwID);
    void RequestOutdoorBroadcast(uint32_t dwID);

    // Polls one controller: reconnects a lost one, else reads its next
    // schedule and its clock.
    void RefreshKAZ(uint32_t dwID);
    void InitializeController(uint32_t dwID);

    void SyncControllerClocks();

    // WMU_REFRESH_CONTROLLER: wParam element id, lParam 1 for a full refresh.
    plat::LRESULT OnRefresh(plat::WPARAM wParam, plat::LPARAM lParam);
    // The row's context menu at a point of the list's viewport.
    void OnContextMenu(const QPoint& ptViewport);

    CMonitorBarControllerListCtrl& GetListCtrl() { return m_list; }

protected:
    const plat::MessageMap* GetMessageMap() const override;
    void OnTimer(plat::UINT_PTR nIDEvent) override;

private:
    void SetControllerClocks(int32_t nCorrection);
    void UpdateViews(uint32_t dwID);
    // A reply that tells whether the controller answers: bits 0 and 7 and the
    // last query on success; offline otherwise.
    Elements::SControllerKazData* OnAnswer(const SCommandRequest& request, const char* pszCaller,
                                           int32_t nExtraBits);

    plat::LRESULT OnCmd_REV(plat::WPARAM wParam);
    plat::LRESULT OnCmd_RNA(plat::WPARAM wParam);
    plat::LRESULT OnCmd_RSC(plat::WPARAM wParam);
    plat::LRESULT OnCmd_WSC(plat::WPARAM wParam);
    plat::LRESULT OnCmd_RCS(plat::WPARAM wParam);
    plat::LRESULT OnCmd_WCS(plat::WPARAM wParam);
    plat::LRESULT OnCmd_ROS(plat::WPARAM wParam);
    plat::LRESULT OnCmd_WTS(plat::WPARAM wParam);
    plat::LRESULT OnCmd_Free(plat::WPARAM wParam);
    plat::LRESULT OnOpenClockSync(plat::WPARAM wParam);
    plat::LRESULT OnClockSyncCorrection(plat::WPARAM wParam, plat::LPARAM lParam);

    CMonitorBarControllerListCtrl m_list;
};
