/*
 * Copies IP-thermostat pages by reading each setting of the source page from the device and, as
 * each reply comes back, writing the refreshed source value to the matching page of every target.
 * CopyPages splits a thermostat into its pages. CopyPage resolves the target pages, sorts them by
 * temperature scale, creates a CopyOperation with its own group number and hands it to a reader.
 * Every sent request is booked by sequence number in m_pending, and OnCommandComplete sends source
 * replies to the writers and target replies into the per-target results. Once the book is empty,
 * CheckFinished passes all finished operations to the host's results dialog, whose Retry copies
 * the failed targets again.
 */
#include "ipstat/CPovYilCopyEngine.h"

#include <algorithm>

#include "comm/PovYilCommand.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/PovYilCopyRules.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/FirmwareVersion.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilData.h"
#include "model/SPovYilEventData.h"
#include "model/SPovYilRelayData.h"
#include "model/SPovYilScheduleData.h"
#include "platform/CJovSettings.h"
#include "platform/DialogIds.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/TraceLog.h"

using namespace Elements;
using plat::DWORD;

namespace {

// Shorthand for the document that every lookup in this file goes through.
CJovDoc* Doc()
{
    return CJovDoc::GetDoc();
}

const char16_t* const kDays[] = {u"MO", u"TU", u"WE", u"TH", u"FR", u"SA", u"SU"};
constexpr int kPeriodsPerDay = 4;
// 7 days × 4 periods = 28; WriteScheduleIfComplete writes only when exactly this many period reads
// of one group came back.
constexpr int kPeriodReads = 7 * kPeriodsPerDay;

// The thermostat a page belongs to.
SPovYilData* OwnerOf(DWORD dwPage)
{
    // Goes through the page's parent id; callers treat a null result as a page without a
    // thermostat.
    return Doc()->GetPovYilData(Doc()->GetParentID(dwPage));
}

// A thermostat's temperature scale code, 0 while unknown.
int ScaleOf(const SPovYilData& stat)
{
    // The scale comes from the thermostat's basic-configuration child page; without that page the
    // result is 0, which CopyPage treats as matching any scale.
    const SPovYilConfigBasicData* pConfig = Doc()->GetPovYilConfigBasicData(Doc()->GetChild(stat.dwID, ET_POVYIL_CONFIG_BASIC));
    return pConfig ? pConfig->nScale : 0;
}

// Maps a two-letter day code to its full name for the setpoint report; an unknown code comes back
// unchanged, so "XX" stays "XX".
QString DayName(const QString& strCode)
{
    static const std::pair<const char16_t*, const char16_t*> names[] = {
        {u"SU", u"Sunday"},   {u"MO", u"Monday"}, {u"TU", u"Tuesday"}, {u"WE", u"Wednesday"},
        {u"TH", u"Thursday"}, {u"FR", u"Friday"}, {u"SA", u"Saturday"},
    };
    for (const auto& [code, name] : names)
        if (strCode == QStringView(code))
            return QString::fromUtf16(name);
    return strCode;
}

bool IsEventRead(int nCmd)
{
    // Relies on the six event reads having consecutive command numbers from CMD_RMCA_E to
    // CMD_RMSP_S.
    return nCmd >= CMD_RMCA_E && nCmd <= CMD_RMSP_S;
}

// The pages a whole thermostat copies, in this order; events or vacation
// by the source's E flag.
const uint32_t kThermostatPages[] = {ET_POVYIL_SCHEDULE,     ET_POVYIL_EVENT,     ET_POVYIL_CONFIG_BASIC,
                                     ET_POVYIL_ALERTS,       ET_POVYIL_ALERT_DELAYS, ET_POVYIL_EMAIL,
                                     ET_POVYIL_DATE_TIME,    ET_POVYIL_REMOTE,    ET_POVYIL_RELAY};

// Pages whose settings are temperatures in the thermostat's own scale. The
// relay page holds some only while its function is the damper's (its outdoor
// limits); the engine decides that from the function read.
bool HoldsTemperatures(uint32_t dwType)
{
    switch (dwType) {
    case ET_POVYIL_SCHEDULE:
    case ET_POVYIL_VACATION:
    case ET_POVYIL_EVENT:
    case ET_POVYIL_CONFIG_BASIC:
    case ET_POVYIL_ALERTS:
        // These pages go only to targets of the source's scale; every other page goes to all
        // targets.
        return true;
    default:
        return false;
    }
}

bool IsCopyablePage(uint32_t dwType)
{
    // Vacation is tested on its own because kThermostatPages holds the event page in that slot.
    return dwType == ET_POVYIL_VACATION
           || std::find(std::begin(kThermostatPages), std::end(kThermostatPages), dwType) != std::end(kThermostatPages);
}

} // namespace

// ---------------------------------------------------------------- operation

bool CopyOperation::TargetFailed(uint32_t dwTarget) const
{
    // A target skipped for its scale fails even though it never got a result. After a failed read
    // every target fails whatever its writes did; otherwise only a target whose result is false
    // fails, and one without any result does not.
    if (std::find(scaleSkipped.begin(), scaleSkipped.end(), dwTarget) != scaleSkipped.end())
        return true;
    if (bFailed)
        return std::find(targets.begin(), targets.end(), dwTarget) != targets.end();
    const auto it = results.find(dwTarget);
    return it != results.end() && !it->second;
}

