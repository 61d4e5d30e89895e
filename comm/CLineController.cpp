/*
 * Runs the command-and-reply cycle of text line devices on top of CLineInterface. CommandResponse
 * drops stale input and turns capture on. It then repeats writing the command and reading one line
 * until one of these happens: a reply without error words arrives, the attempts run out, or a
 * stop, close or failed write ends the loop. ParseResponse then picks the value out of the reply
 * by finding the echoed command text in it.
 */
#include "comm/CLineController.h"

#include "comm/CLineInterface.h"
#include "comm/CommandSet.h"
#include "comm/SCommandRequest.h"
#include "platform/CJovSettings.h"

CLineInterface* CLineController::GetInterface() const
{
    // Null when the thread's transport is not a line transport, such as the HTTP transport of a
    // web relay.
    return dynamic_cast<CLineInterface*>(GetInterfaceBase());
}

bool CLineController::IsErrorReply(const QString& strReply)
{
    // Plain substring tests: "ERROR" alone already matches "READ ERROR", and any reply containing
    // those capitals anywhere counts as an error.
    static const char16_t* const kErrorWords[] = {u"BAD COMMAND", u"READ ERROR", u"ERROR", u"DEVICE NOT FOUND"};
    for (const char16_t* word : kErrorWords)
        if (strReply.contains(QStringView(word), Qt::CaseSensitive))
            return true;
    return false;
}

int CLineController::CommandResponse(const QString& strCommand, QString& strReply, int nFlags, int nTimeout,
                                     int nAttempts)
{
    CLineInterface* pLine = GetInterface();
    if (!pLine || !pLine->IsConnected())
        return CMD_RESULT_NOT_CONNECTED;

    if (nTimeout == -1)
        nTimeout = g_nResponseDelay;
    if (nTimeout == 0)
        nTimeout = 5000;
    int nPause = g_nRetryInterval;
    if (nPause == 0)
        nPause = 500;
    if (nAttempts == -1)
        nAttempts = (nFlags & FLAG_DOWNLOAD) ? g_nRetryCountDownload.load() : g_nRetryCount.load();
    if (nAttempts == 0)
        nAttempts = 4095;

    // Nothing that came before the command is its reply: a late answer to an
    // earlier command may be waiting on the connection, or half a line.
    pLine->DiscardInput();
    // The former capture state is restored before returning, so a caller's capture survives this
    // call.
    const bool bCapture = pLine->SetCapture(true);

    int nResult = CMD_RESULT_FAILED;
    // nLeft counts down from nAttempts - 1. With 3 attempts, the first failure logs 2 remaining
    // and the last logs 0.
    for (int nLeft = nAttempts - 1; nLeft >= 0; --nLeft) {
        // A stopped thread or a closing application sends nothing more.
        if (IsStopping()) {
            nResult = CMD_RESULT_ABORTED;
            break;
        }
        if (g_bClosing) {
            nResult = CMD_RESULT_CLOSING;
            break;
        }
        nResult = pLine->WriteLine(strCommand);
        if (nResult != CMD_RESULT_DONE)
            break;
        nResult = pLine->ReadLine(strReply, nTimeout);
        // Negative results (closing, aborted, not connected, offline) end the loop at once and are
        // returned as they are.
        if (nResult < 0)
            break; // the reply left from an earlier attempt is not looked at again
        if (nResult == CMD_RESULT_DONE) {
            if (!IsErrorReply(strReply))
                break;
            Log(3, u"%S()  comm error:  \"%s\" returns \"%s\"; %d attempts remain", "CLineController::CommandResponse",
                MaskSecrets(strCommand), pLine->MaskReceived(strReply), nLeft);
            // An error reply is retried without a pause; after the last attempt the result is 0,
            // with that error reply still in strReply.
            nResult = CMD_RESULT_FAILED;
            continue;
        }
        Log(3, u"%S()  no string found for command \"%s\"; %d attempts remain", "CLineController::CommandResponse",
            MaskSecrets(strCommand), nLeft);
        // Only a silent attempt pauses; an abort or close during the pause ends the loop with that
        // negative result.
        const int nWait = pLine->WaitForAbort(nPause);
        if (nWait < 0) {
            nResult = nWait;
            break;
        }
        nResult = CMD_RESULT_FAILED;
    }
    pLine->SetCapture(bCapture);
    return nResult;
}

bool CLineController::ParseResponse(const QString& strCommand, const QString& strReply, QString& strValue)
{
    const qsizetype nAt = strReply.indexOf(strCommand, 0, Qt::CaseSensitive);
    if (nAt < 0) {
        Log(3, u"%S()  could not find original string \"%s\" in reply", "CLineController::ParseResponse",
            MaskSecrets(strCommand));
        return false;
    }
    qsizetype nBegin = nAt + strCommand.size();
    // For reply "<12 RT: 21.5 " and command "12 RT", the command is found at 1, so nBegin becomes
    // 6; skipping ':' and ' ' moves it to 8, and trimming gives "21.5". Only the first occurrence
    // counts.
    while (nBegin < strReply.size() && (strReply[nBegin] == QLatin1Char(' ') || strReply[nBegin] == QLatin1Char(':')))
        ++nBegin;
    qsizetype nEnd = strReply.size();
    while (nEnd > nBegin && strReply[nEnd - 1].isSpace())
        --nEnd;
    strValue = strReply.mid(nBegin, nEnd - nBegin);
    return true;
}

bool CLineController::ParseResponse(const SCommandRequest& req, QString& strValue)
{
    return ParseResponse(req.strCommand, req.strResponse, strValue);
}

void CLineController::OnInjectCommand(const QString& strLine)
{
    // Goes through WriteLine, so an injected line is refused when unsafe, not connected or
    // offline; the result is dropped.
    if (CLineInterface* pLine = GetInterface())
        pLine->WriteLine(strLine);
}

void CLineController::OnSerialEvent(plat::WPARAM wParam, plat::LPARAM lParam)
{
    if (CLineInterface* pLine = GetInterface())
        pLine->OnSerialEvent(wParam, lParam);
}
