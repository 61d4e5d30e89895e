/*
 * Runs one controller thread for KAZ-style controllers. Each queued request becomes one or more
 * ">"-addressed text frames, and the parsed replies are written back into the request's record.
 * ProcessCommand picks the Cmd_ method by command id and record type. Each method builds its frame
 * with Frame, StatFrame or ExchangeVia, sends it through Exchange or CommandResponse, and fills or
 * checks the record. req.strCommand is shared state: it holds the mnemonic that the reply is
 * parsed against, so a method that sends another command's frame swaps it in and restores its own
 * afterwards. The clock, status-write and schedule-download commands chain several exchanges and
 * wait for SchedulerPause between scheduler writes.
 */
#include "comm/CControllerKAZ.h"

#include "comm/CLineInterface.h"
#include "comm/ControllerMessages.h"
#include "comm/KazCoding.h"
#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "model/ScheduleListItem.h"
#include "platform/Message.h"
#include "platform/StringTable.h"
#include "platform/Time.h"
#include "platform/Wtoi.h"
#include "res/StringIds.h"
#include "platform/CJovSettings.h"

namespace {

// The four frames of a schedule entry are download exchanges.
constexpr int kScheduleFlags = 6;
// How many times VerifySchedule reads back one schedule entry before it reports CMD_RESULT_FAILED;
// line-layer errors end the retries early.
constexpr int kVerifyRounds = 3;

// Command ids double as string-table ids, so this turns an id such as CMD_RMC into the mnemonic
// text that goes on the wire.
QString Mnemonic(unsigned nId)
{
    return plat::LoadString(nId);
}

// Date and time fields of a date-time value; all 0 when it holds none.
plat::SYSTEMTIME Fields(const plat::COleDateTime& dt)
{
    plat::SYSTEMTIME st;
    // Either an invalid date-time or a failed conversion gives the value-initialised struct, so
    // SendSchedule then sends hour and minute as 00.
    if (dt.GetStatus() != plat::COleDateTime::valid || !plat::VariantTimeToSystemTime(dt.m_dt, st))
        st = plat::SYSTEMTIME();
    return st;
}

// ">" address mnemonic: a read of the addressed unit.
QString Frame(const SCommandRequest& req)
{
    // For address 3 this gives ">3" followed by whatever mnemonic req.strCommand holds, with no
    // data part.
    return plat::Format(u">%d%s", req.wAddress, req.strCommand);
}

// ">" address mnemonic and the thermostat's wire number.
QString StatFrame(const SCommandRequest& req, int nStat)
{
    // The thermostat number is encoded by KazCoding before it is appended, so thermostats are
    // addressed by wire number and not by their plain index.
    return plat::Format(u">%d%s%d", req.wAddress, req.strCommand, KazCoding::EncodeStatNumber(nStat));
}

} // namespace

// Thin forwarders to KazCoding, kept as members so the command methods can reach the encoding
// without naming KazCoding.
int CControllerKAZ::EncodeStatNumber(int n)
{
    return KazCoding::EncodeStatNumber(n);
}

int CControllerKAZ::DecodeStatNumber(int n)
{
    return KazCoding::DecodeStatNumber(n);
}

int CControllerKAZ::SchedulerPause()
{
    // The setting is read on every call, so a change takes effect at the next pause.
    return settings::SchedulerPause.Read();
}

void CControllerKAZ::ProcessCommand(SCommandRequest& req)
{
    // The offline check comes before the connection check, so an offline request reports
    // CMD_RESULT_OFFLINE even when no line exists.
    if (g_bWorkOffline) {
        req.nResult = CMD_RESULT_OFFLINE;
        return;
    }
    if (!GetInterface() || !GetInterface()->IsConnected()) {
        req.nResult = CMD_RESULT_NOT_CONNECTED;
        return;
    }
    // The mnemonic loaded here is the one Exchange and ParseResponse match replies against, so it
    // has to be set before any Cmd_ method runs.
    req.strCommand = plat::LoadString(unsigned(req.nCommand));
    // A request without its command's record gets 0 and sends nothing.
    switch (req.nCommand) {
// Each row of KazCommands.inc gives one case, and the dynamic_cast checks that pData holds the
// row's record type before the method sees it by reference.
#define KAZ_COMMAND(name, record)                                    \
    case CMD_##name:                                                 \
        if (auto* pRecord = dynamic_cast<record*>(req.pData.get()))  \
            req.nResult = Cmd_##name(req, *pRecord);                 \
        else                                                         \
            req.nResult = 0;                                         \
        return;
#include "comm/KazCommands.inc"
#undef KAZ_COMMAND
    default:
        // Unlike the cases above, this path leaves req.nResult as the request already held it.
        return; // any other id runs nothing
    }
}

