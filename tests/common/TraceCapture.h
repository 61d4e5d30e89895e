#pragma once
// Catches TraceLog lines as "level text" while it lives.
#include <QString>
#include <QStringList>

#include "platform/TraceLog.h"

namespace test {

class TraceCapture : public CTraceSink
{
public:
    TraceCapture() { SetTraceSink(this); }
    ~TraceCapture() override { SetTraceSink(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    void AddTraceEvent(int nLevel, const QString& strText, const QString&) override
    {
        lines << QString::number(nLevel) + u' ' + strText;
    }
    QStringList lines;
};

} // namespace test
