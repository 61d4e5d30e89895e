#include "comm/CControllerDAX.h"

#include <QStringList>

#include "comm/DaxFields.h"
#include "comm/PovYilCommandSteps.h"
#include "comm/SCommandRequest.h"
#include "comm/PovYilCommand.h"
#include "model/LoginDigest.h"
#include "model/PovYilCodes.h"
#include "model/Utilities.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Time.h"
#include "res/StringIds.h"
#include "comm/CLineInterface.h"
#include "platform/CJovSettings.h"

namespace {

// The request's value record as the command's own type; null when it carries
// none or another kind.
template <class Rec>
Rec* RecordOf(SCommandRequest& req)
{
    return dynamic_cast<Rec*>(req.pData.get());
}

const char16_t* const kWriteAccessReplies[] = {u"OK",        u"OK,CONFIG",        u"OK,CONFIG,YES",
                                               u"OK,MASTER", u"OK,MASTER,YES", u"OK,USER,NO"};

} // namespace

CControllerDAX::CControllerDAX() = default;
CControllerDAX::~CControllerDAX() = default;

void CControllerDAX::ProcessCommand(SCommandRequest& req)
{
    if (g_bWorkOffline) {
        req.nResult = CMD_RESULT_OFFLINE;
        return;
    }
    if (!GetInterface() || !GetInterface()->IsConnected()) {
        req.nResult = CMD_RESULT_NOT_CONNECTED;
        return;
    }
    req.strCommand = plat::LoadString(static_cast<unsigned>(req.nCommand));
    switch (req.nCommand) {
#define METHOD_M(name)                  \
    case CMD_##name:                    \
        req.nResult = Cmd_##name(req);  \
        return;
#define METHOD_S METHOD_M
#define METHOD__(name)
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) METHOD_##method(name)
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND
#undef METHOD_M
#undef METHOD_S
#undef METHOD__
    default:
        req.nResult = 0; // no method: nothing is sent
        return;
    }
}

bool CControllerDAX::OnConnected()
{
    // The login and the first reads are the thermostat table's to request.
    PostConnectionStatus(IDS_CONN_ESTABLISHED);
    PostConnected();
    return true;
}

// A line that holds a carriage return, line feed or NUL, whichever field
// brought it in, is not sent: 0, with a log line that names only the command
// (what follows the break may be the rest of a password).
int CControllerDAX::Exchange(SCommandRequest& req, const QString& strLine, int nTimeout, int nAttempts)
{
    req.strCommand = strLine;
    req.strResponse.clear();
    const QString strRefused = dax::RefusedLineText(strLine);
    if (!strRefused.isEmpty()) {
        LogText(2, strRefused);
        return 0;
    }
    return CommandResponse(req.strCommand, req.strResponse, 0, nTimeout, nAttempts);
}

// Login: the hashed form first; firmware that does not know it answers
// "BAD COMMAND" and gets the plain form. Built as every frame is, so a NUL in
// the credentials refuses the line instead of cutting it short.
int CControllerDAX::Cmd_WML(SCommandRequest& req)
{
    SPovYilLogin* rec = RecordOf<SPovYilLogin>(req);
    if (!rec)
        return 0;
    const QString strUser = LoginDigestUser(rec->strUser);
    const QString strPassword = CleanLoginText(rec->strPassword);
    const QByteArray digest = LoginDigest(rec->strUser, rec->strPassword);

    int nResult = Exchange(req, dax::Frame(u"WMLS%dD%s,%S", rec->nModule, strUser, digest), -1, 1);
    if (nResult == 1) {
        rec->bHashed = 1;
    } else {
        if (req.strResponse != u"BAD COMMAND")
            return nResult;
        Log(3, u"%S()  thermostat does not take the hashed login; sending the password in the clear",
            "CControllerDAX::Cmd_WML");
        nResult = Exchange(req, dax::Frame(u"WML%dD%s,%s", rec->nModule, strUser, strPassword), -1, 1);
        if (nResult != 1)
            return nResult;
        rec->bHashed = 0;
    }

    for (const char16_t* word : kWriteAccessReplies) {
        if (dax::IsWord(req.strResponse, word)) {
            rec->bAccepted = 1;
            rec->bWriteAccess = 1;
            return 1;
        }
    }
    if (dax::IsWord(req.strResponse, u"OK,USER,YES")) {
        rec->bAccepted = 1;
        rec->bWriteAccess = 0;
    } else {
        rec->bAccepted = 0; // refused; write access stays as it was
    }
    return 1;
}

