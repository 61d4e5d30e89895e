/*
 * Sorts what the controller threads post to the main window into typed lists by message id, and
 * gives tests lookups over those lists; any other message is kept by id only in others. Log and
 * trace messages carry an owned object in wParam, which the procedure takes back, copies the
 * fields of and lets go.
 */
#include "common/FrameRecorder.h"

#include "comm/ControllerMessages.h"
#include "platform/Message.h"

namespace test {

plat::LRESULT FrameRecorder::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    switch (msg) {
    case WMU_LOG_MESSAGE:
        // A log or trace message whose payload cannot be taken adds no line.
        if (auto p = plat::TakePayload<SLogMessage>(wParam))
            logs.push_back({p->nLevel, p->strText, p->dwID});
        break;
    case WMU_TRACE_LINE:
        if (auto p = plat::TakePayload<STraceLine>(wParam))
            traces.push_back({p->nKind, p->strText, p->dwID});
        break;
    case WMU_CONNECTION_STATUS:
        // Status messages carry the element id in wParam and the IDS_CONN_ code in lParam, so no
        // payload is taken.
        statuses.push_back({plat::DWORD(wParam), int(lParam)});
        break;
    case WMU_CONTROLLER_CONNECTED:
        connected.push_back(plat::DWORD(wParam));
        break;
    default:
        others.push_back(msg);
        break;
    }
    return 0;
}

int FrameRecorder::CountLogs(const QString& strFragment) const
{
    int n = 0;
    for (const auto& l : logs)
        if (l.strText.contains(strFragment))
            ++n;
    return n;
}

QStringList FrameRecorder::TraceTexts(int nKind) const
{
    QStringList list;
    for (const auto& t : traces)
        if (t.nKind == nKind)
            list << t.strText;
    return list;
}

std::vector<int> FrameRecorder::StatusCodes() const
{
    std::vector<int> codes;
    for (const auto& s : statuses)
        codes.push_back(s.second);
    return codes;
}

void FrameRecorder::Clear()
{
    logs.clear();
    traces.clear();
    statuses.clear();
    connected.clear();
    others.clear();
}

plat::LRESULT ReplyRecorder::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM)
{
    // Every message is kept whatever its id, with its request taken over from wParam.
    replies.push_back({msg, plat::TakePayload<SCommandRequest>(wParam)});
    return 0;
}

} // namespace test
