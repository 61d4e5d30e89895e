#pragma once
// Downloads the project's schedules into the serial controllers: all of them
// or only those changed since the last download, one request per connected
// controller and per relay module, all at once. Each controller's thread
// sends and verifies its schedules and reports every step; the dialog counts
// them, can cancel between schedules, and clears the changed flags of the
// schedules sent only when every download succeeded.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "dialogs/CDeviceDialog.h"
#include "model/ScheduleListItem.h"

class CSendSchedulesDlg : public CDeviceDialog
{
public:
    enum : int {
        IDD = 268,
        IDC_GO = 1785,
        IDC_HEADING = 1425,
        IDC_PICTURE = 1480,
        IDC_PROGRESS = 1156,
        IDC_CONTROLLERS = 1580,
        IDC_GLOBAL_SCHEDULES = 1581,
        IDC_STAT_SCHEDULES = 1582,
        IDC_RELAY_SCHEDULES = 1583,
        IDC_RELAYS = 1521,
        IDC_SEND_ALL = 1632,
        IDC_SEND_CHANGED = 1633,
        IDC_STATUS = 1603,
    };

    explicit CSendSchedulesDlg(QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    void OnCancel() override;

    // The order a controller takes a list in: by time of day, recurring
    // events before run-once ones, then by address.
    static void SortScheduleList(std::vector<ScheduleListItem>& items);

    int GetRequestsSent() const { return m_nSent; }
    int GetRepliesReceived() const { return m_nReplies; }
    bool IsDone() const { return m_bDone != 0; }
    bool IsCancelling() const { return m_bCancelling != 0; }

protected:
    const plat::MessageMap* GetMessageMap() const override;

private:
    void OnGo();
    void SetFinished();
    void StepProgress();
    plat::LRESULT OnCmd_WTC(plat::WPARAM wParam);
    plat::LRESULT OnScheduleProgress(plat::WPARAM wParam);

    int m_nReplies = 0;
    int m_nSent = 0;
    int64_t m_tStart = 0;
    int m_nControllersOffline = 0;
    int m_nRelaysOffline = 0;
    uint8_t m_bDone = 0;
    uint8_t m_bFailed = 0;
    uint8_t m_bCancelling = 0;
    // The targets whose download went out: only their schedules are sent.
    std::vector<uint32_t> m_sentTargets;
    // The cancel flag of each outstanding download, by element id; the
    // controller thread reads it between schedules.
    std::map<uint32_t, std::shared_ptr<std::atomic<bool>>> m_outstanding;
};