// Data-valid check; firmware without it answers "BAD COMMAND" and counts as valid.
int CControllerDAX::Cmd_RDS(SCommandRequest& req)
{
    SPovYilFlag* rec = RecordOf<SPovYilFlag>(req);
    if (!rec)
        return 0;
    rec->bFlag = 0;
    int nResult = Exchange(req, plat::Format(u"RDS%d", rec->nModule), -1, 1);
    if (nResult == 1) {
        QString strValue;
        if (ParseResponse(req, strValue) && dax::IsWord(strValue, u"VALID"))
            rec->bFlag = 1;
        return 1;
    }
    if (nResult == 0 && req.strResponse == u"BAD COMMAND") {
        rec->bFlag = 1;
        return 1;
    }
    return nResult;
}

// The thermostat restarts; whatever comes back (if anything) does not matter.
int CControllerDAX::Cmd_WMRN(SCommandRequest& req)
{
    SPovYilValue* rec = RecordOf<SPovYilValue>(req);
    Exchange(req, plat::Format(u"WMRN%dDREBOOT", rec ? rec->nModule : 1), 100, 1);
    return 1;
}

int CControllerDAX::Cmd_REV(SCommandRequest& req)
{
    SPovYilVersion* rec = RecordOf<SPovYilVersion>(req);
    if (!rec)
        return 0;
    int nResult = Exchange(req, plat::Format(u"REV%d", rec->nModule));
    if (nResult != 1)
        return nResult;
    QString strValue;
    if (!ParseResponse(req, strValue))
        return 1; // record unchanged
    QStringList fields;
    if (SplitComma(strValue, fields) != 2)
        return 0;
    rec->strModel = fields[0];
    rec->strFirmware = fields[1];
    return 1;
}

int CControllerDAX::Cmd_RAS(SCommandRequest& req)
{
    SPovYilStatus* rec = RecordOf<SPovYilStatus>(req);
    if (!rec)
        return 0;
    int nResult = Exchange(req, plat::Format(u"RAS%d", rec->nModule));
    if (nResult != 1)
        return nResult;
    QString strValue;
    if (!ParseResponse(req, strValue))
        return 0;
    QStringList f;
    int nFields = SplitComma(strValue, f);
    if (nFields < 10 || nFields > 11)
        return 0;
    dax::NumberReader numbers;
    const int nIndoor = numbers.Temperature(f[0]);
    const int nOutdoor = numbers.Temperature(f[1]);
    numbers.Into(rec->nCoolSetpoint, f[6], dax::Number::Degrees)
        .Into(rec->nHeatSetpoint, f[7], dax::Number::Degrees)
        .Into(rec->nStage, f[9], dax::Number::Plain);
    if (!numbers.Store())
        return 0;
    rec->nIndoorTemp = nIndoor;
    rec->nOutdoorTemp = nOutdoor;
    rec->nMode = TextToMode(f[2]);
    rec->nFan = TextToFanMode(f[3]);
    rec->bOverride = dax::IsWord(f[4], u"YES");
    rec->bRecovery = dax::IsWord(f[5], u"YES");
    rec->nChangeover = TextToChangeover(f[8]);
    if (nFields == 11)
        rec->strEvent = f[10];
    rec->tTime = plat::Now();
    return 1;
}
