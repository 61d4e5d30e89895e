#pragma once
// The controller thread of every device that speaks a text line protocol:
// one command line out, one reply line back, with retries and time-outs.
#include <QString>

#include "comm/CController.h"

class CLineInterface;
struct SCommandRequest;

class CLineController : public CController
{
public:
    // CommandResponse flag: a download command (its own attempt count).
    static constexpr int FLAG_DOWNLOAD = 4;

    // Sends the command line and waits for its reply line. nTimeout -1 means
    // "ResponseDelay" (0: 5000 ms); nAttempts -1 means "RetryCount", or
    // "RetryCountDownload" with FLAG_DOWNLOAD (0: 4095). A silent attempt is
    // followed by a pause of "RetryInterval" (0: 500 ms); an error reply is
    // repeated at once. Returns 1 a reply (left in strReply), 0 no reply or an
    // error reply after all attempts or a line that could not be written,
    // -2 closing, -3 aborted, -4 not connected, -5 working offline.
    int CommandResponse(const QString& strCommand, QString& strReply, int nFlags = 0, int nTimeout = -1,
                        int nAttempts = -1);
    // The value after the command text in the reply, without leading blanks
    // and colons and trailing white space; false (and logged) when the reply
    // does not hold the command text.
    bool ParseResponse(const QString& strCommand, const QString& strReply, QString& strValue);
    bool ParseResponse(const SCommandRequest& req, QString& strValue);

    // The line transport; null before WMU_CONTROLLER_CONNECT or for another kind.
    CLineInterface* GetInterface() const;

    // True when the reply holds one of the error words (case-sensitive).
    static bool IsErrorReply(const QString& strReply);

protected:
    void OnInjectCommand(const QString& strLine) override;
    void OnSerialEvent(plat::WPARAM wParam, plat::LPARAM lParam) override;
};

// A relay module's own thread: it serves no command.
class CControllerRelay : public CLineController
{
};
