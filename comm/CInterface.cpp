/*
 * Holds what every transport shares: log, status and trace lines are passed to the owning
 * controller and dropped when the owner is null.
 */
#include "comm/CInterface.h"

#include "comm/CController.h"
#include "comm/ControllerMessages.h"
#include "platform/Message.h"
#include "platform/CJovSettings.h"

CInterface::CInterface(CController* pOwner) : m_pOwner(pOwner) {}

CInterface::~CInterface() = default;

void CInterface::ResetState()
{
    m_bConnected = false;
}

bool CInterface::IsClosing()
{
    return g_bClosing.load();
}

void CInterface::LogText(int nLevel, const QString& strText)
{
    if (m_pOwner)
        m_pOwner->LogText(nLevel, strText);
}

void CInterface::PostStatus(int nStatus)
{
    if (m_pOwner)
        m_pOwner->PostConnectionStatus(nStatus);
}

bool CInterface::PostTrace(const QString& strText, int nKind)
{
    if (!m_pOwner)
        return false;
    // The line goes to the post as a unique pointer, tagged with the owner's id.
    auto line = std::make_unique<STraceLine>();
    line->nKind = nKind;
    line->strText = strText;
    line->dwID = m_pOwner->GetID();
    return m_pOwner->PostToWindow(m_pOwner->GetMainWnd(), WMU_TRACE_LINE, std::move(line));
}

int CInterface::Reconnect()
{
    return ConnectTarget(m_strTarget, m_nPort);
}
