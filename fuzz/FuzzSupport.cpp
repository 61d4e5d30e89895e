/*
 * Prepares a fuzzing process once and resets it between inputs. Init builds a throwaway home
 * folder, points Qt's configuration and data locations at it, makes one core application and
 * routes logs and traces into a process-wide text list. Posted log messages reach that list only
 * when events are pumped, so Recorded and ClearRecorded pump first. Input hands out the fuzzer's
 * bytes piece by piece, and PickName turns any piece into an index. Fail aborts so the fuzzer
 * keeps the input.
 */
#include "fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "comm/ControllerMessages.h"
#include "platform/CJovSettings.h"
#include "platform/Message.h"
#include "platform/MessageTarget.h"
#include "platform/Profile.h"
#include "platform/TraceLog.h"
#include "platform/UiScript.h"

namespace fuzz {

namespace {

QStringList g_recorded;

// Stands in for the main window: takes controller logs and traces, and
// TraceLog texts.
class Recorder : public plat::MessageTarget, public CTraceSink
{
public:
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM) override
    {
        if (msg == WMU_LOG_MESSAGE) {
            if (auto p = plat::TakePayload<SLogMessage>(wParam))
                g_recorded << p->strText;
        } else if (msg == WMU_TRACE_LINE) {
            if (auto p = plat::TakePayload<STraceLine>(wParam))
                g_recorded << p->strText;
        }
        return 0;
    }
    void AddTraceEvent(int, const QString& strText, const QString&) override { g_recorded << strText; }
};

Recorder* g_pRecorder = nullptr;
QTemporaryDir* g_pHome = nullptr;

} // namespace

void Init()
{
    // Later calls only clear the previous input's record, so each input starts with an empty list.
    static bool bDone = false;
    if (bDone) {
        ClearRecorded();
        return;
    }
    bDone = true;
    // In memory where there is such a folder: inputs are written to a file
    // thousands of times a second.
    g_pHome = QDir(QStringLiteral("/dev/shm")).exists() ? new QTemporaryDir(QStringLiteral("/dev/shm/corvane-fuzz-XXXXXX"))
                                                         : new QTemporaryDir();
    const QString strRoot = g_pHome->path();
    QDir().mkpath(strRoot + "/config");
    QDir().mkpath(strRoot + "/data");
    // Set before the application object exists so Qt resolves its standard locations inside the
    // temporary home; TZ fixes local time to UTC for every input.
    setenv("XDG_CONFIG_HOME", QFile::encodeName(strRoot + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(strRoot + "/data").constData(), 1);
    setenv("TZ", "UTC", 1);
    // Static because the application object keeps referring to argc and argv for its whole life;
    // the object itself is never deleted.
    static int argc = 1;
    static char arg0[] = "fuzz";
    static char* argv[] = {arg0, nullptr};
    new QCoreApplication(argc, argv);
    plat::SetProfileFile(strRoot + "/config/Corvane.conf");
    CJovSettings::LoadSettings();
    // A prompt gets a harmless answer at once.
    plat::script::Enable([](const QString&) {});
    g_bWorkOffline = true;
    g_nResponseDelay = 1;
    g_nRetryInterval = 1;
    g_nRetryCount = 2;
    g_nRetryCountDownload = 2;
    settings::SchedulerPause.Write(0);
    // Also the target of posted controller logs and traces, through RecorderWindow.
    g_pRecorder = new Recorder();
    SetTraceSink(g_pRecorder);
}

uint8_t Input::Byte()
{
    // Past the end it answers 0 and leaves the position unchanged, so taking never runs out of
    // bounds.
    if (m_n == 0)
        return 0;
    --m_n;
    return *m_p++;
}

QByteArray Input::Chunk()
{
    size_t n = 0;
    while (n < m_n && m_p[n] != 0)
        ++n;
    QByteArray chunk(reinterpret_cast<const char*>(m_p), qsizetype(n));
    // The NUL itself is consumed but not returned. For "ab\0cd" the first call gives "ab" and
    // advances 3, the next gives "cd" and advances 2 to the end.
    const size_t nTaken = n < m_n ? n + 1 : n;
    m_p += nTaken;
    m_n -= nTaken;
    return chunk;
}

QByteArray Input::Rest()
{
    QByteArray rest(reinterpret_cast<const char*>(m_p), qsizetype(m_n));
    m_p += m_n;
    m_n = 0;
    return rest;
}

size_t PickName(const QByteArray& text, size_t nCount, const std::function<const char*(size_t)>& nameOf)
{
    for (size_t i = 0; i < nCount; ++i)
        if (text == nameOf(i))
            return i;
    // With no exact name, a hash picks one. For "ab" among 7 names the hash is 97*31+98 = 3105,
    // and 3105 % 7 gives index 4.
    unsigned nHash = 0;
    for (char c : text)
        nHash = nHash * 31 + static_cast<unsigned char>(c);
    return nHash % nCount;
}

QString WriteTempFile(const QByteArray& bytes)
{
    // A new file each time: rewriting one in place makes some file systems
    // flush it to disk on close.
    const QString strPath = g_pHome->filePath(QStringLiteral("input"));
    QFile::remove(strPath);
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        Fail("cannot write the temporary input file", strPath);
    return strPath;
}

void Pump()
{
    // Delivers only events already posted to this thread; nothing is waited for.
    QCoreApplication::sendPostedEvents();
}

const QStringList& Recorded()
{
    // Pumping first makes logs posted during the input count as recorded.
    Pump();
    return g_recorded;
}

void ClearRecorded()
{
    // Pumping before clearing drops what the previous input posted, so it cannot show up in the
    // next input's record.
    Pump();
    g_recorded.clear();
    plat::script::Reset();
}

quintptr RecorderWindow()
{
    return quintptr(g_pRecorder->GetSafeHwnd());
}

void Fail(const char* pszWhat, const QString& strDetail)
{
    // Flushed before abort so the message is out even though the process ends at once.
    std::fprintf(stderr, "FUZZ FINDING: %s\n%s\n", pszWhat, qPrintable(strDetail));
    std::fflush(stderr);
    std::abort();
}

void CheckNoSecretRecorded(const QStringList& secrets)
{
    // Matches ignore case, and empty entries are skipped.
    for (const QString& strText : Recorded())
        for (const QString& secret : secrets)
            if (!secret.isEmpty() && strText.contains(secret, Qt::CaseInsensitive))
                Fail("a secret shows in a log or trace", secret + QStringLiteral(" in: ") + strText);
}

} // namespace fuzz
