/*
 * Holds one trace receiver in an atomic pointer and passes formatted texts to it. A text is
 * dropped when no receiver is set, or when it comes from a thread other than the application's
 * main thread.
 */
#include "platform/TraceLog.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

namespace {
std::atomic<CTraceSink*> g_pTraceSink{nullptr};
}

void SetTraceSink(CTraceSink* pSink)
{
    g_pTraceSink = pSink;
}

CTraceSink* GetTraceSink()
{
    return g_pTraceSink;
}

void TraceLogText(int nLevel, const QString& strText)
{
    // The pointer is read once, so the null test and the call use the same receiver.
    CTraceSink* sink = g_pTraceSink;
    if (!sink)
        return;
    // The receiver is a window; worker threads must post WMU_LOG_MESSAGE instead.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        qWarning("TraceLog off the user-interface thread dropped: %s", qUtf8Printable(strText));
        return;
    }
    sink->AddTraceEvent(nLevel, strText, QString());
}
