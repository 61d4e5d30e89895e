/*
 * Checks the form's fields and carries out the cloud-connect reads and writes for the selected
 * thermostats, all through the agent. ReadSelected sends two reads to one connected thermostat,
 * and OnResult copies their successful answers into the fields. UpdateAllSelected validates the
 * fields, disables the commands and sends a server write and a timing write to each thermostat,
 * keeping their sequence numbers in m_pending. OnResult erases each answered number, and once the
 * set is empty FinishUpdate reports the collected failures and enables the commands again.
 * m_nStatCount is non-zero exactly while an update runs.
 */
#include "ipstat/CCloudConnectSettings.h"

#include <algorithm>
#include <memory>

#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/SPovYilData.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"

namespace {

void Tell(const QString& strText)
{
    plat::AfxMessageBox(strText, plat::MB_OK);
}

// Digits only, within [nMin, nMax]; -1 otherwise.
int ReadNumber(const QString& strText, int nMin, int nMax)
{
    const QString strDigits = strText.trimmed();
    // Nine digits at most always fit in an int, so toInt cannot overflow. For example, " 8080 " in
    // 1..65535 yields 8080, while "80a", "" or "70000" yield -1.
    if (strDigits.isEmpty() || strDigits.size() > 9)
        return -1;
    for (QChar c : strDigits)
        if (c < u'0' || c > u'9')
            return -1;
    const int n = strDigits.toInt();
    return n >= nMin && n <= nMax ? n : -1;
}

} // namespace

CCloudConnectSettings::CCloudConnectSettings(IForm& form, CPovYilAgent& agent)
    : m_form(form)
    , m_agent(agent)
{
}

uint32_t CCloudConnectSettings::FindNotConnected(const std::vector<uint32_t>& ids) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    for (uint32_t dwID : ids) {
        // A missing document or an unknown ID counts as not connected, so that thermostat is
        // returned just like one whose connection is down.
        const Elements::SPovYilData* pStat = pDoc ? pDoc->GetPovYilData(dwID) : nullptr;
        if (!pStat || !pStat->IsEstablished())
            return dwID;
    }
    return 0;
}

void CCloudConnectSettings::ReadSelected()
{
    // The fields are cleared first, so values read from a previous thermostat never stay on screen
    // beside a refused read.
    for (EField field : {EField::Server, EField::Port, EField::Interval, EField::Timeout})
        m_form.SetField(field, QString());
    const std::vector<uint32_t> ids = m_form.GetSelectedIds();
    if (ids.size() != 1) {
        Tell(QStringLiteral("Please select only one thermostat before using the Read button."));
        return;
    }
    if (FindNotConnected(ids)) {
        Tell(plat::Format(u"Selected thermostat %s not connected", CJovDoc::GetDoc()->GetElementName(ids[0])));
        return;
    }
    // Neither sequence number is kept. The fields fill only when OnResult sees a successful reply
    // for a thermostat that is still selected.
    m_agent.Read<CMD_RCCS>(ids[0]);
    m_agent.Read<CMD_RCCT>(ids[0]);
}

