#pragma once
// The "Thermostats" table of IP thermostats, hub of the IP-thermostat engine:
// it owns the agent (its window is the reply window of every IP-thermostat
// command) and the page copy engine, logs thermostats in as their
// connections come up, polls and reconnects them, keeps a failure score per
// thermostat, writes the data log and fans every command result out to the
// windows that subscribed to it.
#include <cstdint>
#include <deque>
#include <set>
#include <unordered_map>
#include <vector>

#include "ipstat/CPovYilAgent.h"
#include "ipstat/CPovYilCopyEngine.h"
#include "shell/CDataLogFiles.h"
#include "shell/CMonitorBar.h"
#include "shell/CMonitorBarListCtrl.h"
#include "shell/CPollSpread.h"
#include "uicore/IPovYilTable.h"

struct SCommandResult;
class CMonitorBarPovYil;
namespace Elements {
struct SPovYilData;
}

class CMonitorBarPovYilListCtrl : public CMonitorBarListCtrl
{
public:
    explicit CMonitorBarPovYilListCtrl(CMonitorBarPovYil* pBar);

    void InsertColumns() override;
    QString GetItemText(std::uintptr_t nData, int nKey) const override;
    int GetItemImage(std::uintptr_t nData) const override;
    int OnCompareItems(std::uintptr_t nData1, std::uintptr_t nData2, int nColumn) const override;

    // The status balloon's text for a thermostat.
    static QString GetStatusText(const Elements::SPovYilData& stat);

protected:
    void OnStatusImageClick(int nRow) override;

private:
    CMonitorBarPovYil* m_pBar;
};

class CMonitorBarPovYil : public CMonitorBar, public IPovYilTable, private IPovYilCopyHost
{
public:
    static constexpr int BAR_ID = 59427;
    static constexpr int IDC_LIST = 1035;
    static constexpr plat::UINT_PTR TIMER_RECONNECT = 10239;
    static constexpr plat::UINT RECONNECT_PERIOD_MS = 60000;
    // The next moment of the polling round under way.
    static constexpr plat::UINT_PTR TIMER_POLL_SLOT = 10240;
    // The moments of a round are taken this many ms at a time: a thousand
    // thermostats a second would otherwise wake the user-interface thread
    // for each, and their replies one by one.
    static constexpr plat::UINT POLL_SLICE_MS = 20;
    // Logins of connections that came up together go out at most this many
    // a period, and a turn waits until the messages queued before it are
    // handled: a thousand thermostats going online at once do not flood the
    // user-interface thread with their replies and the reads that follow.
    static constexpr plat::UINT_PTR TIMER_LOGIN = 10241;
    static constexpr plat::UINT LOGIN_PERIOD_MS = 10;
    static constexpr int LOGINS_PER_PERIOD = 10;
    static constexpr plat::UINT WMU_LOGIN_TURN = 0x80D4;
    // Failed replies add this to a thermostat's score, successes take one off;
    // at the limit the connection is dropped.
    static constexpr int FAILURE_STEP = 10;
    static constexpr int FAILURE_LIMIT = 100;
    // Posted to itself: ask for the credentials of a thermostat (wParam), out
    // of the reply fan-out.
    static constexpr plat::UINT WMU_ASK_CREDENTIALS = 0x80D0;

    explicit CMonitorBarPovYil(QWidget* pParent = nullptr);
    ~CMonitorBarPovYil() override;

    // Rows.
    bool AddStat(uint32_t dwID);
    void RemoveStat(uint32_t dwID);

    // From the main frame.
    void OnConnectionEstablished(uint32_t dwID);
    void OnConnectionStatusChange(uint32_t dwID, int nStatus);
    // From the document, for every completed IP-thermostat command.
    void OnCommandResult(uint32_t dwID, const SCommandResult* pResult);

    // The login request; its sequence number, 0 when it was not sent.
    int SendLogin(uint32_t dwID) override;

    // Windows that receive WMU_POVYIL_RESULT while they are open.
    void Subscribe(plat::HWND hWnd) override;
    void Unsubscribe(plat::HWND hWnd) override;
    bool IsSubscribed(plat::HWND hWnd) const { return m_subscribers.count(hWnd) != 0; }

    void CopyPages(uint32_t dwSource, const std::vector<uint32_t>& targets) override;
    void CancelCopies() override;
    // The project's connections are going: copies under way are dropped.
    void ForgetCopies();

    CPovYilAgent& GetAgent() override { return m_agent; }
    CPovYilCopyEngine& GetCopyEngine() override { return m_copyEngine; }
    CMonitorBarPovYilListCtrl& GetListCtrl() { return m_list; }

    // Appends a line of the thermostat's newest status to its data log.
    void WriteDataLog(uint32_t dwID);
    // The data log file a status taken at that time goes to; empty while the
    // project has no file or the thermostat no location.
    static QString GetDataLogPath(uint32_t dwID, int64_t tTime);

    // What the path of a data log is made of.
    struct SDataLogName
    {
        QString strProject, strLocation, strStat;
        int nYear = 0, nMonth = 0;
        bool operator==(const SDataLogName&) const = default;
    };

    // The thermostat's page of that type (the document's GetChild), remembered
    // for the many look-ups of polling and painting; 0 when it has none.
    uint32_t FindPage(uint32_t dwStat, uint32_t dwType) const;

    // The row's context menu at a point of the list's viewport.
    void OnContextMenu(const QPoint& ptViewport);

    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

protected:
    void OnTimer(plat::UINT_PTR nIDEvent) override;

private:
    // The copy engine's progress and results, on the main frame's status bar.
    void ResetProgress() override;
    void AddProgressRange(int n) override;
    void StepProgress(int n) override;
    void SetStatusText(const QString& strText) override;
    int ShowResults(const CopyOperations& finished) override;

    // Records whether the thermostat answers; its row and the views showing
    // it follow a change.
    void SetUnanswered(uint32_t dwID, bool bUnanswered);
    void OnWriteModuleLogin(uint32_t dwID, const SCommandResult* pResult);
    void OnReadVersion(uint32_t dwID, const SCommandResult* pResult);
    void OnReadDataStatus(uint32_t dwID, const SCommandResult* pResult);
    void ReadInitialSettings(uint32_t dwID);
    void RequestStatus(uint32_t dwID);
    void SyncOptionalPages(uint32_t dwID);
    void ReloadActiveView(uint32_t dwID);
    void ReconnectDisconnected();
    void StartPollRound();
    void PollDue();
    void StopPollRound();
    void PollStat(uint32_t dwID, bool bPollLoggedIn);
    void SendQueuedLogins();
    plat::LRESULT OnAskCredentials(plat::WPARAM wParam);

    CMonitorBarPovYilListCtrl m_list;
    CPovYilAgent m_agent;
    CPovYilCopyEngine m_copyEngine;
    std::set<plat::HWND> m_subscribers;
    CPollSpread m_pollRound;
    // Connections up whose login waits for its turn, in the order they came.
    std::deque<uint32_t> m_loginQueue;
    int m_nLoginsThisPeriod = 0;
    bool m_bLoginTurnPosted = false;
    mutable std::unordered_map<uint64_t, uint32_t> m_pages;
    // Thermostats whose credentials dialog is queued or open.
    std::set<uint32_t> m_credentialsAsked;
    CDataLogFiles m_dataLogs;
    struct SDataLogPath
    {
        SDataLogName name;
        QString strPath;
    };
    std::unordered_map<uint32_t, SDataLogPath> m_dataLogPaths;
};