int CControllerKAZ::Exchange(SCommandRequest& req, const QString& strFrame, QString& strValue, int nFlags)
{
    // Clearing first means that a failed exchange leaves callers with an empty value; Cmd_RTS
    // relies on this to report an unknown scale.
    strValue.clear();
    const int nResult = CommandResponse(strFrame, req.strResponse, nFlags);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    // A reply is parsed against req.strCommand, so the mnemonic there must match the frame just
    // sent. A reply that arrives but does not parse becomes CMD_RESULT_FAILED, while line-layer
    // codes pass through unchanged.
    return ParseResponse(req.strCommand, req.strResponse, strValue) ? CMD_RESULT_DONE : CMD_RESULT_FAILED;
}

int CControllerKAZ::Pause(int nMilliseconds)
{
    CLineInterface* pLine = GetInterface();
    // Callers treat a return of 1 as a completed wait and pass any other value straight back, so
    // an abort during the wait ends the command.
    return pLine ? pLine->WaitForAbort(nMilliseconds) : CMD_RESULT_NOT_CONNECTED;
}

void CControllerKAZ::LogInvalid(const char* pszFunction, const QString& strValue, const QString& strExpected)
{
    Log(3, u"%S() response \"%s\" is invalid; expected \"%s\"", pszFunction, strValue, strExpected);
}

int CControllerKAZ::ExchangeVia(SCommandRequest& req, unsigned nVia, unsigned nOwn, int nStat, const QString& strTail,
                               QString& strValue)
{
    // The frame goes out under the carrier command's mnemonic (RMC or WMC) so the reply parses
    // against it. For example, ISOS sends the RMC frame for the thermostat followed by the tail
    // "ISOS".
    req.strCommand = Mnemonic(nVia);
    const int nResult = Exchange(req, StatFrame(req, nStat) + strTail, strValue);
    // The request's own mnemonic is put back whether or not the exchange succeeded.
    req.strCommand = Mnemonic(nOwn);
    return nResult;
}

bool CControllerKAZ::Echoes(const char* pszFunction, const QString& strValue, const QString& strExpected)
{
    // This is a substring test and not equality, so any reply that contains the expected echo is
    // accepted.
    if (strValue.contains(strExpected))
        return true;
    LogInvalid(pszFunction, strValue, strExpected);
    return false;
}

void CControllerKAZ::PostProgress(const SCommandRequest& req, bool bOk)
{
    // WPARAM is 1 for a step that succeeded and 0 for a failure. Cmd_WTC posts twice for each
    // verified entry and once with 0 when an entry fails.
    PostToWindow(req.hReturnWnd, WMU_SCHEDULE_PROGRESS, plat::WPARAM(bOk ? 1 : 0), 0);
}

// ---- Simple reads and writes

int CControllerKAZ::Cmd_REV(SCommandRequest& req, SKazText& rec)
{
    // This method calls CommandResponse directly instead of Exchange, so a reply that does not
    // parse clears the text and gives 0 rather than CMD_RESULT_FAILED.
    const int nResult = CommandResponse(Frame(req), req.strResponse);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    QString strValue;
    if (!ParseResponse(req, strValue)) {
        rec.strText.clear();
        return 0;
    }
    rec.strText = strValue;
    return nResult;
}