bool CCloudConnectSettings::UpdateAllSelected()
{
    const std::vector<uint32_t> ids = m_form.GetSelectedIds();
    if (ids.empty()) {
        Tell(QStringLiteral("No thermostats selected"));
        return false;
    }
    // Out-of-range values would reach every selected thermostat before one
    // of them refused them, so they stop here.
    const int nPort = ReadNumber(m_form.GetField(EField::Port), 1, MAX_PORT);
    const int nInterval = ReadNumber(m_form.GetField(EField::Interval), 0, MAX_INTERVAL);
    const int nTimeout = ReadNumber(m_form.GetField(EField::Timeout), 0, MAX_TIMEOUT);
    if (nPort < 0) {
        Tell(QStringLiteral("Port must be a number from 1 to 65535."));
        return false;
    }
    if (nInterval < 0) {
        Tell(QStringLiteral("Interval must be a number from 0 to 65535."));
        return false;
    }
    if (nTimeout < 0) {
        Tell(QStringLiteral("Timeout must be a number from 0 to 255."));
        return false;
    }
    if (const uint32_t dwID = FindNotConnected(ids)) {
        Tell(plat::Format(u"Selected thermostat %s not connected", CJovDoc::GetDoc()->GetElementName(dwID)));
        return false;
    }

    m_form.EnableCommands(false);
    // This is set before any write, so IsUpdating is true while replies arrive. FinishUpdate then
    // counts every selected thermostat, including those whose writes were never sent.
    m_nStatCount = int(ids.size());
    const QString strServer = m_form.GetField(EField::Server);
    for (uint32_t dwID : ids) {
        auto pServer = std::make_unique<SPovYilCloudServer>();
        pServer->strServer = strServer;
        pServer->nPort = nPort;
        const int nServerSeq = m_agent.Write<CMD_WCCS>(dwID, pServer);
        auto pTiming = std::make_unique<SPovYilCloudTiming>();
        pTiming->nInterval = nInterval;
        pTiming->nTimeout = nTimeout;
        const int nTimingSeq = m_agent.Write<CMD_WCCT>(dwID, pTiming);
        // Only sent writes are awaited, because a zero sequence number would never be answered.
        for (int nSeq : {nServerSeq, nTimingSeq})
            if (nSeq)
                m_pending.insert(nSeq);
        // A write that was never sent did not set anything either.
        if (!nServerSeq || !nTimingSeq)
            AddFailure(dwID);
    }
    // When no write was sent at all, no reply will ever come to finish the update, so it is
    // finished here.
    if (m_pending.empty())
        FinishUpdate();
    return true;
}

void CCloudConnectSettings::OnResult(uint32_t dwID, const SCommandResult& result)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const std::vector<uint32_t> selected = m_form.GetSelectedIds();
    const bool bSelected = std::find(selected.begin(), selected.end(), dwID) != selected.end();
    const Elements::SPovYilData* pStat = pDoc ? pDoc->GetPovYilData(dwID) : nullptr;
    // Read replies fill the fields only when they succeeded (nResult 1) for a thermostat still
    // selected. The values are taken from the document's record for that thermostat, not from the
    // result.
    if (bSelected && pStat && result.nResult == 1) {
        if (result.nCmd == CMD_RCCS && pStat->pCloudServer) {
            m_form.SetField(EField::Server, pStat->pCloudServer->strServer);
            m_form.SetField(EField::Port, QString::number(pStat->pCloudServer->nPort));
        } else if (result.nCmd == CMD_RCCT && pStat->pCloudTiming) {
            m_form.SetField(EField::Interval, QString::number(pStat->pCloudTiming->nInterval));
            m_form.SetField(EField::Timeout, QString::number(pStat->pCloudTiming->nTimeout));
        }
    }

    // Replies outside the running update stop here, because erase returns 0 for a sequence number
    // not in m_pending. This includes the read replies handled above.
    if (!m_pending.erase(result.nSeq))
        return;
    // Both writes of one thermostat may fail, but the set keeps its entry once, so FinishUpdate
    // counts failed thermostats, not failed writes.
    if (result.nResult != 1)
        AddFailure(dwID);
    if (m_pending.empty())
        FinishUpdate();
}

void CCloudConnectSettings::AddFailure(uint32_t dwID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (pDoc)
        m_failures.insert(pDoc->GetParentName(dwID) + QStringLiteral(" : ") + pDoc->GetElementName(dwID));
}

void CCloudConnectSettings::FinishUpdate()
{
    // For example, 3 thermostats with two failures produce "Setting 3 thermostats: FAILED to set 2
    // thermostats:" followed by one line per failure in sorted order.
    const QString strPlural = m_nStatCount == 1 ? QString() : QStringLiteral("s");
    QString strMessage;
    if (m_failures.empty()) {
        strMessage = plat::Format(u"Setting %d thermostat%s: COMPLETED", m_nStatCount, strPlural);
    } else {
        strMessage = plat::Format(u"Setting %d thermostat%s: FAILED to set %d thermostats:\n", m_nStatCount,
                                  strPlural, int(m_failures.size()));
        for (const QString& strLine : m_failures)
            strMessage += strLine + u'\n';
    }
    Tell(strMessage);
    // State is reset only after the message is shown, so the next update starts with no failures
    // and IsUpdating is false before the commands come back.
    m_failures.clear();
    m_nStatCount = 0;
    m_form.EnableCommands(true);
}
