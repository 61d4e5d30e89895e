#pragma once
// The one road by which IP-thermostat settings are read and written: a sender
// per command, pending marks per element, and the reply dispatcher that files
// each reply, clears its mark and tells the views.
#include <memory>

#include "comm/PovYilCommand.h"
#include "platform/WinTypes.h"

class CPovYilAgent
{
public:
    // Senders, as PovYilCommand<N> allows: Read<CMD_RAS>(id), Read<CMD_RDC>(id)
    // or Read<CMD_RDC>(id, rec), Write<CMD_WTS>(id, rec). Each returns the
    // request's sequence number, or 0 when it was not sent. A record passed in
    // is taken only when the request is sent; a refused one stays in rec.
    template <int N>
        requires PovYilReadNew<N>
    int Read(plat::DWORD dwID);
    template <int N>
        requires PovYilReadOpt<N>
    int Read(plat::DWORD dwID);
    template <int N>
        requires PovYilReadOpt<N>
    int Read(plat::DWORD dwID, std::unique_ptr<typename PovYilCommand<N>::Record>& rec);
    template <int N>
        requires PovYilWrite<N>
    int Write(plat::DWORD dwID, std::unique_ptr<typename PovYilCommand<N>::Record>& rec);

    // Enters a sent request in its element's pending set; returns nSeq. 0 and
    // unknown elements mark nothing. The busy cursor is the business of the
    // view that shows the element, which asks the set.
    static int MarkPending(plat::DWORD dwID, int nSeq);
    // Removes the mark.
    static void ClearPending(plat::DWORD dwID, int nSeq);

    // The message numbers the reply window hands to OnMessage.
    static constexpr plat::UINT FIRST_REPLY_MSG = 40000;
    static constexpr plat::UINT LAST_REPLY_MSG = 40500;
    static constexpr bool IsReplyMessage(plat::UINT nMsg) { return nMsg >= FIRST_REPLY_MSG && nMsg <= LAST_REPLY_MSG; }

    // The reply of a catalogued command (its request is wParam): files it,
    // clears its mark, tells the views and frees it. FALSE for any other
    // message number, whose request is left alone.
    plat::BOOL OnMessage(plat::UINT nMsg, plat::WPARAM wParam);

    plat::HWND m_hWnd = 0;

private:
    int Send(int nCmd, plat::DWORD dwID, std::unique_ptr<SPovYilValue>& rec);
};
