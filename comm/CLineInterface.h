#pragma once
// A transport of text lines: received text is cut into lines, traced, and
// queued while a command waits for its reply (capture); lines are written
// with a carriage return. Lives on the controller thread only.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>

#include "comm/CInterface.h"
#include "platform/WinTypes.h"

class CLineInterface : public CInterface
{
public:
    // Received text without a line end is kept up to this many characters;
    // beyond it, the text so far counts as a line.
    static constexpr int MAX_UNTERMINATED = 16384;
    // Lines queued while a command waits; the oldest go first beyond this.
    static constexpr int MAX_QUEUED_LINES = 1000;
    // A device that keeps sending is not drained for ever: at most this many
    // collections of waiting input are dropped before a command.
    static constexpr int MAX_DISCARD_POLLS = 64;
    // How long a device is given to settle after a connect (500 ms). A test
    // lengthens it to tell a wait that a stop cut short from one waited out.
    static inline std::atomic<int> s_nSettleMs{500};

    using CInterface::CInterface;

    void ResetState() override;

    // A copy of the received text not yet cut into lines; its length.
    virtual int GetInput(QString& strInput);
    // Collects waiting input; the length of the text not yet cut into lines.
    virtual int PollInput();
    virtual int WriteByte(uint8_t byte);
    // The text in the 8-bit code page; bytes written, or -1.
    virtual int Write(const QString& strText);
    virtual int Write(const char16_t* pszText);
    virtual int WriteBytes(const uint8_t* pBytes, int nCount) = 0;
    virtual void OnSerialEvent(plat::WPARAM wParam, plat::LPARAM lParam);
    virtual void OnReceive(int nErrorCode);
    virtual void OnClose(int nErrorCode);
    virtual void OnSend(int nErrorCode);
    // After a connect: waits s_nSettleMs for the device to settle, then tells the
    // owner (unless stopped meanwhile or the connect failed).
    virtual void OnConnect(int nErrorCode);

    // 1 sent, 0 not all bytes written or a line holding CR, LF or NUL
    // (nothing is sent then), -4 not connected, -5 working offline.
    int WriteLine(const QString& strLine);
    // 1 a line, 0 time-out, -2 closing, -3 aborted, -4 not connected, -5 offline.
    int ReadLine(QString& strLine, int nTimeout);
    // The line assembler: traces every complete line, queues it while capturing.
    void AddInput(const QString& strText);
    // Returns the previous state; turning capture off empties the queue.
    bool SetCapture(bool bCapture);
    bool GetCapture() const { return m_bCapture; }
    void ClearLines();
    // Reads what is waiting on the connection and drops it, together with any
    // text not yet cut into lines; complete lines are traced as received
    // unsolicited.
    void DiscardInput();
    int GetLineCount() const { return int(m_lines.size()); }
    // A received line as it may be traced or logged: masked as the reply to the
    // last line written, and with every secret of the lines written on this
    // interface hidden wherever it stands (a device may echo a login after
    // any prefix, or later).
    QString MaskReceived(const QString& strLine) const;
    // 1 waited, -2 the application is closing, -3 the owner's abort event fired.
    int WaitForAbort(int nMilliseconds);
    // The wait between two looks for a reply line: as WaitForAbort, but a
    // transport that can tell when input arrives ends it early then.
    virtual int WaitForInput(int nMilliseconds);
    // True when WaitForInput ends as soon as input arrives: a reply is then
    // waited for before it is first looked for, which saves a look per line.
    virtual bool WaitEndsOnInput() const { return false; }

protected:
    bool m_bCapture = false;
    QString m_strInput;
    QStringList m_lines;

private:
    void TakeLine(const QString& strLine);

    // What follows a line that carries a secret is masked as its reply.
    QString m_strLastWritten;
    // The secrets of the lines written, newest first, a few lines' worth.
    QStringList m_secrets;
    static constexpr int MAX_SECRETS = 16;
    // Characters received so far, to tell whether a poll brought any.
    qint64 m_nReceived = 0;
};

// Trims carriage returns, line feeds and blanks from both ends.
QString TrimLine(const QString& strLine);
