/*
 * Sends IP-thermostat commands through the proxy and routes their replies back. Every sender
 * funnels into Send, which hands the record to CProxy and marks the returned sequence number as
 * pending on the element. OnMessage later takes the request from wParam, files the reply data,
 * clears that mark and notifies the views with an SCommandResult. The templates are instantiated
 * only for commands listed in the catalogue include file, in the form each one allows.
 */
#include "ipstat/CPovYilAgent.h"

#include "comm/CProxy.h"
#include "comm/SCommandRequest.h"
#include "ipstat/PovYilReplyFiling.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/SDataHeader.h"
#include "platform/Message.h"

using plat::BOOL;
using plat::DWORD;
using plat::UINT;
using plat::WPARAM;

template <int N>
    requires PovYilReadNew<N>
int CPovYilAgent::Read(DWORD dwID)
{
    std::unique_ptr<SPovYilValue> rec = std::make_unique<typename PovYilCommand<N>::Record>();
    return Send(N, dwID, rec); // a refused record is freed here
}

template <int N>
    requires PovYilReadOpt<N>
int CPovYilAgent::Read(DWORD dwID)
{
    std::unique_ptr<SPovYilValue> rec = std::make_unique<typename PovYilCommand<N>::Record>();
    return Send(N, dwID, rec);
}

template <int N>
    requires PovYilReadOpt<N>
int CPovYilAgent::Read(DWORD dwID, std::unique_ptr<typename PovYilCommand<N>::Record>& rec)
{
    if (!rec)
        return Read<N>(dwID);
    // The static_cast back below is valid only because Send leaves either nothing or the same
    // object it was given.
    std::unique_ptr<SPovYilValue> base(rec.release());
    int nSeq = Send(N, dwID, base);
    rec.reset(static_cast<typename PovYilCommand<N>::Record*>(base.release())); // refused: back to the caller
    return nSeq;
}

template <int N>
    requires PovYilWrite<N>
int CPovYilAgent::Write(DWORD dwID, std::unique_ptr<typename PovYilCommand<N>::Record>& rec)
{
    std::unique_ptr<SPovYilValue> base(rec.release());
    int nSeq = Send(N, dwID, base);
    rec.reset(static_cast<typename PovYilCommand<N>::Record*>(base.release()));
    return nSeq;
}

// One instance of each sender the catalogue allows.
#define SENDER_ReadNew(id) template int CPovYilAgent::Read<id>(DWORD);
#define SENDER_ReadOpt(id)                             \
    template int CPovYilAgent::Read<id>(DWORD);        \
    template int CPovYilAgent::Read<id>(DWORD, std::unique_ptr<PovYilCommand<id>::Record>&);
#define SENDER_Write(id) \
    template int CPovYilAgent::Write<id>(DWORD, std::unique_ptr<PovYilCommand<id>::Record>&);
#define SENDER_NoSender(id)
// Each catalogue entry expands to the SENDER_ macro of its form. A command listed as NoSender gets
// no instance, so a call to it fails at link time.
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) SENDER_##form(id)
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND

int CPovYilAgent::Send(int nCmd, DWORD dwID, std::unique_ptr<SPovYilValue>& rec)
{
    int nSeq = CProxy::Get().SendCommand(nCmd, dwID, m_hWnd, rec);
    // A zero from the proxy means nothing was sent, and MarkPending passes it back without marking
    // anything.
    return MarkPending(dwID, nSeq);
}

int CPovYilAgent::MarkPending(DWORD dwID, int nSeq)
{
    if (nSeq == 0)
        return 0;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SDataHeader* pElement = pDoc ? pDoc->GetElement(dwID) : nullptr;
    // For an element unknown to the document the sequence number is still returned, so the caller
    // can still await the reply.
    if (!pElement)
        return nSeq;
    pElement->setPending.insert(static_cast<uint32_t>(nSeq));
    return nSeq;
}

void CPovYilAgent::ClearPending(DWORD dwID, int nSeq)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SDataHeader* pElement = pDoc ? pDoc->GetElement(dwID) : nullptr;
    if (!pElement)
        return;
    pElement->setPending.erase(static_cast<uint32_t>(nSeq));
}

BOOL CPovYilAgent::OnMessage(UINT nMsg, WPARAM wParam)
{
    // Message numbers outside the catalogue return 0 before wParam is touched, so that payload
    // stays with its owner.
    if (!FindPovYilCommand(static_cast<int>(nMsg)))
        return 0;
    std::unique_ptr<SCommandRequest> req = plat::TakePayload<SCommandRequest>(wParam);
    if (!req)
        return 0;
    // The unread count is taken before pData is moved into the filing call, because pData is empty
    // after the move.
    const uint32_t nUnread = PovYilPartialRead(static_cast<int>(nMsg), req->pData.get());
    FilePovYilReply(static_cast<int>(nMsg), req->dwID, req->nResult, std::move(req->pData));
    // The mark is cleared whatever nResult was, so a failed command does not stay pending.
    ClearPending(req->dwID, req->nSequence);
    SCommandResult result{static_cast<int>(nMsg), req->nResult, req->nSequence, nUnread};
    if (CJovDoc* pDoc = CJovDoc::GetDoc())
        pDoc->NotifyViews(req->dwID, &result);
    return 1; // the request goes with req
}
