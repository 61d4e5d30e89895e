/*
 * Turns a byte transport into a line protocol. Outgoing lines are checked, traced with their
 * secrets masked, and written in CP1252 ending in a carriage return. Incoming text given to
 * AddInput is split at CR or LF into lines; each is traced and, only while capture is on, queued
 * for ReadLine. ReadLine polls the derived transport and waits in 20 ms steps until a non-blank
 * line is queued. WaitForAbort makes every wait end early on the owner's abort event or on
 * application close, and secrets of recent written lines are remembered so they stay hidden in
 * traced replies.
 */
#include "comm/CLineInterface.h"

#include <QElapsedTimer>
#include <QThread>

#include "comm/CController.h"
#include "comm/CommandSet.h"
#include "comm/ControllerMessages.h"
#include "comm/SCommandRequest.h"
#include "platform/Cp1252.h"
#include "platform/CJovSettings.h"

// Only spaces, CR and LF are trimmed, not tabs; "  ok\r\n" becomes "ok".
QString TrimLine(const QString& strLine)
{
    auto isTrim = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    qsizetype begin = 0;
    qsizetype end = strLine.size();
    while (begin < end && isTrim(strLine[begin]))
        ++begin;
    while (end > begin && isTrim(strLine[end - 1]))
        --end;
    return strLine.mid(begin, end - begin);
}

void CLineInterface::ResetState()
{
    m_bConnected = false;
    m_bConnecting = false;
    m_bCapture = false;
}

// Holds only the text after the last line break, since AddInput moves whole lines out of
// m_strInput.
int CLineInterface::GetInput(QString& strInput)
{
    strInput = m_strInput;
    return int(m_strInput.size());
}

int CLineInterface::PollInput()
{
    return int(m_strInput.size());
}

int CLineInterface::WriteByte(uint8_t byte)
{
    return WriteBytes(&byte, 1);
}

int CLineInterface::Write(const QString& strText)
{
    const QByteArray bytes = plat::ToCp1252(strText);
    return WriteBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()));
}

int CLineInterface::Write(const char16_t* pszText)
{
    return Write(QString::fromUtf16(pszText));
}

void CLineInterface::OnSerialEvent(plat::WPARAM, plat::LPARAM) {}
void CLineInterface::OnReceive(int) {}
void CLineInterface::OnClose(int) {}
void CLineInterface::OnSend(int) {}

void CLineInterface::OnConnect(int nErrorCode)
{
    // Waits s_nSettleMs first. OnConnected follows only a full wait (result 1) after a connect
    // without error, never an abort or close.
    if (WaitForAbort(s_nSettleMs) == 1 && m_pOwner && nErrorCode == 0)
        m_pOwner->OnConnected();
}

int CLineInterface::WriteLine(const QString& strLine)
{
    if (!IsLineSafe(strLine)) {
        // Each piece is masked on its own, since a secret may follow a break;
        // once a piece held a secret, the rest may be its tail and is hidden.
        QString strShown;
        QString strPiece;
        bool bSecretSeen = false;
        // For "pw x\r\nrest", each piece between breaks is masked on its own; once a piece changed
        // under masking, every later non-empty piece is shown only as asterisks.
        auto showPiece = [&] {
            if (bSecretSeen) {
                strShown += strPiece.isEmpty() ? QString() : QStringLiteral("********");
            } else {
                const QString strMasked = MaskSecrets(strPiece);
                bSecretSeen = strMasked != strPiece;
                strShown += strMasked;
            }
            strPiece.clear();
        };
        for (QChar c : strLine) {
            const char* escape = c == QLatin1Char('\r') ? "\\r" : c == QLatin1Char('\n') ? "\\n" : c == QChar(0) ? "\\0" : nullptr;
            if (!escape) {
                strPiece += c;
                continue;
            }
            showPiece();
            strShown += QLatin1String(escape);
        }
        showPiece();
        Log(4, u"%S()  refused to send a line holding a carriage return, line feed or NUL: \"%s\"",
            "CLineInterface::WriteLine", strShown);
        return CMD_RESULT_FAILED;
    }
    if (!IsConnected())
        return CMD_RESULT_NOT_CONNECTED;
    if (g_bWorkOffline)
        return CMD_RESULT_OFFLINE;
    // Each secret moves to the front with its duplicates removed, and the oldest beyond
    // MAX_SECRETS drop off, so the most recent ones stay available for masking replies.
    for (const QString& secret : SecretsOf(strLine)) {
        m_secrets.removeAll(secret);
        m_secrets.prepend(secret);
    }
    while (m_secrets.size() > MAX_SECRETS)
        m_secrets.removeLast();
    PostTrace(MaskSecrets(strLine), TRACE_TX);
    // Kept so MaskReceived can mask the device's echo of this line.
    m_strLastWritten = strLine;
    const QByteArray bytes = plat::ToCp1252(strLine + QLatin1Char('\r'));
    const int nWritten = WriteBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()));
    // A partial write counts as a failure and is not retried here.
    return nWritten == bytes.size() ? CMD_RESULT_DONE : CMD_RESULT_FAILED;
}