std::vector<uint32_t> CopyOperation::ListedTargets() const
{
    // The set drops duplicates and sorts by id, so the list follows id order, not the order the
    // targets were given.
    std::set<uint32_t> ids(scaleSkipped.begin(), scaleSkipped.end());
    for (const auto& [dwTarget, bOk] : results)
        ids.insert(dwTarget);
    if (bFailed)
        ids.insert(targets.begin(), targets.end());
    return {ids.begin(), ids.end()};
}

int IPovYilCopyHost::ShowResults(const CopyOperations&)
{
    // The base host never runs a dialog; IDCANCEL keeps CheckFinished from starting a retry.
    return plat::IDCANCEL;
}

// ---------------------------------------------------------------- engine

CPovYilCopyEngine::CPovYilCopyEngine(CPovYilAgent& agent) : m_pAgent(&agent) {}

CPovYilCopyEngine::~CPovYilCopyEngine()
{
    // Releases a hold still taken at destruction, so polling does not stay paused after the engine
    // is gone.
    if (m_bHoldsBusy)
        ReleaseBusy();
}

void CPovYilCopyEngine::CopyPages(uint32_t dwSource, const std::vector<uint32_t>& targets)
{
    CJovDoc* pDoc = Doc();
    // Nothing is copied while closing or offline, for a zero source, or without a document.
    if (g_bClosing || g_bWorkOffline || dwSource == 0 || !pDoc)
        return;
    const uint32_t dwType = pDoc->GetElementType(dwSource);
    if (dwType == ET_POVYIL) {
        const SPovYilData* pStat = pDoc->GetPovYilData(dwSource);
        for (uint32_t dwPage : kThermostatPages) {
            // The event slot becomes vacation unless the source's E flag is 1, and also when the
            // source record is missing; each page becomes its own operation and group.
            if (dwPage == ET_POVYIL_EVENT && !(pStat && pStat->bEFlag == 1))
                dwPage = ET_POVYIL_VACATION;
            // CopyPage returns at once for a zero page id or a page without a thermostat, so such
            // a page adds no operation.
            CopyPage(dwPage, pDoc->GetChild(dwSource, dwPage), targets);
        }
    } else if (IsCopyablePage(dwType)) {
        CopyPage(dwType, dwSource, targets);
    }
    // Called even when nothing was sent, so operations that finished at once, with every target
    // skipped or a read refused, still reach the results.
    CheckFinished();
}

void CPovYilCopyEngine::StartCopy(uint32_t dwSource, uint32_t dwTarget)
{
    CopyPages(dwSource, {dwTarget});
}

std::vector<uint32_t> CPovYilCopyEngine::GetTargetPages(uint32_t dwType, uint32_t dwSourceStat,
                                                        const std::vector<uint32_t>& targets) const
{
    CJovDoc* pDoc = Doc();
    std::vector<uint32_t> pages;
    for (uint32_t dwTarget : targets) {
        const uint32_t dwTargetType = pDoc->GetElementType(dwTarget);
        uint32_t dwPage = 0;
        // A target of the wanted page type is used as it is. A thermostat, or another page of one,
        // maps to that thermostat's page of the wanted type, so copying a schedule onto a target's
        // alerts page writes that thermostat's schedule page.
        if (dwTargetType == dwType) {
            dwPage = dwTarget;
        } else {
            const uint32_t dwStat = dwTargetType == ET_POVYIL ? dwTarget : pDoc->GetParentID(dwTarget);
            // When the resolved element is not an IP thermostat, no page is found and the target
            // is dropped.
            if (pDoc->GetElementType(dwStat) == ET_POVYIL)
                dwPage = pDoc->GetChild(dwStat, dwType);
        }
        // A page of the source itself would copy onto itself; one named twice is written once.
        if (dwPage == 0 || pDoc->GetParentID(dwPage) == dwSourceStat
            || std::find(pages.begin(), pages.end(), dwPage) != pages.end())
            continue;
        pages.push_back(dwPage);
    }
    return pages;
}

CPovYilCopyEngine::OperationPtr CPovYilCopyEngine::NewOperation(uint32_t dwType, uint32_t dwSourcePage,
                                                                 const std::vector<uint32_t>& targets)
{
    auto pOp = std::make_shared<CopyOperation>();
    pOp->nPageType = int(dwType);
    // Group numbers start at 1 and rise with every operation for the engine's lifetime; they key
    // m_finished and tag period reads, so replies of two schedule copies never mix.
    pOp->nGroup = ++m_nLastGroup;
    pOp->dwSource = dwSourcePage;
    pOp->targets = targets;
    return pOp;
}