int CControllerKAZ::Cmd_RSU(SCommandRequest& req, SKazFlag& rec)
{
    QString strValue;
    const int nResult = Exchange(req, Frame(req), strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    int n = 0;
    if (KazCoding::ScanNumbers(strValue, "%u", {&n}) != 1)
        return 0;
    // Only a value of exactly 1 sets the flag; "0", "2" and any other number clear it.
    rec.bFlag = n == 1;
    return nResult;
}

int CControllerKAZ::Cmd_RCS(SCommandRequest& req, SKazFlag& rec)
{
    // ProcessCommand has already loaded the RCS mnemonic, so the shared body sends and parses the
    // RCS frame.
    return Cmd_RSU(req, rec);
}

int CControllerKAZ::Cmd_WSU(SCommandRequest& req, SKazFlag& rec)
{
    const unsigned nFlag = rec.bFlag ? 1 : 0;
    // System update is the line owner's: always address 1.
    QString strValue;
    // With the flag set, the frame is ">1" followed by the mnemonic and "D1", and the echo must
    // contain "D1:1".
    const int nResult = Exchange(req, plat::Format(u">%d%sD%u", 1, req.strCommand, nFlag), strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    const QString strExpected = plat::Format(u"D%u:%u", nFlag, nFlag);
    return Echoes("CControllerKAZ::Cmd_WSU", strValue, strExpected) ? nResult : 0;
}

int CControllerKAZ::Cmd_WCS(SCommandRequest& req, SKazFlag& rec)
{
    const unsigned nFlag = rec.bFlag ? 1 : 0;
    QString strValue;
    // The same frame shape as Cmd_WSU, except that it goes to the request's own address.
    const int nResult = Exchange(req, plat::Format(u">%d%sD%u", req.wAddress, req.strCommand, nFlag), strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    const QString strExpected = plat::Format(u"D%u:%u", nFlag, nFlag);
    if (!Echoes("CControllerKAZ::Cmd_WCS", strValue, strExpected)) {
        // The scheduler is taken to have stayed as it was.
        rec.bFlag = !rec.bFlag;
        // The flip happens only when the echo is wrong; line-layer errors return above and leave
        // the flag untouched.
        return 0;
    }
    return nResult;
}

int CControllerKAZ::Cmd_RVM(SCommandRequest& req, SKazVerboseMode& rec)
{
    const int nResult = CommandResponse(Frame(req), req.strResponse);
    QString strValue;
    // Without the echo the record stays as it was.
    if (nResult != CMD_RESULT_DONE || !ParseResponse(req, strValue))
        return nResult;
    static const struct
    {
        const char16_t* text;
        std::uint16_t code;
    } modes[] = {{u"OFF,FAST", 0}, {u"OFF,VERBOSE", 256}, {u"ECHO,FAST", 1}, {u"ECHO,VERBOSE", 257}};
    for (const auto& m : modes)
        if (strValue.compare(QStringView(m.text), Qt::CaseInsensitive) == 0)
            rec.wMode = m.code;
    return nResult;
}

int CControllerKAZ::Cmd_WVM(SCommandRequest& req, SKazVerboseWrite& rec)
{
    // The write code uses 1 for echo and 2 for verbose, so both set gives 3 and the frame ends in
    // "D3".
    const unsigned nCode = (rec.bEcho ? 1 : 0) + (rec.bVerbose ? 2 : 0);
    QString strValue;
    const int nResult = Exchange(req, plat::Format(u">%d%sD%u", req.wAddress, req.strCommand, nCode), strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    const QString strExpected = plat::Format(u"D%u:ECHO,VERBOSE", nCode);
    return Echoes("CControllerKAZ::Cmd_WVM", strValue, strExpected) ? nResult : 0;
}

int CControllerKAZ::Cmd_RTS(SCommandRequest& req, SKazScale& rec)
{
    QString strValue;
    const int nResult = Exchange(req, Frame(req), strValue);
    // The record is set even when the exchange failed; strValue is empty then, so the scale
    // becomes unknown.
    if (strValue.compare(u"FAHRENHEIT", Qt::CaseInsensitive) == 0)
        rec.nScale = int(IDS_SCALE_FAHRENHEIT);
    else if (strValue.compare(u"CELSIUS", Qt::CaseInsensitive) == 0)
        rec.nScale = int(IDS_SCALE_CELSIUS);
    else
        rec.nScale = int(IDS_SCALE_UNKNOWN);
    return nResult;
}

int CControllerKAZ::Cmd_WTS(SCommandRequest& req, SKazScale& rec)
{
    QString strLetter;
    QString strExpected;
    // The scale picks both the letter sent after "D" and the echo expected back, for example "F"
    // with "DF:FAHRENHEIT".
    if (rec.nScale == int(IDS_SCALE_CELSIUS)) {
        strLetter = QStringLiteral("C");
        strExpected = QStringLiteral("DC:CELSIUS");
    } else if (rec.nScale == int(IDS_SCALE_FAHRENHEIT)) {
        strLetter = QStringLiteral("F");
        strExpected = QStringLiteral("DF:FAHRENHEIT");
    }
    QString strValue;
    const int nResult = Exchange(req, plat::Format(u">%d%sD%s", req.wAddress, req.strCommand, strLetter), strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    return Echoes("CControllerKAZ::Cmd_WTS", strValue, strExpected) ? nResult : 0;
}

int CControllerKAZ::Cmd_WTV(SCommandRequest& req)
{
    QString strValue;
    // The data part is a fixed D0, and the reply must echo "D0:0".
    const int nResult = Exchange(req, plat::Format(u">%d%sD0", req.wAddress, req.strCommand), strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    return Echoes("CControllerKAZ::Cmd_WTV", strValue, QStringLiteral("D0:0")) ? nResult : 0;
}

int CControllerKAZ::Cmd_RDM(SCommandRequest& req, SKazRelayMode& rec)
{
    QString strValue;
    // The relay number follows the mnemonic directly, with no "D" before it.
    int nResult = Exchange(req, plat::Format(u">%d%s%d", req.wAddress, req.strCommand, rec.nRelay), strValue);
    int nRelay = 0, nMode = 0;
    if (nResult == CMD_RESULT_DONE && KazCoding::ScanNumbers(strValue, "%u:%u", {&nRelay, &nMode}) == 2) {
        rec.nRelay = nRelay;
        rec.nMode = nMode;
        return nResult;
    }
    rec.nMode = -1;
    // On failure nMode becomes -1. A reply that arrived but did not hold two numbers turns into
    // CMD_RESULT_FAILED, while line codes pass through.
    return nResult == CMD_RESULT_DONE ? CMD_RESULT_FAILED : nResult;
}

int CControllerKAZ::Cmd_WDM(SCommandRequest& req, SKazRelayMode& rec)
{
    QString strValue;
    const int nResult =
        Exchange(req, plat::Format(u">%d%s%dD%d", req.wAddress, req.strCommand, rec.nRelay, rec.nMode), strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    // The mode is read back.
    const QString strOwn = req.strCommand;
    // The read-back runs under the RDM mnemonic so its reply parses. Afterwards rec holds the
    // relay and mode the controller reports, and the result of that read is what this command
    // returns.
    req.strCommand = Mnemonic(CMD_RDM);
    const int nRead = Cmd_RDM(req, rec);
    req.strCommand = strOwn;
    return nRead;
}

int CControllerKAZ::Cmd_RIT(SCommandRequest& req, SKazStatValue& rec)
{
    QString strValue;
    const int nResult = Exchange(req, StatFrame(req, rec.nStat), strValue);
    int nStat = 0, nValue = 0;
    if (nResult == CMD_RESULT_DONE && KazCoding::ScanNumbers(strValue, "%u:%d", {&nStat, &nValue}) == 2) {
        // Numbers 0 to 9 are kept as they are, and anything larger is taken as a wire number and
        // decoded; the same rule appears in Cmd_RAS.
        rec.nStat = nStat > 9 ? DecodeStatNumber(nStat) : nStat;
        rec.nValue = nValue;
        return nResult;
    }
    rec.nValue = 0;
    return nResult == CMD_RESULT_DONE ? CMD_RESULT_FAILED : nResult;
}

int CControllerKAZ::Cmd_RLT(SCommandRequest& req, SKazOverride& rec)
{
    QString strValue;
    const int nResult = Exchange(req, StatFrame(req, rec.nStat), strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    int nLeft = 0, nCool = 0, nHeat = 0;
    // The first number is matched but thrown away, and all four matches are needed before any
    // field of the record changes.
    if (KazCoding::ScanNumbers(strValue, "%u:%u,%u,%u", {nullptr, &nLeft, &nCool, &nHeat}) != 4)
        return 0;
    rec.nMinutesLeft = nLeft;
    rec.nCool = nCool;
    rec.nHeat = nHeat;
    return nResult;
}

int CControllerKAZ::Cmd_ROS(SCommandRequest& req, SKazOutdoor& rec)
{
    QString strValue;
    const int nResult = Exchange(req, StatFrame(req, rec.nStat), strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    if (rec.nStat == 0) {
        // Thermostat 0 asks which thermostat broadcasts.
        int nBroadcaster = 0;
        if (KazCoding::ScanNumbers(strValue, "0:%u", {&nBroadcaster}) != 1)
            return 0;
        // The broadcaster number goes into nStat as the reply gives it, without decoding, and 0
        // means no thermostat broadcasts.
        rec.nStat = nBroadcaster;
        rec.bBroadcasting = nBroadcaster != 0;
    } else {
        // For a specific thermostat, the answer is whether the reply contains "YES" anywhere.
        rec.bBroadcasting = strValue.contains(u"YES");
    }
    return nResult;
}

int CControllerKAZ::Cmd_WOS(SCommandRequest& req, SKazOutdoor& rec)
{
    const int nWire = EncodeStatNumber(rec.nStat);
    QString strValue;
    // The encoded number is sent both after the mnemonic and as the data. For example, wire number
    // 12 gives ">addr" followed by the mnemonic and "12D12".
    const int nResult = Exchange(req, plat::Format(u">%d%s%dD%d", req.wAddress, req.strCommand, nWire, nWire), strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    rec.bBroadcasting = strValue.contains(u"YES");
    return nResult;
}

int CControllerKAZ::Cmd_RSN(SCommandRequest& req, SKazStatIdent& rec)
{
    const int nResult = CommandResponse(StatFrame(req, rec.nStat), req.strResponse);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    QString strValue;
    if (!ParseResponse(req, strValue)) {
        rec.bFound = 0;
        // A reply that does not parse means no thermostat answered under that number. This counts
        // as a completed read, not as a failure.
        return nResult;
    }
    rec.bFound = 1;
    const QStringList fields = KazCoding::SplitValue(strValue);
    // Field 0 is skipped. QStringList::value gives an empty string for a missing index, so a short
    // reply leaves the later fields empty instead of failing.
    rec.strModel = fields.value(1);
    rec.strSerial = fields.value(2);
    rec.strVersion = fields.value(3);
    return nResult;
}

int CControllerKAZ::Cmd_RAS(SCommandRequest& req, SKazStatStatus& rec)
{
    const int nResult = CommandResponse(StatFrame(req, rec.nStat), req.strResponse);
    QString strValue;
    if (nResult != CMD_RESULT_DONE || !ParseResponse(req, strValue))
        return nResult;
    const QStringList fields = KazCoding::SplitValue(strValue);
    // At least 12 fields are needed and any extra ones are ignored. _wtoi turns a non-numeric
    // field into 0, and text fields are cut to kMaxText characters.
    if (fields.size() < 12)
        return 0;
    auto number = [&](int i) { return plat::_wtoi(fields[i]); };
    auto text = [&](int i) { return fields[i].left(SKazStatStatus::kMaxText); };
    const int nStat = number(0);
    rec.nStat = nStat > 9 ? DecodeStatNumber(nStat) : nStat;
    rec.nIndoor = number(1);
    rec.nOutdoor = number(2);
    rec.strMode = text(3);
    rec.strFan = text(4);
    rec.strDayNight = text(5);
    rec.nCoolDay = number(6);
    rec.nCoolNight = number(7);
    rec.nHeatDay = number(8);
    rec.nHeatNight = number(9);
    rec.strStage = text(10);
    rec.nStagesOn = number(11);
    return nResult;
}

int CControllerKAZ::Cmd_ISOS(SCommandRequest& req, SKazOutdoorSensor& rec)
{
    QString strValue;
    const int nResult = ExchangeVia(req, CMD_RMC, CMD_ISOS, rec.nStat, QStringLiteral("ISOS"), strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    // bRemote changes only when the reply names LOCAL or REMOTE, and LOCAL wins when both appear.
    // For bPresent, NO is tested before YES, and a reply with neither leaves it unchanged.
    if (strValue.contains(u"LOCAL") || strValue.contains(u"REMOTE"))
        rec.bRemote = !strValue.contains(u"LOCAL");
    if (strValue.contains(u"NO"))
        rec.bPresent = 0;
    else if (strValue.contains(u"YES"))
        rec.bPresent = 1;
    return nResult;
}

int CControllerKAZ::Cmd_LFLW(SCommandRequest& req, SKazLeds& rec)
{
    QString strValue;
    const int nResult = ExchangeVia(req, CMD_RMC, CMD_LFLW, rec.nStat, QStringLiteral("LFLW"), strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    const QStringList fields = KazCoding::SplitValue(strValue);
    if (fields.size() < 3)
        return 0;
    // Fields 1 and 2 hold the two LED states; only "ON", in any case, counts as lit.
    rec.bLed1 = fields[1].compare(u"ON", Qt::CaseInsensitive) == 0;
    rec.bLed2 = fields[2].compare(u"ON", Qt::CaseInsensitive) == 0;
    return nResult;
}

int CControllerKAZ::Cmd_WMM(SCommandRequest& req, SKazStatLimits& rec)
{
    QString strValue;
    // For limits 70, 85, 60 and 75 the tail is "CL70CH85HL60HH75". The reply is only parsed for
    // success, without an echo check.
    return ExchangeVia(req, CMD_WMC, CMD_WMM, rec.nStat,
                       plat::Format(u"CL%dCH%dHL%dHH%d", rec.nCoolLow, rec.nCoolHigh, rec.nHeatLow, rec.nHeatHigh),
                       strValue);
}

// ---- Clock

int CControllerKAZ::Cmd_RSC(SCommandRequest& req, SControllerClock& rec)
{
    // Running the body as a lambda lets every exit path, including the early returns, reach the
    // restore of the RSC mnemonic below.
    auto run = [&]() -> int {
        QString strValue;
        int nResult = Exchange(req, Frame(req), strValue);
        if (nResult != CMD_RESULT_DONE)
            return nResult;
        int nHour = 0, nMinute = 0, nSecond = 0;
        if (KazCoding::ScanNumbers(strValue, "%d:%d:%d", {&nHour, &nMinute, &nSecond}) != 3)
            return 0;
        // The date is read under the RSD mnemonic after the time, so a clock that rolls over
        // between the two reads can pair a time with the next day's date.
        req.strCommand = Mnemonic(CMD_RSD);
        nResult = Exchange(req, Frame(req), strValue);
        if (nResult != CMD_RESULT_DONE)
            return nResult;
        int nYear = 0, nMonth = 0, nDay = 0;
        if (KazCoding::ScanNumbers(strValue, "%d-%d-%d", {&nYear, &nMonth, &nDay}) != 3)
            return 0;
        std::int64_t tTime = 0;
        if (!KazCoding::ClockTime(nYear, nMonth, nDay, nHour, nMinute, nSecond, tTime))
            return 0;
        rec.tTime = tTime;
        if (rec.bRestartScheduler) {
            const int nWait = Pause(SchedulerPause());
            if (nWait != 1)
                return nWait;
            // When asked, the scheduler is restarted after one pause, and the restart's result
            // replaces the read's result.
            return RestartClockScheduler(req.wAddress);
        }
        return nResult;
    };
    const int nResult = run();
    req.strCommand = Mnemonic(CMD_RSC);
    return nResult;
}

int CControllerKAZ::Cmd_WSC(SCommandRequest& req, SControllerClock& rec)
{
    plat::SYSTEMTIME st;
    plat::LocalTimeFromSeconds(rec.tTime, st);
    req.strCommand = Mnemonic(CMD_WSD);
    QString strValue;
    // The year is sent as an offset from 2000, and wDayOfWeek is sent plus one, so 0 goes out as
    // 1.
    int nResult = Exchange(req,
                           plat::Format(u">%d%sD%02d-%02d-%02d.%d", req.wAddress, req.strCommand, int(st.wYear) - 2000,
                                        st.wMonth, st.wDay, st.wDayOfWeek + 1),
                           strValue);
    // The WSC mnemonic is restored before the result check, so the time frame below goes out under
    // WSC.
    req.strCommand = Mnemonic(CMD_WSC);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    nResult = Exchange(
        req, plat::Format(u">%d%sD%02d:%02d:%02d", req.wAddress, req.strCommand, st.wHour, st.wMinute, st.wSecond),
        strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    // After both writes the scheduler is always offered a restart; it runs only if the scheduler
    // was already on.
    return RestartClockScheduler(req.wAddress);
}

int CControllerKAZ::RestartClockScheduler(uint16_t wAddress)
{
    const QString strRead = Mnemonic(CMD_RCS);
    const QString strWrite = Mnemonic(CMD_WCS);
    QString strReply;
    QString strValue;
    // This uses local strings and never req.strCommand, so callers' mnemonics are untouched.
    int nResult = CommandResponse(plat::Format(u">%d%s", wAddress, strRead), strReply);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    if (!ParseResponse(strRead, strReply, strValue))
        return 0;
    int nRunning = 0;
    // A scheduler that is off, or a reply without a number, is left alone and counts as success.
    if (KazCoding::ScanNumbers(strValue, "%d", {&nRunning}) != 1 || nRunning != 1)
        return nResult;
    nResult = CommandResponse(plat::Format(u">%d%sD0", wAddress, strWrite), strReply);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    const int nWait = Pause(SchedulerPause());
    if (nWait != 1)
        return nWait;
    // The scheduler is switched off, paused and switched back on. The echoes of the two writes are
    // not checked; only the line results count.
    return CommandResponse(plat::Format(u">%d%sD1", wAddress, strWrite), strReply);
}

int CControllerKAZ::Cmd_RNA(SCommandRequest& req, SKazTime& rec)
{
    QString strValue;
    const int nResult = Exchange(req, Frame(req), strValue);
    if (nResult != CMD_RESULT_DONE)
        return nResult;
    std::int64_t tTime = 0;
    // KazCoding decodes the value into seconds; a value it cannot read gives 0 and leaves tTime
    // unchanged.
    if (!KazCoding::ReadNextEvent(strValue, tTime))
        return 0;
    rec.tTime = tTime;
    return nResult;
}

// ---- Thermostat status write

int CControllerKAZ::Cmd_WAS(SCommandRequest& req, SKazStatWrite& rec)
{
    QChar cMode;
    // Each accepted mode is one bit (0x10 cool, 0x20 heat, 0x40 auto, 0x80 the 'E' mode), with 0
    // meaning off. Any other value, including a combination of bits, is logged and nothing is
    // sent.
    switch (rec.nMode) {
    case 0x00: cMode = u'O'; break;
    case 0x10: cMode = u'C'; break;
    case 0x20: cMode = u'H'; break;
    case 0x40: cMode = u'A'; break;
    case 0x80: cMode = u'E'; break;
    default:
        Log(4, u"%S()  invalid nMode setting = %d", "CControllerKAZ::Cmd_WAS", rec.nMode);
        return 0;
    }
    const QChar cFan = (rec.nFan & 0x1) ? u'O' : u'A';
    // Only bit 0 of nFan and bit 2 of nDayNight are read. For example, heat mode, fan bit set,
    // night bit set, cool 78 and heat 68 give "MSHFMODSN", "CN78" and "HN68".
    const QChar cDayNight = (rec.nDayNight & 0x4) ? u'N' : u'D';
    const QString tails[] = {
        plat::Format(u"MS%cFM%cDS%c", cMode, cFan, cDayNight),
        plat::Format(u"C%c%d", cDayNight, rec.nCool),
        plat::Format(u"H%c%d", cDayNight, rec.nHeat),
    };
    int nResult = CMD_RESULT_DONE;
    // The three frames go out in order under WMC, and the first failure stops the loop; frames
    // already sent stay applied.
    for (const QString& strTail : tails) {
        QString strValue;
        nResult = ExchangeVia(req, CMD_WMC, CMD_WAS, rec.nStat, strTail, strValue);
        if (nResult != CMD_RESULT_DONE)
            break;
    }
    return nResult;
}

// ---- Schedule download

int CControllerKAZ::Cmd_WTC(SCommandRequest& req, SKazScheduleDownload& rec)
{
    // The sub-commands run with records and mnemonics of their own; the
    // request gets its own mnemonic back at the end.
    const QString strOwn = req.strCommand;
    // Each step uses a temporary flag record, so the flip Cmd_WCS makes on a bad echo never
    // reaches rec. Only the WSU and WCS ids are passed here.
    auto setFlag = [&](unsigned nCommand, bool bOn) {
        SKazFlag flag;
        flag.bFlag = bOn ? 1 : 0;
        req.strCommand = Mnemonic(nCommand);
        return nCommand == CMD_WSU ? Cmd_WSU(req, flag) : Cmd_WCS(req, flag);
    };

    auto run = [&]() -> int {
        int nResult = CMD_RESULT_DONE;
        // Address 1 owns system update, so only there is it switched off first and back on at the
        // end.
        if (req.wAddress == 1) {
            nResult = setFlag(CMD_WSU, false);
            if (nResult != CMD_RESULT_DONE) {
                rec.strError = QStringLiteral("Unable to turn off system update.");
                return nResult;
            }
        }
        nResult = setFlag(CMD_WCS, false);
        if (nResult != CMD_RESULT_DONE) {
            rec.strError = QStringLiteral("Unable to turn off clock scheduler.");
            return nResult;
        }

        const int nCount = int(rec.items.size());
        int i = 0;
        int nLoopResult = CMD_RESULT_DONE;
        for (; i < nCount; ++i) {
            // Cancellation is checked before each entry, and a cancelled download ends the table
            // at the current index like a failure.
            if (rec.pCancel->load())
                break;
            // The wire form goes into a copy: the list stays as the sender made it.
            ScheduleListItem wire = rec.items[size_t(i)];
            // The address is encoded into wire form. SendSchedule and VerifySchedule both take
            // this copy, so the echo is compared in the same form.
            wire.wAddress = uint16_t(EncodeStatNumber(wire.wAddress));
            if (!SendSchedule(i, req.wAddress, wire)) {
                Log(3, u"%S()  unable to send schedule %d", "CControllerKAZ::Cmd_WTC", i);
                PostProgress(req, false);
                rec.strError = QStringLiteral("Schedules could not be downloaded to all controllers.");
                nLoopResult = CMD_RESULT_FAILED;
                break;
            }
            PostProgress(req, true);
            const int nVerify = VerifySchedule(i, req.wAddress, wire);
            if (nVerify != CMD_RESULT_DONE) {
                Log(3, u"%S()  unable to verify schedule %d", "CControllerKAZ::Cmd_WTC", i);
                PostProgress(req, false);
                rec.strError = QStringLiteral("Schedules could not be downloaded to all controllers.");
                // A negative line code from verification is kept; any other verification failure
                // becomes CMD_RESULT_FAILED.
                nLoopResult = nVerify < 0 ? nVerify : CMD_RESULT_FAILED;
                break;
            }
            Log(1, u"%S()  sent and verified schedule %d", "CControllerKAZ::Cmd_WTC", i);
            ++rec.nSent;
            PostProgress(req, true);
        }

        // The table ends at the first entry not verified.
        req.strCommand = strOwn;
        // i is the first index not verified, or nCount after a full run. For example, if entry 2
        // of 5 fails, the end marker is written at index 2.
        nResult = WriteEndSchedule(i, req.wAddress);
        if (nResult != CMD_RESULT_DONE) {
            rec.strError = QStringLiteral("Unable to write end schedule.");
            return nResult;
        }
        // The scheduler is switched back on only after a full run. It is turned on, off and on
        // again with pauses between, and the results of the last two switches are ignored.
        if (i == nCount) {
            nResult = setFlag(CMD_WCS, true);
            if (nResult != CMD_RESULT_DONE) {
                rec.strError = QStringLiteral("Unable to turn on clock scheduler.");
                return nResult;
            }
            int nWait = Pause(SchedulerPause());
            if (nWait != 1)
                return nWait;
            setFlag(CMD_WCS, false);
            nWait = Pause(SchedulerPause());
            if (nWait != 1)
                return nWait;
            setFlag(CMD_WCS, true);
        }
        // System update is switched back on even after a failed or cancelled run, while the clock
        // scheduler stays off in that case.
        if (req.wAddress == 1) {
            nResult = setFlag(CMD_WSU, true);
            if (nResult != CMD_RESULT_DONE) {
                rec.strError = QStringLiteral("Unable to enable system update.");
                return nResult;
            }
        }
        // A schedule that was not taken makes the whole download fail,
        // whatever the steps after it gave.
        return nLoopResult != CMD_RESULT_DONE ? nLoopResult : nResult;
    };

    const int nResult = run();
    req.strCommand = strOwn;
    return nResult;
}

bool CControllerKAZ::SendSchedule(int nIndex, uint16_t wAddress, const ScheduleListItem& item)
{
    const QString strCommand = Mnemonic(CMD_WTC);
    // For address 2 and index 5 the prefix is ">2" followed by the WTC mnemonic and "5", and all
    // four frames of the entry share it.
    const QString strPrefix = plat::Format(u">%d%s%d", wAddress, strCommand, nIndex);
    const plat::SYSTEMTIME st = Fields(item.dtTime);
    QString strReply;

    const QString strTime = strPrefix + plat::Format(u"SC%02d:%02d", st.wHour, st.wMinute);
    if (CommandResponse(strTime, strReply, kScheduleFlags) != CMD_RESULT_DONE) {
        Log(3, u"%S()  could not send schedule time for %d", "CControllerKAZ::SendSchedule", nIndex);
        return false;
    }
    QString strDate;
    // Four events per day send a zeroed date and eight send the entry's date. Any other count
    // repeats the time frame in place of a date.
    if (item.nEventsPerDay == 4)
        strDate = strPrefix + QStringLiteral("SD00-00-00");
    else if (item.nEventsPerDay == 8)
        strDate = strPrefix + plat::Format(u"SD%02d-%02d-%02d", int(st.wYear) - 2000, st.wMonth, st.wDay);
    else
        strDate = strTime;
    if (CommandResponse(strDate, strReply, kScheduleFlags) != CMD_RESULT_DONE) {
        Log(3, u"%S()  could not send schedule date for %d", "CControllerKAZ::SendSchedule", nIndex);
        return false;
    }
    if (CommandResponse(strPrefix + plat::Format(u"DA%dDT%dTM%dWM%d", item.wAddress, item.wOwnerKind,
                                                 item.nEventsPerDay, item.nDays),
                        strReply, kScheduleFlags)
        != CMD_RESULT_DONE) {
        // Any failing frame returns false, without passing on which line code it got.
        Log(3, u"%S()  could not send address/type for %d", "CControllerKAZ::SendSchedule", nIndex);
        return false;
    }
    // Device mode, then the low (heat) and high (cool) setpoints.
    if (CommandResponse(strPrefix + plat::Format(u"DM%dSL%dSH%d", item.nFlags, item.nHeat, item.nCool), strReply,
                        kScheduleFlags)
        != CMD_RESULT_DONE) {
        Log(3, u"%S()  could not send device mode / setpoints for %d", "CControllerKAZ::SendSchedule", nIndex);
        return false;
    }
    return true;
}

int CControllerKAZ::VerifySchedule(int nIndex, uint16_t wAddress, const ScheduleListItem& item)
{
    const QString strCommand = Mnemonic(CMD_RTC);
    const plat::SYSTEMTIME st = Fields(item.dtTime);
    const bool bDated = item.nEventsPerDay == 8;
    // The expected reply is built from the same fields that were sent, with 00-00-00 for undated
    // entries. Its field order (events per day, address, owner kind, days, flags, heat, cool)
    // differs from the order of the frames sent.
    const QString strExpected =
        plat::Format(u"<%d%s%d:%02d:%02d,%02d-%02d-%02d,%d,%d,%d,%d,%d,%d,%d", wAddress, strCommand, nIndex, st.wHour,
                     st.wMinute, bDated ? int(st.wYear) - 2000 : 0, bDated ? st.wMonth : 0, bDated ? st.wDay : 0,
                     item.nEventsPerDay, item.wAddress, item.wOwnerKind, item.nDays, item.nFlags, item.nHeat,
                     item.nCool);
    const QString strFrame = plat::Format(u">%d%s%d", wAddress, strCommand, nIndex);
    for (int nTries = kVerifyRounds; nTries > 0; --nTries) {
        QString strReply;
        const int nResult = CommandResponse(strFrame, strReply);
        // Negative line codes end verification at once; other failures and mismatches use up one
        // try.
        if (nResult < 0)
            return nResult;
        if (nResult == CMD_RESULT_DONE && strReply.contains(strExpected))
            return nResult;
        if (nResult != CMD_RESULT_DONE)
            Log(3, u"%S()  could not verify schedule %d (no response); %d tries remain", "CControllerKAZ::VerifySchedule",
                nIndex, nTries);
        else
            Log(3, u"%S()  could not verify schedule %d data; %d tries remain", "CControllerKAZ::VerifySchedule", nIndex,
                nTries);
    }
    // The remaining-try count logged above includes the try that just failed, so the last miss
    // reports 1.
    Log(4, u"%S()  could not verify schedule %d after %d tries", "CControllerKAZ::VerifySchedule", nIndex,
        kVerifyRounds);
    return CMD_RESULT_FAILED;
}

int CControllerKAZ::WriteEndSchedule(int nIndex, uint16_t wAddress)
{
    const QString strCommand = Mnemonic(CMD_WTC);
    QString strReply;
    const int nResult =
        CommandResponse(plat::Format(u">%d%s%uZT0", wAddress, strCommand, unsigned(nIndex)), strReply);
    const QString strExpected = plat::Format(u"<%d%s%uZT0:OK", wAddress, strCommand, unsigned(nIndex));
    // A wrong echo is only logged; the line result is returned as it stands, so the end marker
    // counts as written.
    if (nResult == CMD_RESULT_DONE && !strReply.contains(strExpected))
        LogInvalid("CControllerKAZ::WriteEndSchedule", strReply, strExpected);
    return nResult;
}