int CLineInterface::ReadLine(QString& strLine, int nTimeout)
{
    QElapsedTimer timer;
    timer.start();
    if (!IsConnected())
        return CMD_RESULT_NOT_CONNECTED;
    if (g_bWorkOffline)
        return CMD_RESULT_OFFLINE;
    int nWait = 1;
    // When WaitEndsOnInput() is true, the first round skips polling; every later round polls.
    bool bLook = !WaitEndsOnInput();
    // The deadline is checked only between rounds, so a read may overrun nTimeout by up to one
    // wait.
    while (timer.elapsed() <= nTimeout) {
        // nWait holds the result of the previous 20 ms wait; a close or abort during it ends the
        // read.
        if (nWait == CMD_RESULT_CLOSING || nWait == CMD_RESULT_ABORTED)
            return nWait;
        if (bLook)
            PollInput();
        bLook = true;
        if (m_lines.isEmpty()) {
            if (!IsConnected())
                return CMD_RESULT_NOT_CONNECTED;
            if (g_bWorkOffline)
                return CMD_RESULT_OFFLINE;
        } else {
            const QString strTrimmed = TrimLine(m_lines.takeFirst());
            if (!strTrimmed.isEmpty()) {
                strLine = strTrimmed;
                return CMD_RESULT_DONE;
            }
            // A blank line is dropped and the next queued line is looked at without waiting.
            continue;
        }
        nWait = WaitForInput(20);
    }
    return CMD_RESULT_FAILED;
}

void CLineInterface::TakeLine(const QString& strLine)
{
    if (strLine.isEmpty())
        return;
    // Lines arriving while capture is off are still traced, under TRACE_RXU, but are not queued.
    PostTrace(MaskReceived(strLine), m_bCapture ? TRACE_RX : TRACE_RXU);
    if (m_bCapture) {
        m_lines.append(strLine);
        // Only the newest MAX_QUEUED_LINES are kept; the oldest is dropped.
        if (m_lines.size() > MAX_QUEUED_LINES)
            m_lines.removeFirst();
    }
}

QString CLineInterface::MaskReceived(const QString& strLine) const
{
    return HideSecrets(MaskReply(m_strLastWritten, strLine), m_secrets);
}

void CLineInterface::AddInput(const QString& strText)
{
    m_nReceived += strText.size();
    m_strInput += strText;
    for (;;) {
        qsizetype end = -1;
        for (qsizetype i = 0; i < m_strInput.size(); ++i) {
            if (m_strInput[i] == QLatin1Char('\r') || m_strInput[i] == QLatin1Char('\n')) {
                end = i;
                break;
            }
        }
        if (end < 0)
            break;
        TakeLine(m_strInput.left(end));
        m_strInput.remove(0, end + 1);
    }
    // A device that never ends its line does not fill the memory.
    while (m_strInput.size() > MAX_UNTERMINATED) {
        TakeLine(m_strInput.left(MAX_UNTERMINATED));
        m_strInput.remove(0, MAX_UNTERMINATED);
    }
}

bool CLineInterface::SetCapture(bool bCapture)
{
    const bool bPrevious = m_bCapture;
    m_bCapture = bCapture;
    // Turning capture off drops the queued lines, so none carry over into the next capture.
    if (!bCapture)
        m_lines.clear();
    return bPrevious;
}

void CLineInterface::ClearLines()
{
    m_lines.clear();
}

void CLineInterface::DiscardInput()
{
    const bool bCapture = m_bCapture;
    m_bCapture = false;
    // Polls until a poll brings nothing new, at most MAX_DISCARD_POLLS times. Capture is off
    // meanwhile, so drained lines are traced but not queued.
    for (int i = 0; i < MAX_DISCARD_POLLS; ++i) {
        const qint64 nBefore = m_nReceived;
        PollInput();
        if (m_nReceived == nBefore)
            break;
    }
    m_bCapture = bCapture;
    // Whatever the drain left, partial text or queued lines, is thrown away after capture is
    // restored.
    m_strInput.clear();
    m_lines.clear();
}

int CLineInterface::WaitForInput(int nMilliseconds)
{
    return WaitForAbort(nMilliseconds);
}

int CLineInterface::WaitForAbort(int nMilliseconds)
{
    if (!m_pOwner) {
        // Without an owner there is no abort event: a plain sleep that always returns 1.
        if (nMilliseconds > 0)
            QThread::msleep(unsigned(nMilliseconds));
        return 1;
    }
    // What the command has to say so far is not held back by a wait.
    m_pOwner->FlushPosts();
    QElapsedTimer timer;
    timer.start();
    plat::Event& abort = m_pOwner->GetAbortEvent();
    for (;;) {
        if (g_bClosing)
            return CMD_RESULT_CLOSING;
        const qint64 left = nMilliseconds - timer.elapsed();
        if (left <= 0)
            return 1;
        // Waits in slices of at most 100 ms so a close is noticed within that time; any wait
        // result other than a time-out counts as an abort.
        if (abort.Wait(int(qMin<qint64>(left, 100))) != plat::Event::WaitResult::TimedOut)
            return CMD_RESULT_ABORTED;
    }
}