void CPovYilCopyEngine::CopyPage(uint32_t dwType, uint32_t dwSourcePage, const std::vector<uint32_t>& targets)
{
    CJovDoc* pDoc = Doc();
    const SPovYilData* pSource = dwSourcePage ? OwnerOf(dwSourcePage) : nullptr;
    if (!pSource)
        return;
    // An event copy needs the source's event record, because ReadEvents takes its entry count from
    // it.
    if (dwType == ET_POVYIL_EVENT && !pDoc->GetPovYilEventData(dwSourcePage))
        return;
    const std::vector<uint32_t> pages = GetTargetPages(dwType, pSource->dwID, targets);
    // When every target resolves away or onto the source thermostat, there is no operation and no
    // result line.
    if (pages.empty())
        return;

    // Setpoints and thresholds are plain numbers in the thermostat's own
    // scale: they would mean other temperatures on a thermostat of the other.
    // Pages without a temperature go to every target.
    std::vector<uint32_t> sameScale, otherScale;
    const int nSourceScale = ScaleOf(*pSource);
    // A scale of 0 on either side counts as the same scale, so a thermostat whose scale is unknown
    // is still written. With source scale A and target B the target goes to otherScale; with
    // source A and target 0 it goes to sameScale.
    for (uint32_t dwPage : pages) {
        const SPovYilData* pTarget = OwnerOf(dwPage);
        const int nScale = pTarget ? ScaleOf(*pTarget) : 0;
        (nSourceScale && nScale && nScale != nSourceScale ? otherScale : sameScale).push_back(dwPage);
    }
    const bool bTemperatures = HoldsTemperatures(dwType);
    // Temperature pages are written only to same-scale targets and list the rest as skipped; other
    // pages keep every target.
    const OperationPtr pOp = NewOperation(dwType, dwSourcePage, bTemperatures ? sameScale : pages);
    if (bTemperatures)
        pOp->scaleSkipped = otherScale;
    else if (dwType == ET_POVYIL_RELAY)
        pOp->otherScale = otherScale; // decided by the function the source runs
    const std::vector<uint32_t>& writable = pOp->targets;
    if (writable.empty()) {
        m_finished[pOp->nGroup] = pOp; // nothing to send; the results report the skipped
        return;
    }

    switch (dwType) {
    case ET_POVYIL_SCHEDULE: ReadSchedule(pOp); break;
    case ET_POVYIL_EVENT: ReadEvents(pOp); break;
    // Every other page is copied setting by setting through the rule table.
    default: ReadRules(pOp, RulesFor(int(dwType), *pSource)); break;
    }
    // Each booked read is one progress unit for itself plus one for each target write it leads to:
    // 3 targets and 28 schedule reads add 4 × 28 = 112.
    if (pOp->nPending > 0 && m_pHost)
        m_pHost->AddProgressRange((int(writable.size()) + 1) * pOp->nPending);
}

std::vector<const SPovYilCopyRule*> CPovYilCopyEngine::RulesFor(int nPageType,
                                                                             const SPovYilData& source) const
{
    std::vector<const SPovYilCopyRule*> rules;
    for (const SPovYilCopyRule& rule : PovYilCopyRules()) {
        // Rules come in table order. A gate closed for the source drops the rule entirely, and
        // WriteRule checks the same gate again for each target.
        if (rule.nPageType != nPageType || !IsCopyGateOpen(rule.gate, source))
            continue;
        rules.push_back(&rule);
        if (rule.nRead == CMD_RMRF)
            break; // the rest follows from its reply
    }
    return rules;
}

void CPovYilCopyEngine::AddPending(int nSeq, const OperationPtr& pOp, uint32_t dwTarget)
{
    // A nonzero sequence number is a sent request; booking it means its reply must arrive through
    // OnCommandComplete before the operation can finish.
    if (nSeq != 0) {
        ++pOp->nPending;
        m_pending[nSeq] = pOp;
        return;
    }
    // A write that could not be sent fails its own target; a read, the whole page.
    if (dwTarget != 0) {
        pOp->results[dwTarget] = false;
        return;
    }
    pOp->bFailed = true;
    // A failed read with nothing outstanding finishes the operation now, since no reply will come
    // to finish it.
    if (pOp->nPending == 0)
        m_finished[pOp->nGroup] = pOp;
}

void CPovYilCopyEngine::Step(int n)
{
    // Zero and negative counts are ignored, as with Step(0) for an operation without targets.
    if (m_pHost && n > 0)
        m_pHost->StepProgress(n);
}

// ---------------------------------------------------------------- readers

void CPovYilCopyEngine::ReadRules(const OperationPtr& pOp, const std::vector<const SPovYilCopyRule*>& rules)
{
    // Each rule reads from the source page; the reply's command number later finds the rule again
    // through FindPovYilCopyRule.
    for (const SPovYilCopyRule* pRule : rules)
        AddPending(pRule->pfnRead(*m_pAgent, pOp->dwSource), pOp);
}

void CPovYilCopyEngine::ReadSchedule(const OperationPtr& pOp)
{
    for (const char16_t* pszDay : kDays) {
        for (int nPeriod = 1; nPeriod <= kPeriodsPerDay; ++nPeriod) {
            // The record carries the day and period the agent is to read.
            auto pRecord = std::make_unique<SPovYilSchedulePeriod>(QString::fromUtf16(pszDay));
            pRecord->nPeriod = nPeriod;
            const int nSeq = m_pAgent->Read<CMD_RSCH>(pOp->dwSource, pRecord); // a refused record is freed with pRecord
            // Only sent reads are remembered, so WriteScheduleIfComplete can later find their
            // period in the source page; a refused read still fails the operation through
            // AddPending.
            if (nSeq != 0)
                m_periodReads[nSeq] = {nPeriod, QString::fromUtf16(pszDay), pOp->nGroup};
            AddPending(nSeq, pOp);
        }
    }
}

namespace {

template <int R, class Record>
int ReadEventEntry(CPovYilAgent& agent, DWORD dwPage, int nIndex)
{
    // An empty record tagged with the entry index is passed to the agent's read R; the result is
    // that read's sequence number.
    auto pRecord = std::make_unique<Record>();
    pRecord->nEvent = nIndex;
    return agent.Read<R>(dwPage, pRecord);
}

} // namespace

