// How the thermostat sits on the network and reaches the outside: wired and
// Wi-Fi settings, mail server and contacts, cloud registration and connection.
#include "comm/PovYilCommandSteps.h"
#include "model/LoginDigest.h"
#include "model/PovYilCodes.h"

namespace dax {
namespace {

// The reboot that activates new network settings: the thermostat restarts,
// so whatever comes back, if anything, does not matter.
constexpr int kRebootTimeoutMs = 100;

// The ports of the first two fields; false, nothing stored, unless both are ports.
bool StorePorts(const QStringList& f, uint16_t& wHttpPort, uint16_t& wApiPort)
{
    // Both fields are read before Ok is checked: "80","8080" stores both ports, while "80","x"
    // stores neither.
    NumberReader number;
    const int nHttp = number(f[0], Number::Port);
    const int nApi = number(f[1], Number::Port);
    if (!number.Ok())
        return false;
    // These casts run only after both fields passed the Port reading.
    wHttpPort = uint16_t(nHttp);
    wApiPort = uint16_t(nApi);
    return true;
}

int RMNS_PORTS(CommandLine& line, SPovYilNetworkPorts& rec)
{
    // Two or three fields are accepted; a third field is ignored.
    return ReadFields(line, ReadFrame(u"RMNS", rec.nModule), NoEcho::Passes, 2, 3, [&](const QStringList& f) {
        return StorePorts(f, rec.wHttpPort, rec.wApiPort) ? 1 : 0;
    });
}

// Four lines, all sent; each that fails, or whose fields do not fit, keeps
// its values as they were.
int RMNS(CommandLine& line, SPovYilNetworkSettings& rec)
{
    // Each case is one line of the read, chosen by the record's LINE_ constants; any other index
    // reads the MAC address.
    return ReadEveryLine(rec, [&](int n) {
        QStringList f;
        switch (n) {
        case SPovYilNetworkSettings::LINE_PORTS: {
            const int nResult = ReadEchoedFields(line, ReadFrame(u"RMNS", rec.nModule), 2, 3, f);
            // A line with an acceptable field count but bad ports still gives 0, and the ports
            // stay as they were.
            return nResult != 1 ? nResult : StorePorts(f, rec.wHttpPort, rec.wApiPort) ? 1 : 0;
        }
        case SPovYilNetworkSettings::LINE_ADDRESSES: {
            // Exactly five fields; the addresses are stored only when the count matched.
            const int nResult = ReadEchoedFields(line, ReadFrame(u"RMRS", rec.nModule), 5, 5, f);
            if (nResult == 1) {
                rec.strIpAddress = f[0];
                rec.strGateway = f[1];
                rec.strSubnetMask = f[2];
                rec.strDns1 = f[3];
                rec.strDns2 = f[4];
            }
            return nResult;
        }
        case SPovYilNetworkSettings::LINE_DHCP: {
            QString strValue;
            const int nResult = ReadEchoed(line, ReadFrame(u"RMND", rec.nModule), strValue);
            // DHCP is on only for the echoed word ON.
            if (nResult == 1)
                rec.bDhcp = IsWord(strValue, u"ON");
            return nResult;
        }
        // The MAC text is stored raw, and only when the line gave 1.
        default: return ReadEchoed(line, ReadFrame(u"RMMI", rec.nModule), rec.strMac);
        }
    });
}

// Ports, addresses, DHCP, each only after the one before was accepted; then
// the reboot that makes them take effect.
int WMNS(CommandLine& line, SPovYilNetworkSettings& rec)
{
    // Unlike the reads, these writes stop at the first refusal: later settings are not sent and
    // the reboot is skipped.
    const int m = rec.nModule;
    // The third field is always the literal ENABLE, whatever the record holds.
    int nResult = CheckOk(line, Frame(u"WMNS%dD%u,%u,ENABLE", m, unsigned(rec.wHttpPort),
                                             unsigned(rec.wApiPort)));
    if (nResult != 1)
        return nResult;
    nResult = CheckOk(line, Frame(u"WMRS%dD%s,%s,%s,%s,%s", m, rec.strIpAddress, rec.strGateway,
                                         rec.strSubnetMask, rec.strDns1, rec.strDns2));
    if (nResult != 1)
        return nResult;
    nResult = CheckOk(line, WriteFrame(u"WMND", m, OnOff(rec.bDhcp)));
    if (nResult != 1)
        return nResult;
    // One attempt with the short time-out; the result is ignored and the write reports 1 once the
    // three settings were accepted.
    Send(line, Frame(u"WMRN%dDREBOOT", m), kRebootTimeoutMs, 1);
    return 1;
}

int RMWS(CommandLine& line, SPovYilWifiSettings& rec)
{
    // Exactly three fields: SSID, security and pass phrase, in that order.
    return ReadFields(line, ReadFrame(u"RMWS", rec.nModule), NoEcho::Passes, 3, [&](const QStringList& f) {
        rec.strSsid = f[0];
        // The security text is converted here, and WMWS converts it back with WifiSecurityToText.
        rec.nSecurity = TextToWifiSecurity(f[1]);
        rec.strPassPhrase = f[2];
    });
}

int WMWS(CommandLine& line, SPovYilWifiSettings& rec)
{
    // These texts are not cleaned first. A line break or NUL in any of them makes Send refuse the
    // whole line and the result is 0.
    return CheckOk(line, Frame(u"WMWS%dD%s,%s,%s", rec.nModule, rec.strSsid,
                                      WifiSecurityToText(rec.nSecurity), rec.strPassPhrase));
}

int RMES(CommandLine& line, SPovYilSmtp& rec)
{
    return ReadFields(line, ReadFrame(u"RMES", rec.nModule), NoEcho::Passes, 5, [&](const QStringList& f) {
        // The port is parsed first, so a bad port stores none of the five fields.
        if (!ReadNumber(f[3], Number::Port, rec.nPort))
            return 0;
        rec.strUser = f[0];
        rec.strPassword = f[1];
        rec.strServer = f[2];
        // SSL is on only for the word ON.
        rec.bSsl = IsWord(f[4], u"ON");
        return 1;
    });
}

// Texts are cleaned in the record itself, so the page keeps what was sent.
int WMES(CommandLine& line, SPovYilSmtp& rec)
{
    rec.strUser = CleanText(rec.strUser);
    rec.strPassword = CleanText(rec.strPassword);
    rec.strServer = CleanText(rec.strServer);
    // The field order matches RMES's reply: user, password, server, port, SSL.
    return CheckOk(line, WriteFrame(u"WMES", rec.nModule,
                                    Frame(u"%s,%s,%s,%d,%s", rec.strUser, rec.strPassword, rec.strServer,
                                                 rec.nPort, OnOff(rec.bSsl))));
}

int RMESD(CommandLine& line, SPovYilFlag& rec)
{
    // True only for the word USER; any other word clears the flag.
    return ReadValue(line, ReadFrame(u"RMESD", rec.nModule), NoEcho::Passes,
                     [&](const QString& v) { rec.bFlag = IsWord(v, u"USER"); });
}

// The user's own server takes effect through the mail server write; only the
// maker's service is chosen here.
int WMESD(CommandLine& line, SPovYilFlag& rec)
{
    // Nothing is sent when the flag is set, and the result is 1.
    if (rec.bFlag)
        return 1;
    return CheckOk(line, WriteFrame(u"WMESD", rec.nModule, QStringLiteral("DEFAULT")));
}

int RMUS(CommandLine& line, SPovYilUserContact& rec)
{
    // Exactly two fields, e-mail then text address.
    return ReadFields(line, ReadFrame(u"RMUS", rec.nModule), NoEcho::Passes, 2, [&](const QStringList& f) {
        rec.strEmail = f[0];
        rec.strTextAddress = f[1];
    });
}

int WMUS(CommandLine& line, SPovYilUserContact& rec)
{
    // The cleaned texts stay in the record, as in WMES.
    rec.strEmail = CleanText(rec.strEmail);
    rec.strTextAddress = CleanText(rec.strTextAddress);
    return CheckOk(line, WriteFrame(u"WMUS", rec.nModule, Frame(u"%s,%s", rec.strEmail, rec.strTextAddress)));
}

int RMCS(CommandLine& line, SPovYilContractorContact& rec)
{
    // Exactly four fields, in the order they are stored.
    return ReadFields(line, ReadFrame(u"RMCS", rec.nModule), NoEcho::Passes, 4, [&](const QStringList& f) {
        rec.strCompany = f[0];
        rec.strPhone = f[1];
        rec.strEmail = f[2];
        rec.strTextAddress = f[3];
    });
}

int WMCS(CommandLine& line, SPovYilContractorContact& rec)
{
    // All four texts are cleaned in the record before the frame is built.
    for (QString* text : {&rec.strCompany, &rec.strPhone, &rec.strEmail, &rec.strTextAddress})
        *text = CleanText(*text);
    return CheckOk(line, WriteFrame(u"WMCS", rec.nModule,
                                    Frame(u"%s,%s,%s,%s", rec.strCompany, rec.strPhone, rec.strEmail,
                                                 rec.strTextAddress)));
}

int WMUT(CommandLine& line, SPovYilText& rec)
{
    // The text goes out as it is; a line break or NUL in it makes Send refuse the line.
    return CheckOk(line, WriteFrame(u"WMUT", rec.nModule, rec.strText));
}

int WMCT(CommandLine& line, SPovYilText& rec)
{
    // Same as WMUT under its own mnemonic, with the whole reply required to be OK.
    return CheckOk(line, WriteFrame(u"WMCT", rec.nModule, rec.strText));
}

int RMTE(CommandLine& line, SPovYilCloudLogin& rec)
{
    // Exactly two fields; they are stored as they came, with no cleaning or hashing.
    return ReadFields(line, ReadFrame(u"RMTE", rec.nModule), NoEcho::Passes, 2, [&](const QStringList& f) {
        rec.strUser = f[0];
        rec.strPassword = f[1];
    });
}

// The hashed form when the thermostat took the hashed login, else the plain
// one; a refusal is not retried in the other form.
int WMTE(CommandLine& line, SPovYilCloudLogin& rec)
{
    // The hashed login goes under the WMTES mnemonic and carries LoginDigestUser and LoginDigest
    // in place of the plain texts.
    if (rec.bHashed)
        return CheckOk(line, Frame(u"WMTES%dD%s,%S", rec.nModule, LoginDigestUser(rec.strUser),
                                          LoginDigest(rec.strUser, rec.strPassword)));
    // The plain form sends both texts through CleanLoginText, not CleanText.
    return CheckOk(line, Frame(u"WMTE%dD%s,%s", rec.nModule, CleanLoginText(rec.strUser),
                                      CleanLoginText(rec.strPassword)));
}

int WMTR(CommandLine& line, SPovYilText& rec)
{
    // The text is sent unchanged and the reply must be exactly OK.
    return CheckOk(line, WriteFrame(u"WMTR", rec.nModule, rec.strText));
}

int RCCS(CommandLine& line, SPovYilCloudServer& rec)
{
    return ReadFields(line, ReadFrame(u"RCCS", rec.nModule), NoEcho::Passes, 2, [&](const QStringList& f) {
        // A bad port stores nothing, and the server name keeps its old value.
        if (!ReadNumber(f[1], Number::Port, rec.nPort))
            return 0;
        rec.strServer = f[0];
        return 1;
    });
}

int WCCS(CommandLine& line, SPovYilCloudServer& rec)
{
    // CheckContainsOk accepts a reply holding OK anywhere but case-sensitive, unlike CheckOk's
    // whole-word, any-case match.
    return CheckContainsOk(line, Frame(u"WCCS%dD%s,%d", rec.nModule, rec.strServer, rec.nPort));
}

int RCCT(CommandLine& line, SPovYilCloudTiming& rec)
{
    return ReadFields(line, ReadFrame(u"RCCT", rec.nModule), NoEcho::Passes, 2, [&](const QStringList& f) {
        NumberReader numbers;
        // Both fields are given to one reader; the result is 0 whenever Store returns false.
        numbers.Into(rec.nInterval, f[0], Number::CloudInterval).Into(rec.nTimeout, f[1], Number::CloudTimeout);
        return numbers.Store() ? 1 : 0;
    });
}

int WCCT(CommandLine& line, SPovYilCloudTiming& rec)
{
    // The interval and time-out are sent as signed decimals, checked like WCCS.
    return CheckContainsOk(line, Frame(u"WCCT%dD%d,%d", rec.nModule, rec.nInterval, rec.nTimeout));
}

// Every function above except the helpers has a row; a function not listed here can never run.
const CommandEntry g_entries[] = {
    DAX_COMMAND_ENTRY(RMNS_PORTS), DAX_COMMAND_ENTRY(RMNS),  DAX_COMMAND_ENTRY(WMNS), DAX_COMMAND_ENTRY(RMWS),
    DAX_COMMAND_ENTRY(WMWS),       DAX_COMMAND_ENTRY(RMES),  DAX_COMMAND_ENTRY(WMES), DAX_COMMAND_ENTRY(RMESD),
    DAX_COMMAND_ENTRY(WMESD),      DAX_COMMAND_ENTRY(RMUS),  DAX_COMMAND_ENTRY(WMUS), DAX_COMMAND_ENTRY(RMCS),
    DAX_COMMAND_ENTRY(WMCS),       DAX_COMMAND_ENTRY(WMUT),  DAX_COMMAND_ENTRY(WMCT), DAX_COMMAND_ENTRY(RMTE),
    DAX_COMMAND_ENTRY(WMTE),       DAX_COMMAND_ENTRY(WMTR),  DAX_COMMAND_ENTRY(RCCS), DAX_COMMAND_ENTRY(WCCS),
    DAX_COMMAND_ENTRY(RCCT),       DAX_COMMAND_ENTRY(WCCT),
};

} // namespace
} // namespace dax

// Defines NetworkCommandTable, one of the families that RunPovYilCommand searches.
DAX_COMMAND_TABLE(NetworkCommandTable, g_entries)
