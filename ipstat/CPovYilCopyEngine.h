#pragma once
// Copies the settings of IP-thermostat pages from one thermostat to others:
// for each page it reads every setting of the source from the device, and as
// each read comes back writes the value to the same page of every target. It
// keeps a book of what it sent, counts the replies, records per target page
// whether the copy succeeded, drives the status-bar progress and text, and
// once everything has been answered shows the results, from which failed
// targets can be copied again.
//
// The IP-thermostat table owns it and hands it every command result before
// its subscribers see it. Writes always take the value from the source page
// record, which the agent has refreshed before the result arrives.
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CPovYilAgent;
struct SCommandResult;
struct SPovYilCopyRule;
struct SPovYilSchedulePeriod;
namespace Elements {
struct SPovYilData;
}

// One page copied from one source page to its target pages.
struct CopyOperation
{
    int nPageType = 0;
    int nGroup = -1;
    int nPending = 0;                 // its requests still in the engine's book
    uint32_t dwSource = 0;            // the source page
    std::vector<uint32_t> targets;    // target pages written to, in the order given
    std::vector<uint32_t> scaleSkipped; // target pages left out: another temperature scale
    std::vector<uint32_t> otherScale;   // targets of another scale still in: left out should
                                        // the copy turn out to carry temperatures
    bool bFailed = false;             // a source read failed or could not be sent
    std::map<uint32_t, bool> results; // target page -> its writes succeeded
    int nReadsDone = 0;               // source reads answered with success

    // A target whose copy did not happen: every target of a failed
    // operation, one whose write failed, one left out for its scale.
    bool TargetFailed(uint32_t dwTarget) const;
    // The targets the results list, by id: those with a result, every target
    // when the operation failed, and those left out.
    std::vector<uint32_t> ListedTargets() const;
};

using CopyOperations = std::map<int, std::shared_ptr<CopyOperation>>;

// One line of the results dialog.
struct CopyResultLine
{
    QString strText;
    bool bFailed = false;
};

// What the engine needs of the program around it: the status bar and the
// results dialog. Without a host nothing shows and results are closed.
class IPovYilCopyHost
{
public:
    virtual ~IPovYilCopyHost() = default;
    virtual void ResetProgress() {}
    virtual void AddProgressRange(int n) {}
    virtual void StepProgress(int n) {}
    virtual void SetStatusText(const QString& strText) {}
    // Runs the results dialog; RESULT_RETRY or plat::IDCANCEL.
    virtual int ShowResults(const CopyOperations& finished);
};

class CPovYilCopyEngine
{
public:
    // What the results dialog's Retry button ends it with.
    static constexpr int RESULT_RETRY = 3277;
    // The high balance point a thermostat accepts.
    static constexpr int MAX_HIGH_BALANCE = 118;

    explicit CPovYilCopyEngine(CPovYilAgent& agent);
    ~CPovYilCopyEngine();
    CPovYilCopyEngine(const CPovYilCopyEngine&) = delete;
    CPovYilCopyEngine& operator=(const CPovYilCopyEngine&) = delete;

    void SetHost(IPovYilCopyHost* pHost) { m_pHost = pHost; }

    // Starts copying the source (a thermostat: all copyable pages; a page:
    // that page) to the targets (thermostats or pages of them).
    void CopyPages(uint32_t dwSource, const std::vector<uint32_t>& targets);
    // One target: dragging a page or thermostat onto another in the tree.
    void StartCopy(uint32_t dwSource, uint32_t dwTarget);
    // Every IP-thermostat result; only the engine's own requests concern it.
    void OnCommandComplete(uint32_t dwID, const SCommandResult* pResult);
    // Forgets every outstanding request; what has finished is shown.
    void Cancel();
    // The lines are going (offline, another project): outstanding and
    // finished copies are dropped unseen.
    void Forget();
    bool IsCopying() const { return !m_pending.empty(); }
    // While the progress dialog runs, finished operations wait for it.
    void SetProgressDialogOpen(bool bOpen) { m_bProgressDialogOpen = bOpen; }
    // Completion: status text, busy state and, when all is answered, the results.
    void CheckFinished();

    // The lines of the results dialog, in group order and within it by
    // target page id; and its title.
    static std::vector<CopyResultLine> ResultLines(const CopyOperations& finished);
    static QString ResultsTitle(const CopyOperations& finished);

private:
    struct PeriodRead
    {
        int nNumber;   // schedule period or relay event, 1 to 4
        QString strDay;
        int nGroup;
    };
    using OperationPtr = std::shared_ptr<CopyOperation>;

    void CopyPage(uint32_t dwType, uint32_t dwSourcePage, const std::vector<uint32_t>& targets);
    std::vector<uint32_t> GetTargetPages(uint32_t dwType, uint32_t dwSourceStat,
                                         const std::vector<uint32_t>& targets) const;
    OperationPtr NewOperation(uint32_t dwType, uint32_t dwSourcePage, const std::vector<uint32_t>& targets);
    // Books a sent request of the operation. A request that was not sent
    // fails the operation, or for a write only its target page.
    void AddPending(int nSeq, const OperationPtr& pOp, uint32_t dwTarget = 0);
    void Step(int n);

    // Readers: send the page's reads and book them.
    void ReadRules(const OperationPtr& pOp, const std::vector<const SPovYilCopyRule*>& rules);
    void ReadSchedule(const OperationPtr& pOp);
    void ReadEvents(const OperationPtr& pOp);
    void ReadRelaySchedule(const OperationPtr& pOp);
    std::vector<const SPovYilCopyRule*> RulesFor(int nPageType, const Elements::SPovYilData& source) const;

    // Writers: a source read came back.
    void OnSourceReply(const OperationPtr& pOp, const SCommandResult& result);
    void WriteRule(const OperationPtr& pOp, const SPovYilCopyRule& rule);
    void WriteScheduleIfComplete(const OperationPtr& pOp);
    static const SPovYilSchedulePeriod* FindPeriod(uint32_t dwSchedule, const PeriodRead& read);
    bool CheckScheduleSetpoints(uint32_t dwSourcePage, uint32_t dwTargetPage, QString& strList) const;
    void WriteEvent(const OperationPtr& pOp, const SCommandResult& result, int nIndex);
    void WriteRelayEvent(const OperationPtr& pOp, const PeriodRead& read);
    void ReadRelayFollowUp(const OperationPtr& pOp);
    void LeaveOutOtherScaleForDamper(const OperationPtr& pOp);

    void UpdateStatusText();
    void UpdateBusy();
    void Retry(const CopyOperations& finished);

    CPovYilAgent* m_pAgent;
    IPovYilCopyHost* m_pHost = nullptr;
    int m_nLastGroup = 0;
    std::map<int, OperationPtr> m_pending;   // sequence number -> its operation
    CopyOperations m_finished;               // group -> operation, not yet shown
    std::map<int, PeriodRead> m_periodReads; // sequence number -> schedule period or relay event read
    std::map<int, int> m_eventReads;         // sequence number -> events entry index
    bool m_bProgressDialogOpen = false;
    bool m_bRetrying = false;                // a retry starts its copies: show one result at the end
    bool m_bHoldsBusy = false;
};

// Whether the thermostat's firmware knows the hold-override-until-unoccupied
// setting: "V<major>.<minor>", 2.7 or later when wired, 7.0 or later on WiFi.
bool IsNewPovYilFirmware(const Elements::SPovYilData& stat);