void CPovYilCopyEngine::ReadEvents(const OperationPtr& pOp)
{
    using Cal = SPovYilEventData::CalendarEvent;
    using Spec = SPovYilEventData::SpecialEvent;
    // The Start Now rule looks at the running event: a fresh status first.
    m_pAgent->Read<CMD_RAS>(Doc()->GetParentID(pOp->dwSource));
    // The count comes from the event page record as it stands; CopyPage has checked that this
    // record exists.
    const int nCount = Doc()->GetPovYilEventData(pOp->dwSource)->nEventCount;
    for (int i = 0; i < nCount; ++i) {
        // Six reads per entry: event, settings and status, both calendar and special. Two entries
        // send 12 reads.
        const int sequences[] = {
            ReadEventEntry<CMD_RMCA_E, Cal>(*m_pAgent, pOp->dwSource, i),
            ReadEventEntry<CMD_RMCA_P, SPovYilEventSettings>(*m_pAgent, pOp->dwSource, i),
            ReadEventEntry<CMD_RMCA_S, SPovYilEventStatus>(*m_pAgent, pOp->dwSource, i),
            ReadEventEntry<CMD_RMSP_E, Spec>(*m_pAgent, pOp->dwSource, i),
            ReadEventEntry<CMD_RMSP_P, SPovYilEventSettings>(*m_pAgent, pOp->dwSource, i),
            ReadEventEntry<CMD_RMSP_S, SPovYilEventStatus>(*m_pAgent, pOp->dwSource, i),
        };
        for (int nSeq : sequences) {
            // The index is remembered by sequence number so OnSourceReply can tell WriteEvent
            // which entry came back.
            if (nSeq != 0)
                m_eventReads[nSeq] = i;
            AddPending(nSeq, pOp);
        }
    }
}

void CPovYilCopyEngine::ReadRelaySchedule(const OperationPtr& pOp)
{
    // Counted separately because CopyPage added its progress before the function reply was known;
    // only the reads actually sent are added here.
    int nSent = 0;
    for (const char16_t* pszDay : kDays) {
        for (int nEvent = 1; nEvent <= kPeriodsPerDay; ++nEvent) {
            auto pRecord = std::make_unique<SPovYilRelayEvent>(QString::fromUtf16(pszDay));
            pRecord->nEvent = nEvent;
            const int nSeq = m_pAgent->Read<CMD_RR>(pOp->dwSource, pRecord);
            if (nSeq != 0) {
                // Shares m_periodReads with schedule reads; the group keeps them apart, and
                // OnSourceReply matches relay ones by CMD_RR.
                m_periodReads[nSeq] = {nEvent, QString::fromUtf16(pszDay), pOp->nGroup};
                ++nSent;
            }
            AddPending(nSeq, pOp);
        }
    }
    if (m_pHost && nSent)
        m_pHost->AddProgressRange((int(pOp->targets.size()) + 1) * nSent);
}

// The damper's set-up holds outdoor temperature limits: a thermostat of the
// other scale keeps its relay page as it is, function included.
void CPovYilCopyEngine::LeaveOutOtherScaleForDamper(const OperationPtr& pOp)
{
    const SPovYilRelayData* pRelay = Doc()->GetPovYilRelayData(pOp->dwSource);
    if (pOp->otherScale.empty() || !pRelay || !pRelay->pFunction
        || pRelay->pFunction->strText.compare(u"DAMPER", Qt::CaseInsensitive) != 0)
        return;
    // Each target drops out of targets before WriteRule runs for the function, so it gets no relay
    // writes at all and is listed as skipped for its scale.
    for (uint32_t dwTarget : pOp->otherScale) {
        std::erase(pOp->targets, dwTarget);
        pOp->scaleSkipped.push_back(dwTarget);
        Step(1); // its function write
    }
    // Once cleared, the early return above keeps a repeated function reply from moving targets
    // again.
    pOp->otherScale.clear();
}

void CPovYilCopyEngine::ReadRelayFollowUp(const OperationPtr& pOp)
{
    const SPovYilRelayData* pRelay = Doc()->GetPovYilRelayData(pOp->dwSource);
    if (!pRelay || !pRelay->pFunction)
        return;
    const QString strFunction = pRelay->pFunction->strText.toUpper();
    // A scheduled relay copies its 28 day events instead of one settings read.
    if (strFunction == u"SCH") {
        ReadRelaySchedule(pOp);
        return;
    }
    int nRead = 0;
    // The function name is compared in upper case, so "damper" matches too; any other function
    // reads nothing more.
    if (strFunction == u"DAMPER")
        nRead = CMD_RMDS;
    else if (strFunction == u"HUM")
        nRead = CMD_RMHS;
    else if (strFunction == u"DEHUM")
        nRead = CMD_RMDHS;
    else if (strFunction == u"AUX")
        nRead = CMD_RMRLS;
    // When the rule table has no rule for the read, the copy ends with the function and the rules
    // read before it.
    const SPovYilCopyRule* pRule = nRead ? FindPovYilCopyRule(nRead) : nullptr;
    if (!pRule)
        return;
    const int nSeq = pRule->pfnRead(*m_pAgent, pOp->dwSource);
    AddPending(nSeq, pOp);
    // One unit for the read plus one for each target write, as in CopyPage's accounting.
    if (nSeq != 0 && m_pHost)
        m_pHost->AddProgressRange(int(pOp->targets.size()) + 1);
}

// ---------------------------------------------------------------- replies

