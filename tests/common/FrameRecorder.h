#pragma once
// Stand-ins for the main window and for a reply window, recording what the
// controller threads post to them. Live on the test thread; pump to receive.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "comm/SCommandRequest.h"
#include "platform/MessageTarget.h"

namespace test {

struct LoggedLine
{
    int nLevel;
    QString strText;
    plat::DWORD dwID;
};

struct TracedLine
{
    int nKind;
    QString strText;
    plat::DWORD dwID;
};

// The main window as the controller threads see it.
class FrameRecorder : public plat::MessageTarget
{
public:
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    std::vector<LoggedLine> logs;
    std::vector<TracedLine> traces;
    std::vector<std::pair<plat::DWORD, int>> statuses; // element id, IDS_CONN_ code
    std::vector<plat::DWORD> connected;
    std::vector<plat::UINT> others;

    // Log texts (any level) that contain the fragment.
    int CountLogs(const QString& strFragment) const;
    bool HasLog(const QString& strFragment) const { return CountLogs(strFragment) > 0; }
    QStringList TraceTexts(int nKind) const;
    std::vector<int> StatusCodes() const;
    void Clear();
};

// A reply window: keeps every request that comes back, in arrival order.
class ReplyRecorder : public plat::MessageTarget
{
public:
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    struct Reply
    {
        plat::UINT nMsg;
        std::unique_ptr<SCommandRequest> pRequest;
    };
    std::vector<Reply> replies;
};

} // namespace test
