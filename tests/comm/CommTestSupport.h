#pragma once
// Shared pieces of the device-communication tests.
#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

#include "comm/CLineController.h"
#include "comm/CLineInterface.h"
#include "common/Ceiling.h"
#include "common/LineTimes.h"
#include "common/QtPrinters.h"
#include "platform/CJovSettings.h"

namespace test {

// Sets the flags and time-outs a test runs with, and puts the previous ones back.
// The reply time-out is generous, so a device that answers is not taken for a
// silent one on a busy machine; a test that waits out silence on purpose
// passes its own short time-out.
class CommSettings
{
public:
    static constexpr int TOLERANT_DELAY = kAnswerCeilingMs;
    CommSettings(int nResponseDelay = TOLERANT_DELAY, int nRetryInterval = 40, int nRetryCount = 3, int nRetryCountDownload = 6)
        : m_times(nResponseDelay, nRetryInterval, nRetryCount), m_offline(g_bWorkOffline), m_closing(g_bClosing),
          m_download(g_nRetryCountDownload)
    {
        g_bWorkOffline = false;
        g_bClosing = false;
        g_nRetryCountDownload = nRetryCountDownload;
    }
    ~CommSettings()
    {
        g_bWorkOffline = m_offline;
        g_bClosing = m_closing;
        g_nRetryCountDownload = m_download;
    }

private:
    ShortLineTimes m_times;
    bool m_offline, m_closing;
    int m_download;
};

// A line transport without a wire: records what is written and hands out
// scripted input when polled.
class FakeLine : public CLineInterface
{
public:
    using CLineInterface::CLineInterface;

    int ConnectTarget(const QString& strTarget, int nPort) override
    {
        m_strTarget = strTarget;
        m_nPort = nPort;
        m_bConnected = true;
        return 1;
    }
    int CloseTarget() override
    {
        m_bConnected = false;
        return 1;
    }
    QString GetTargetName() const override { return QStringLiteral("fake"); }
    int WriteBytes(const uint8_t* pBytes, int nCount) override
    {
        written.append(reinterpret_cast<const char*>(pBytes), nCount);
        return nShortBy ? nCount - nShortBy : nCount;
    }
    int PollInput() override
    {
        if (!pending.isEmpty())
            AddInput(pending.takeFirst());
        return CLineInterface::PollInput();
    }

    QByteArray written;
    QStringList pending; // one piece per poll
    int nShortBy = 0;
};

} // namespace test