void CPovYilCopyEngine::OnCommandComplete(uint32_t dwID, const SCommandResult* pResult)
{
    if (!pResult || g_bClosing || g_bWorkOffline)
        return;
    const auto it = m_pending.find(pResult->nSeq);
    // Replies whose sequence number is not in the book, whether other requests or ones dropped by
    // Cancel, are ignored.
    if (it == m_pending.end())
        return;
    const OperationPtr pOp = it->second;
    Step(1);
    // The replying element decides: a reply from the source page is a read, a reply from any other
    // element is a write to that target.
    if (dwID != pOp->dwSource) {
        // One failed write fails the target's copy, whatever its other writes did.
        const bool bOk = pResult->nResult == 1;
        const auto result = pOp->results.find(dwID);
        if (result == pOp->results.end())
            pOp->results[dwID] = bOk;
        else
            result->second = result->second && bOk;
    } else {
        OnSourceReply(pOp, *pResult);
    }
    // A message box of a writer may have let a cancel through meanwhile.
    if (m_pending.erase(pResult->nSeq) && --pOp->nPending == 0)
        m_finished[pOp->nGroup] = pOp;
    // Runs after every reply, so the status text and busy state follow the book while operations
    // are still open.
    CheckFinished();
}

void CPovYilCopyEngine::OnSourceReply(const OperationPtr& pOp, const SCommandResult& result)
{
    // A reply that is not whole counts as a failed read: the operation fails and its target writes
    // are stepped off at once.
    const bool bOk = result.IsWhole();
    if (bOk) {
        ++pOp->nReadsDone;
    } else {
        pOp->bFailed = true;
        Step(int(pOp->targets.size())); // the writes that will not be sent
    }

    // Schedule periods are never written one at a time. WriteScheduleIfComplete still runs on the
    // last reply after a failure, so it can step off the remaining progress.
    if (result.nCmd == CMD_RSCH) {
        // The last one decides (the current reply is still in the book).
        if (pOp->nPending == 1)
            WriteScheduleIfComplete(pOp);
        return;
    }
    if (IsEventRead(result.nCmd)) {
        const auto it = m_eventReads.find(result.nSeq);
        if (it == m_eventReads.end())
            return;
        const int nIndex = it->second;
        // The index is taken out whether or not the read succeeded; only a whole reply writes the
        // entry.
        m_eventReads.erase(it);
        if (bOk)
            WriteEvent(pOp, result, nIndex);
        return;
    }
    if (result.nCmd == CMD_RR) {
        const auto it = m_periodReads.find(result.nSeq);
        // A relay event read booked by another group is left for that group.
        if (it == m_periodReads.end() || it->second.nGroup != pOp->nGroup)
            return;
        const PeriodRead read = it->second;
        m_periodReads.erase(it);
        if (bOk)
            WriteRelayEvent(pOp, read);
        return;
    }
    // For the other rule reads, a failed read writes nothing.
    if (!bOk)
        return;
    if (const SPovYilCopyRule* pRule = FindPovYilCopyRule(result.nCmd)) {
        // The damper check runs before WriteRule, so targets of the other scale do not get the
        // function write; the follow-up read is skipped once no target is left.
        if (pRule->nRead == CMD_RMRF)
            LeaveOutOtherScaleForDamper(pOp);
        WriteRule(pOp, *pRule);
        if (pRule->nRead == CMD_RMRF && !pOp->targets.empty())
            ReadRelayFollowUp(pOp);
    }
}

void CPovYilCopyEngine::WriteRule(const OperationPtr& pOp, const SPovYilCopyRule& rule)
{
    CJovDoc* pDoc = Doc();
    const SDataHeader* pSource = pDoc->GetElement(pOp->dwSource);
    if (!pSource)
        return;
    for (uint32_t dwTarget : pOp->targets) {
        const SPovYilData* pStat = OwnerOf(dwTarget);
        std::unique_ptr<SPovYilValue> pValue = rule.pfnValue(*pSource);
        // A missing thermostat, no value, or a gate closed for this target skips the target and
        // steps off its write without recording a result, so it is not listed as failed.
        if (!pStat || !pValue || !IsCopyGateOpen(rule.gate, *pStat)) {
            Step(1);
            continue;
        }
        // A value holding control characters is never sent and fails that target.
        if (HasControlText(*pValue)) {
            TraceLog(3, u"%S()  not copying command %d to dwID = %#x: its text holds control characters",
                     "CPovYilCopyEngine::WriteRule", rule.nWrite, dwTarget);
            pOp->results[dwTarget] = false;
            Step(1);
            continue;
        }
        if (rule.nRead == CMD_RMVE) {
            // The dates change only while the vacation is off; this write is not the copy's own.
            auto pOff = std::make_unique<SPovYilFlag>();
            m_pAgent->Write<CMD_WMVS>(dwTarget, pOff);
        }
        AddPending(rule.pfnWrite(*m_pAgent, dwTarget, pValue), pOp, dwTarget);
    }
}

