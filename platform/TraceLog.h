#pragma once
#include <QString>
#include <QStringView>

#include "platform/Format.h"

// The program-wide log call. Levels: 1 comment, 2 status, 3 warning, 4 error.
// By convention every text begins with "%S()  " and the qualified function
// name. User-interface thread only; controller threads post WMU_LOG_MESSAGE.

// Where TraceLog texts go: the main frame (CMainFrame::AddTraceEvent).
class CTraceSink
{
public:
    virtual ~CTraceSink() = default;
    virtual void AddTraceEvent(int nLevel, const QString& strText, const QString& strSource) = 0;
    // False when texts of that level would be discarded: they are then not
    // even formatted.
    virtual bool Accepts(int nLevel) const { return true; }
};

// Installs the receiver; null while there is no main window (texts are then
// dropped).
void SetTraceSink(CTraceSink* pSink);
CTraceSink* GetTraceSink();

// Hands an already formatted text to the receiver with an empty source.
void TraceLogText(int nLevel, const QString& strText);

template<class... A>
void TraceLog(int nLevel, QStringView fmt, const A&... args)
{
    if (CTraceSink* pSink = GetTraceSink(); pSink && pSink->Accepts(nLevel))
        TraceLogText(nLevel, plat::Format(fmt, args...));
}