// Checks every source period against the target thermostat's setpoint ranges; without complete
// ranges or without source data the check passes. A failing period is added to strList as "Day -
// Schedule N", marked when the target has that period disabled.
bool CPovYilCopyEngine::CheckScheduleSetpoints(uint32_t dwSourcePage, uint32_t dwTargetPage, QString& strList) const
{
    CJovDoc* pDoc = Doc();
    const SPovYilConfigBasicData* pConfig =
        pDoc->GetPovYilConfigBasicData(pDoc->GetChild(pDoc->GetParentID(dwTargetPage), ET_POVYIL_CONFIG_BASIC));
    const SPovYilScheduleData* pSource = pDoc->GetPovYilScheduleData(dwSourcePage);
    if (!pConfig || !pConfig->pSetpointRanges || !pConfig->pSetpointRanges->IsComplete() || !pSource)
        return true;
    const SPovYilSetpointRanges& limits = *pConfig->pSetpointRanges;
    const SPovYilScheduleData* pTarget = pDoc->GetPovYilScheduleData(dwTargetPage);
    bool bPass = true;
    for (const auto& [strDay, pDay] : pSource->m_days) {
        for (int k = 0; k < kPeriodsPerDay; ++k) {
            const SPovYilSchedulePeriod* pPeriod = pDay ? pDay->pPeriods[k].get() : nullptr;
            // A missing period fails the check without adding a line, so the message can appear
            // without any listed schedules.
            if (!pPeriod) {
                bPass = false;
                continue;
            }
            // Bounds are inclusive on both sides: with cool limits 70 to 85, a cool setpoint of 85
            // passes and 86 fails.
            if (pPeriod->nCoolSetpoint >= limits.nCoolLow && pPeriod->nCoolSetpoint <= limits.nCoolHigh
                && pPeriod->nHeatSetpoint >= limits.nHeatLow && pPeriod->nHeatSetpoint <= limits.nHeatHigh)
                continue;
            bPass = false;
            // k is 0-based, so the first period reads "Schedule 1".
            strList += DayName(strDay) + plat::Format(u" - Schedule %d", k + 1);
            if (pTarget) {
                const auto it = pTarget->m_days.find(strDay);
                const SPovYilSchedulePeriod* pOwn =
                    it != pTarget->m_days.end() && it->second ? it->second->pPeriods[k].get() : nullptr;
                if (pOwn && !pOwn->bEnabled)
                    strList += u" (inactive)";
            }
            strList += u'\n';
        }
    }
    return bPass;
}

const SPovYilSchedulePeriod* CPovYilCopyEngine::FindPeriod(uint32_t dwSchedule, const PeriodRead& read)
{
    const SPovYilScheduleData* pSchedule = Doc()->GetPovYilScheduleData(dwSchedule);
    // Numbers are 1-based and the period array 0-based; a number outside 1 to 4, a missing day or
    // an empty day record gives null.
    if (!pSchedule || read.nNumber < 1 || read.nNumber > kPeriodsPerDay)
        return nullptr;
    const auto day = pSchedule->m_days.find(read.strDay);
    return day != pSchedule->m_days.end() && day->second ? day->second->pPeriods[read.nNumber - 1].get() : nullptr;
}

void CPovYilCopyEngine::WriteScheduleIfComplete(const OperationPtr& pOp)
{
    // This group's period reads, taken out first: a message box below lets
    // other replies in.
    std::vector<PeriodRead> reads;
    for (auto it = m_periodReads.begin(); it != m_periodReads.end();) {
        if (it->second.nGroup == pOp->nGroup) {
            reads.push_back(it->second);
            it = m_periodReads.erase(it);
        } else {
            ++it;
        }
    }
    // A schedule is written whole or not at all: a failed read would leave
    // a period of whatever the source record held before.
    if (pOp->bFailed || int(reads.size()) != kPeriodReads) {
        // Steps off the writes the successful reads would have made, so 3 targets and 27
        // successful reads remove 81; each failed read already stepped off its own in
        // OnSourceReply.
        Step(int(pOp->targets.size()) * pOp->nReadsDone);
        return;
    }
    CJovDoc* pDoc = Doc();
    for (uint32_t dwTarget : pOp->targets) {
        QString strList;
        // A target failing the range check gets no schedule writes, is marked failed and has its
        // 28 writes stepped off before the blocking box.
        if (!CheckScheduleSetpoints(pOp->dwSource, dwTarget, strList)) {
            QString strText = plat::Format(u"Setpoints out of range for target thermostat %s.  Schedules were not copied.  ",
                                           pDoc->GetElementName(pDoc->GetParentID(dwTarget)));
            if (!strList.isEmpty())
                strText += QStringLiteral("Please check the following schedules:\n\n") + strList + u'\n';
            strText += u"Modify Min/Max setpoint ranges on target thermostat and copy again.";
            pOp->results[dwTarget] = false;
            Step(int(reads.size()));
            plat::AfxMessageBox(strText, plat::MB_OK);
            continue;
        }
        for (const PeriodRead& read : reads) {
            const SPovYilSchedulePeriod* pPeriod = FindPeriod(pOp->dwSource, read);
            // A period missing from the source record is skipped without failing the target.
            if (!pPeriod) {
                Step(1);
                continue;
            }
            // Each target gets its own copy of the source period.
            auto pValue = std::make_unique<SPovYilSchedulePeriod>(*pPeriod);
            AddPending(m_pAgent->Write<CMD_WSCH>(dwTarget, pValue), pOp, dwTarget);
        }
    }
}

namespace {

template <int W, class Record>
int WriteEventEntry(CPovYilAgent& agent, DWORD dwTarget, const std::vector<Record>& entries, int nIndex, bool& bUnsafe)
{
    // Copies entry nIndex of the source array, tags it with the index and writes it to the target
    // with W. A record holding control characters is not sent: the result is 0, and bUnsafe lets
    // the caller tell it from a refused send.
    auto pRecord = std::make_unique<Record>(entries[size_t(nIndex)]);
    pRecord->nEvent = nIndex;
    bUnsafe = HasControlText(*pRecord);
    return bUnsafe ? 0 : agent.Write<W>(dwTarget, pRecord);
}

} // namespace

void CPovYilCopyEngine::WriteEvent(const OperationPtr& pOp, const SCommandResult& result, int nIndex)
{
    CJovDoc* pDoc = Doc();
    const SPovYilEventData* pSource = pDoc->GetPovYilEventData(pOp->dwSource);
    const int nTargets = int(pOp->targets.size());
    if (!pSource) {
        Step(nTargets);
        return;
    }
    // Relies on calendar commands numbering below the special ones: anything up to CMD_RMCA_S is
    // calendar.
    const bool bCalendar = result.nCmd <= CMD_RMCA_S;
    if (nIndex == 0) {
        // "Start Now" is copied only while it is the event running, if one runs.
        const SPovYilData* pStat = OwnerOf(pOp->dwSource);
        const SPovYilStatus* pStatus = pStat ? pStat->GetCurrentStatus() : nullptr;
        // Entry 0 is skipped for every target when the status names a running event other than CE0
        // or SE0; an empty or missing status lets it through.
        if (pStatus && !pStatus->strEvent.isEmpty() && pStatus->strEvent != (bCalendar ? u"CE0" : u"SE0")) {
            Step(nTargets);
            return;
        }
    }
    auto entryCount = [&]() -> size_t {
        switch (result.nCmd) {
        case CMD_RMCA_E: return pSource->arrCalendarEvents.size();
        case CMD_RMCA_P: return pSource->arrCalendarSettings.size();
        case CMD_RMCA_S: return pSource->arrCalendarStatus.size();
        case CMD_RMSP_E: return pSource->arrSpecialEvents.size();
        case CMD_RMSP_P: return pSource->arrSpecialSettings.size();
        default: return pSource->arrSpecialStatus.size();
        }
    };
    // An index beyond the array this reply refers to writes nothing.
    if (size_t(nIndex) >= entryCount()) {
        Step(nTargets);
        return;
    }
    for (uint32_t dwTarget : pOp->targets) {
        bool bUnsafe = false;
        int nSeq = 0;
        switch (result.nCmd) {
        case CMD_RMCA_E: nSeq = WriteEventEntry<CMD_WMCA_E>(*m_pAgent, dwTarget, pSource->arrCalendarEvents, nIndex, bUnsafe); break;
        case CMD_RMCA_P: nSeq = WriteEventEntry<CMD_WMCA_P>(*m_pAgent, dwTarget, pSource->arrCalendarSettings, nIndex, bUnsafe); break;
        case CMD_RMCA_S: nSeq = WriteEventEntry<CMD_WMCA_S>(*m_pAgent, dwTarget, pSource->arrCalendarStatus, nIndex, bUnsafe); break;
        case CMD_RMSP_E: nSeq = WriteEventEntry<CMD_WMSP_E>(*m_pAgent, dwTarget, pSource->arrSpecialEvents, nIndex, bUnsafe); break;
        case CMD_RMSP_P: nSeq = WriteEventEntry<CMD_WMSP_P>(*m_pAgent, dwTarget, pSource->arrSpecialSettings, nIndex, bUnsafe); break;
        default: nSeq = WriteEventEntry<CMD_WMSP_S>(*m_pAgent, dwTarget, pSource->arrSpecialStatus, nIndex, bUnsafe); break;
        }
        if (bUnsafe) {
            TraceLog(3, u"%S()  not copying event %d to dwID = %#x: its name holds control characters",
                     "CPovYilCopyEngine::WriteEvent", nIndex, dwTarget);
            pOp->results[dwTarget] = false;
            Step(1);
            continue;
        }
        // A refused send fails only this target, through AddPending.
        AddPending(nSeq, pOp, dwTarget);
    }
}

void CPovYilCopyEngine::WriteRelayEvent(const OperationPtr& pOp, const PeriodRead& read)
{
    const SPovYilRelayData* pSource = Doc()->GetPovYilRelayData(pOp->dwSource);
    const SPovYilRelayEvent* pEvent = nullptr;
    // The event is looked up by day and 1-based number; when it is missing, each target's write is
    // stepped off without recording a result.
    if (pSource && read.nNumber >= 1 && read.nNumber <= kPeriodsPerDay) {
        const auto day = pSource->m_days.find(read.strDay);
        if (day != pSource->m_days.end() && day->second)
            pEvent = day->second->pEvents[read.nNumber - 1].get();
    }
    for (uint32_t dwTarget : pOp->targets) {
        if (!pEvent) {
            Step(1);
            continue;
        }
        auto pValue = std::make_unique<SPovYilRelayEvent>(*pEvent);
        // An event holding control characters is not sent and fails that target.
        if (HasControlText(*pValue)) {
            pOp->results[dwTarget] = false;
            Step(1);
            continue;
        }
        AddPending(m_pAgent->Write<CMD_WR>(dwTarget, pValue), pOp, dwTarget);
    }
}

// ---------------------------------------------------------------- completion

void CPovYilCopyEngine::Cancel()
{
    // Finished operations are kept, so CheckFinished can show them at once; operations still open
    // never reach m_finished and are not listed.
    m_pending.clear();
    m_periodReads.clear();
    m_eventReads.clear();
    CheckFinished();
}

void CPovYilCopyEngine::Forget()
{
    m_pending.clear();
    // Finished operations go too, so CheckFinished has nothing to show and only clears the status
    // and releases the busy hold.
    m_finished.clear();
    m_periodReads.clear();
    m_eventReads.clear();
    CheckFinished();
}

void CPovYilCopyEngine::CheckFinished()
{
    // Closing or going offline drops everything, as Forget does.
    if (g_bClosing || g_bWorkOffline) {
        m_pending.clear();
        m_finished.clear();
        m_periodReads.clear();
        m_eventReads.clear();
    }
    UpdateStatusText();
    UpdateBusy();
    // Results wait until no request of any operation is outstanding, the progress dialog is closed
    // and a running retry has sent its copies; then every finished operation shows in one dialog.
    if (!m_pending.empty() || m_finished.empty() || m_bProgressDialogOpen || m_bRetrying)
        return;
    CopyOperations finished;
    // Taken out before the dialog, so operations finishing during it or started by a retry collect
    // afresh.
    finished.swap(m_finished);
    const int nResult = m_pHost ? m_pHost->ShowResults(finished) : plat::IDCANCEL;
    if (nResult == RESULT_RETRY)
        Retry(finished);
}

void CPovYilCopyEngine::Retry(const CopyOperations& finished)
{
    // Keeps the nested CopyPages calls from showing results of their own; the final CheckFinished
    // shows the retry's outcome.
    m_bRetrying = true;
    for (const auto& [nGroup, pOp] : finished) {
        std::vector<uint32_t> targets;
        // Only the targets TargetFailed reports are copied again from the operation's source page,
        // which makes a new operation with a new group.
        for (uint32_t dwTarget : pOp->ListedTargets())
            if (pOp->TargetFailed(dwTarget))
                targets.push_back(dwTarget);
        if (!targets.empty())
            CopyPages(pOp->dwSource, targets);
    }
    m_bRetrying = false;
    CheckFinished();
}

void CPovYilCopyEngine::UpdateStatusText()
{
    if (!m_pHost)
        return;
    if (m_pending.empty()) {
        m_pHost->ResetProgress();
        m_pHost->SetStatusText(QString());
        return;
    }
    std::set<int> groups;
    // Counts distinct groups, so 28 outstanding reads of one schedule copy show as "1 copy
    // operation".
    for (const auto& [nSeq, pOp] : m_pending)
        groups.insert(pOp->nGroup);
    const int n = int(groups.size());
    m_pHost->SetStatusText(plat::Format(u"%d copy operation%s in progress", n, n == 1 ? u"" : u"s"));
}

// Polling pauses while anything is outstanding and resumes as soon as
// nothing is, whichever way the requests went.
void CPovYilCopyEngine::UpdateBusy()
{
    const bool bBusy = !m_pending.empty();
    // Only a change of state calls HoldBusy or ReleaseBusy, so holds and releases alternate.
    if (bBusy == m_bHoldsBusy)
        return;
    m_bHoldsBusy = bBusy;
    if (bBusy)
        HoldBusy();
    else
        ReleaseBusy();
}

// ---------------------------------------------------------------- results

QString CPovYilCopyEngine::ResultsTitle(const CopyOperations& finished)
{
    CJovDoc* pDoc = Doc();
    std::set<uint32_t> sources;
    // Sources are compared by thermostat, so several pages of one thermostat give the
    // single-source title.
    for (const auto& [nGroup, pOp] : finished)
        sources.insert(pDoc->GetParentID(pOp->dwSource));
    if (sources.size() != 1)
        return QStringLiteral("Copy Thermostat Information from multiple sources");
    const uint32_t dwStat = *sources.begin();
    return plat::Format(u"Copy Thermostat Information from: %s : %s", pDoc->GetParentName(dwStat),
                        pDoc->GetElementName(dwStat));
}

std::vector<CopyResultLine> CPovYilCopyEngine::ResultLines(const CopyOperations& finished)
{
    CJovDoc* pDoc = Doc();
    std::set<uint32_t> sources;
    for (const auto& [nGroup, pOp] : finished)
        sources.insert(pDoc->GetParentID(pOp->dwSource));
    std::vector<CopyResultLine> lines;
    for (const auto& [nGroup, pOp] : finished) {
        const QString strPage = CJovDoc::GetPageName(uint32_t(pOp->nPageType));
        const QString strSource = pDoc->GetElementName(pDoc->GetParentID(pOp->dwSource));
        for (uint32_t dwTarget : pOp->ListedTargets()) {
            const QString strTarget = pDoc->GetElementName(pDoc->GetParentID(dwTarget));
            CopyResultLine line;
            // With a single source thermostat, each line leaves out the source name.
            line.strText = sources.size() == 1 ? plat::Format(u"Copy %s to %s", strPage, strTarget)
                                               : plat::Format(u"Copy %s from %s to %s", strPage, strSource, strTarget);
            if (std::find(pOp->scaleSkipped.begin(), pOp->scaleSkipped.end(), dwTarget) != pOp->scaleSkipped.end())
                line.strText += u" (temperature scale differs)";
            line.bFailed = pOp->TargetFailed(dwTarget);
            lines.push_back(line);
        }
    }
    return lines;
}

// ---------------------------------------------------------------- firmware

bool IsNewPovYilFirmware(const SPovYilData& stat)
{
    const std::optional<SFirmwareVersion> version = ParseFirmwareVersion(stat.strFirmware);
    // An unparsable version counts as old, and so does a WiFi flag other than 0 or 1.
    if (!version)
        return false;
    if (stat.bWifi == 1)
        return version->nMajor >= 7;
    if (stat.bWifi == 0)
        return version->AtLeast(2, 7);
    return false;
}
