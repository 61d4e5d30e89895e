// The IP-thermostat line protocol against the simulated thermostat: login,
// data-valid check, model answer, status, reboot, dispatch and refusals.
#include <QByteArray>
#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "comm/CControllerDAX.h"
#include "comm/ControllerMessages.h"
#include "common/PovYilLink.h"
#include "common/Pump.h"
#include "comm/PovYilCommand.h"
#include "model/PovYilThermostatValues.h"
#include "model/CJovDoc.h"
#include "model/SPovYilData.h"
#include "platform/CJovSettings.h"

using sim::PovYilFault;
using sim::PovYilThermostat;

namespace {

// Id of the one thermostat element; SetUp gives the same id to the document element and to the
// link, so both refer to that one thermostat.
constexpr plat::DWORD kStat = 10;

// A document with one thermostat, linked to the simulated one.
struct DaxFixture : testing::Test
{
    // Document that SetUp installs with CJovDoc::SetDoc for the length of each test.
    CJovDoc doc;
    // Connection to the simulated thermostat; `server` reaches the simulated device, and `frame`
    // collects traces, logs and status codes.
    std::unique_ptr<test::PovYilLink> link;

    // The document is registered and holds the element before the link is built and connected, so
    // the link never runs without them.
    void SetUp() override
    {
        CJovDoc::SetDoc(&doc);
        ASSERT_TRUE(doc.AddElement(std::make_unique<Elements::SPovYilData>(kStat)));
        link = std::make_unique<test::PovYilLink>(kStat);
        ASSERT_TRUE(link->Connect());
    }
    // Undoes SetUp in reverse order, so the link is destroyed before the document pointer is
    // cleared.
    void TearDown() override
    {
        link.reset();
        CJovDoc::SetDoc(nullptr);
    }
    // Runs f on the simulated thermostat through server.With; With hands back the callback's
    // value, which is why the wrapper returns a dummy 0.
    void Sim(const std::function<void(PovYilThermostat&)>& f)
    {
        link->server.With([&](PovYilThermostat& t) {
            f(t);
            return 0;
        });
    }
};

// Base64 of the SHA-256 of the Latin-1 bytes of "user:password", the form the hashed login line is
// expected to carry.
QString Digest(const QString& userPassword)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(userPassword.toLatin1(), QCryptographicHash::Sha256).toBase64());
}

} // namespace

TEST_F(DaxFixture, LoginTable)
{
    // The request below sends user "  ADMIN", yet the expected line carries "admin", so the user
    // is trimmed and lowercased; the first case's password " Se cret, " also hashes as "Se cret".
    const QString hashed = u"WMLS1Dadmin,"_qs + Digest(u"admin:Se cret"_qs);
    struct Case
    {
        const char* name;
        std::function<void(PovYilThermostat&)> setup;
        QString password;
        int result;
        // The record fields start at 7 (set below), so an expected 7 means the command never wrote
        // that field.
        int accepted;     // bytes start at 7, so "left as it was" shows
        int write;
        int hashed;
        QStringList lines; // what the thermostat received
    } cases[] = {
        {"digest accepted", {}, u" Se cret, "_qs, 1, 1, 1, 1, {hashed}},
        {"digest accepted, user write access off", [](auto& t) { t.SetLoginReply("OK,USER,YES"); }, u"Se cret"_qs,
         1, 1, 0, 1, {hashed}},
        {"bad command, then the plain form", [](auto& t) { t.Forget("WMLS"); }, u"Se cret"_qs, 1, 1, 1, 0,
         {hashed, u"WML1Dadmin,Se cret"_qs}},
        {"refused", {}, u"wrong"_qs, 1, 0, 7, 1, {u"WMLS1Dadmin,"_qs + Digest(u"admin:wrong"_qs)}},
        {"refused in the plain form", [](auto& t) { t.Forget("WMLS"); }, u"wrong"_qs, 1, 0, 7, 0,
         {u"WMLS1Dadmin,"_qs + Digest(u"admin:wrong"_qs), u"WML1Dadmin,wrong"_qs}},
        {"no answer", [](auto& t) { t.Inject("WMLS", PovYilFault::MakeSilence()); }, u"Se cret"_qs, 0, 7, 7, 7,
         {hashed}},
        {"no answer to the plain form",
         [](auto& t) {
             t.Forget("WMLS");
             t.Inject("WML", PovYilFault::MakeSilence());
         },
         u"Se cret"_qs, 0, 7, 7, 7, {hashed, u"WML1Dadmin,Se cret"_qs}},
        {"another error word is no old firmware", [](auto& t) { t.Inject("WMLS", PovYilFault::MakeWord("ERROR")); },
         u"Se cret"_qs, 0, 7, 7, 7, {hashed}},
        {"bad command in small letters is a refusal",
         [](auto& t) { t.Inject("WMLS", PovYilFault::MakeWord("bad command")); }, u"Se cret"_qs, 1, 0, 7, 1,
         {hashed}},
    };
    // Each case resets the thermostat, so faults and credentials from one case cannot leak into
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim([&](PovYilThermostat& t) {
            // A fresh default thermostat; its stored user "Admin" differs in case from both the
            // request and the wire form, yet the login is accepted.
            t = PovYilThermostat();
            t.SetCredentials("Admin", "Se cret");
            if (c.setup)
                c.setup(t);
        });
        // Received() then holds only the lines sent for this case.
        link->ClearReceived();
        auto login = std::make_unique<SPovYilLogin>();
        login->strUser = u"  ADMIN"_qs;
        login->strPassword = c.password;
        // Marks all three flags as untouched so the expectations can tell written from left alone.
        login->bAccepted = login->bWriteAccess = login->bHashed = 7;
        // A hashed WMLS line always goes first; only a reply of exactly "bad command" brings the
        // plain WML line, as the "refused in the plain form" case shows.
        auto req = link->Run(CMD_WML, std::move(login));
        ASSERT_NE(req, nullptr);
        auto* rec = dynamic_cast<SPovYilLogin*>(req->pData.get());
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(req->nResult, c.result);
        EXPECT_EQ(rec->bAccepted, c.accepted);
        EXPECT_EQ(rec->bWriteAccess, c.write);
        EXPECT_EQ(rec->bHashed, c.hashed);
        // The exact list of lines shows whether the plain fallback was sent and that nothing else
        // went out.
        EXPECT_EQ(link->Received(), c.lines);
    }
    // Each use of the plain form is logged as a warning; the credentials are
    // masked in the console trace.
    const auto warnings = [&] {
        // Counts warning-level (3) log entries from the login method; log entries arrive
        // asynchronously, hence the pumping below.
        int n = 0;
        for (const auto& l : link->frame.logs)
            if (l.nLevel == 3 && l.strText.startsWith(u"CControllerDAX::Cmd_WML()  "))
                ++n;
        return n;
    };
    // Three cases forget WMLS and so use the plain form ("bad command, then the plain form",
    // "refused in the plain form", "no answer to the plain form"), giving three warnings.
    ASSERT_TRUE(test::PumpUntil([&] { return warnings() >= 3; }));
    // Pumps a little longer so a late fourth warning would still be caught.
    test::PumpFor(50);
    EXPECT_EQ(warnings(), 3);
    // "cret" is part of the password; no transmitted-line trace may show it, even though the plain
    // lines did carry it.
    for (const QString& sent : link->frame.TraceTexts(TRACE_TX))
        EXPECT_FALSE(sent.contains(u"cret")) << sent.toStdString();
}

// A thermostat that refuses the hashed login gets the password in the clear;
// whatever it then echoes, wherever and whenever, the password stays out of
// the console trace and the log.
TEST_F(DaxFixture, AnEchoedPlainLoginShowsNoPasswordAnywhere)
{
    struct Case
    {
        const char* name;
        PovYilFault reply;
        // Only the reply with the error word must produce the masked "failed attempt" log entry;
        // the others must produce none.
        bool bFailedAttempt; // the reply is logged as a failed attempt
    } cases[] = {
        {"echo after a prefix", PovYilFault::MakeWord(">> WML1Dadmin,Se cret"), false},
        {"echo in capitals with an error word", PovYilFault::MakeWord("ECHO: WML1DADMIN,SE CRET ERROR"), true},
        {"password alone before the answer", PovYilFault::MakeUnsolicited("you typed Se cret"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim([&](PovYilThermostat& t) {
            // Forgetting WMLS forces the plain login, whose line holds the password, and the
            // injected reply then stands in for the thermostat's answer.
            t = PovYilThermostat();
            t.SetCredentials("admin", "Se cret");
            t.Forget("WMLS");
            t.Inject("WML", c.reply);
        });
        // Clears traces and logs from the previous case; received lines are not cleared, which is
        // why the check below uses contains().
        link->frame.Clear();
        auto login = std::make_unique<SPovYilLogin>();
        login->strUser = u"admin"_qs;
        login->strPassword = u"Se cret"_qs;
        ASSERT_NE(link->Run(CMD_WML, std::move(login)), nullptr);
        ASSERT_TRUE(link->Received().contains(u"WML1Dadmin,Se cret"_qs));
        // The failure log quotes the sent line with the password replaced by eight asterisks.
        const QString strFailed = u"comm error:  \"WML1Dadmin,********\" returns"_qs;
        // Waits until at least one received trace, solicited or unsolicited, has been recorded
        // and, for the failing case, the failure log.
        ASSERT_TRUE(test::PumpUntil([&] {
            return !(link->frame.TraceTexts(TRACE_RX).isEmpty() && link->frame.TraceTexts(TRACE_RXU).isEmpty())
                && (!c.bFailedAttempt || link->frame.HasLog(strFailed));
        }));
        test::PumpFor(50); // what comes later is looked at too
        for (const auto& t : link->frame.traces)
            EXPECT_FALSE(t.strText.contains(u"se cret"_qs, Qt::CaseInsensitive)) << t.strText.toStdString();
        for (const auto& l : link->frame.logs)
            EXPECT_FALSE(l.strText.contains(u"se cret"_qs, Qt::CaseInsensitive)) << l.strText.toStdString();
        // Checks the reverse too: replies without an error word leave no failure log.
        EXPECT_EQ(link->frame.HasLog(strFailed), c.bFailedAttempt);
    }
}

TEST_F(DaxFixture, CredentialsThatWouldBreakTheLineAreNotSent)
{
    const QChar nul(u'\0');
    struct Case
    {
        const char* name;
        QString user;
        QString password;
        // A bad password only blocks the plain form, so the hashed line still goes out (1); a bad
        // user name blocks both (0).
        int lines; // lines that went out: the hashed one carries no password
    } cases[] = {
        {"line break in the password", u"admin"_qs, u"Qx\rRMTN1"_qs, 1},
        {"NUL in the password", u"admin"_qs, u"Qx"_qs + nul + u"Zz9"_qs, 1},
        {"NUL in the user name", u"ad"_qs + nul + u"min"_qs, u"Qx"_qs, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain form carries the password itself; make the hashed one fail first.
        Sim([](PovYilThermostat& t) {
            t = PovYilThermostat();
            t.Forget("WMLS");
        });
        link->ClearReceived();
        link->frame.Clear();
        auto login = std::make_unique<SPovYilLogin>();
        login->strUser = c.user;
        login->strPassword = c.password;
        // Every case fails with result 0, whether or not the hashed line was sent.
        auto req = link->Run(CMD_WML, std::move(login));
        ASSERT_NE(req, nullptr);
        EXPECT_EQ(req->nResult, 0);
        ASSERT_EQ(link->Received().size(), c.lines);
        if (c.lines) {
            // The one line sent is the hashed form, with the user in clear and the password only
            // inside the digest.
            EXPECT_TRUE(link->Received()[0].startsWith(u"WMLS1Dadmin,"));
        }
        // Either the plain or the hashed command is logged as "not sent", depending on which field
        // broke the line.
        EXPECT_TRUE(test::PumpUntil(
            [&] { return link->frame.HasLog(u"\"WML\" not sent"_qs) || link->frame.HasLog(u"\"WMLS\" not sent"_qs); }));
        for (const auto& l : link->frame.logs) {
            // Fragments of each bad credential; none may appear in any log entry.
            for (const char16_t* secret : {u"Qx", u"Zz9", u"RMTN"})
                EXPECT_FALSE(l.strText.contains(secret)) << l.strText.toStdString();
        }
    }
}

TEST_F(DaxFixture, DataValidCheck)
{
    struct Case
    {
        const char* name;
        std::function<void(PovYilThermostat&)> setup;
        int result;
        // The flag starts at 1, so a 0 shows the command cleared it; a 1 (as with old firmware)
        // cannot be told apart from untouched here.
        int flag;
        int sends;
    } cases[] = {
        {"valid", {}, 1, 1, 1},
        {"not valid", [](auto& t) { t.Set("datavalid", "INVALID"); }, 1, 0, 1},
        {"valid in small letters", [](auto& t) { t.Set("datavalid", "valid"); }, 1, 1, 1},
        {"old firmware", [](auto& t) { t.Forget("RDS"); }, 1, 1, 1},
        {"no echo", [](auto& t) { t.Inject("RDS", PovYilFault::MakeNoEcho()); }, 1, 0, 1},
        {"other error word", [](auto& t) { t.Inject("RDS", PovYilFault::MakeWord("READ ERROR")); }, 0, 0, 1},
        {"no answer", [](auto& t) { t.Inject("RDS", PovYilFault::MakeSilence()); }, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim([&](PovYilThermostat& t) {
            t = PovYilThermostat();
            if (c.setup)
                c.setup(t);
        });
        link->ClearReceived();
        auto flag = std::make_unique<SPovYilFlag>();
        flag->bFlag = 1;
        auto req = link->Run(CMD_RDS, std::move(flag));
        ASSERT_NE(req, nullptr);
        EXPECT_EQ(req->nResult, c.result);
        EXPECT_EQ(dynamic_cast<SPovYilFlag&>(*req->pData).bFlag, c.flag);
        // Every case, including the failing ones, sends the single line "RDS1" and nothing else.
        EXPECT_EQ(link->Received(), QStringList(QString(u"RDS1"_qs)));
    }
}

TEST_F(DaxFixture, ModelAnswerAndStatus)
{
    // The default simulated thermostat answers model POV32IP, firmware V2.14.
    auto rev = link->Run(CMD_REV, std::make_unique<SPovYilVersion>());
    ASSERT_NE(rev, nullptr);
    EXPECT_EQ(rev->nResult, 1);
    EXPECT_EQ(dynamic_cast<SPovYilVersion&>(*rev->pData).strModel, u"POV32IP");
    EXPECT_EQ(dynamic_cast<SPovYilVersion&>(*rev->pData).strFirmware, u"V2.14");

    // A missing echo leaves the record as sent and still succeeds; a wrong count fails.
    Sim([](PovYilThermostat& t) { t.Inject("REV", PovYilFault::MakeNoEcho()); });
    rev = link->Run(CMD_REV, std::make_unique<SPovYilVersion>());
    // With no echo the fields are not filled, yet the result is 1; the record's model stays empty.
    EXPECT_EQ(rev->nResult, 1);
    EXPECT_TRUE(dynamic_cast<SPovYilVersion&>(*rev->pData).strModel.isEmpty());
    Sim([](PovYilThermostat& t) { t.Inject("REV", PovYilFault::MakeFields(3)); });
    // An answer with three fields fails the command outright.
    EXPECT_EQ(link->Run(CMD_REV, std::make_unique<SPovYilVersion>())->nResult, 0);

    Sim([](PovYilThermostat& t) {
        t.Set("outdoor", "NA");
        t.Set("mode", "COOL");
        t.Set("override", "YES");
        t.Set("event", "SE12");
    });
    auto ras = link->Run(CMD_RAS, std::make_unique<SPovYilStatus>());
    ASSERT_NE(ras, nullptr);
    EXPECT_EQ(ras->nResult, 1);
    const auto& s = dynamic_cast<SPovYilStatus&>(*ras->pData);
    EXPECT_EQ(s.nIndoorTemp, 72);
    // The "NA" outdoor reading is stored as 2147483647 (INT_MAX), not as a temperature.
    EXPECT_EQ(s.nOutdoorTemp, 2147483647);
    // The "COOL" mode set above is stored as 2.
    EXPECT_EQ(s.nMode, 2);
    EXPECT_EQ(s.nFan, 1);
    EXPECT_EQ(s.bOverride, 1);
    EXPECT_EQ(s.bRecovery, 0);
    EXPECT_EQ(s.nCoolSetpoint, 76);
    EXPECT_EQ(s.nHeatSetpoint, 68);
    EXPECT_EQ(s.nChangeover, 1);
    EXPECT_EQ(s.strEvent, u"SE12");
    // A successful status read stamps the record with a time; the failure below leaves it 0.
    EXPECT_GT(s.tTime, 0);

    // Ten fields keep the earlier event text; twelve store nothing, not even the time.
    Sim([](PovYilThermostat& t) { t.Set("event", ""); });
    auto keep = std::make_unique<SPovYilStatus>();
    keep->strEvent = u"CE3"_qs;
    // With the event cleared the answer carries ten fields, and the record's earlier "CE3" must
    // survive.
    ras = link->Run(CMD_RAS, std::move(keep));
    EXPECT_EQ(ras->nResult, 1);
    EXPECT_EQ(dynamic_cast<SPovYilStatus&>(*ras->pData).strEvent, u"CE3");
    Sim([](PovYilThermostat& t) { t.Inject("RAS", PovYilFault::MakeFields(12)); });
    ras = link->Run(CMD_RAS, std::make_unique<SPovYilStatus>());
    EXPECT_EQ(ras->nResult, 0);
    // After a bad field count neither the time nor any value is written; the fresh record keeps
    // its zeros.
    EXPECT_EQ(dynamic_cast<SPovYilStatus&>(*ras->pData).tTime, 0);
    EXPECT_EQ(dynamic_cast<SPovYilStatus&>(*ras->pData).nIndoorTemp, 0);
}

TEST_F(DaxFixture, StaleAndUnsolicitedLinesAreNotTakenAsAnswers)
{
    // A line sent while nothing waits is not the next command's answer.
    link->server.SendLine("RAS1: 99,99,OFF,ON,NO,NO,1,1,COOL,3");
    ASSERT_TRUE(test::PumpUntil(
        [&] { return link->frame.TraceTexts(TRACE_RXU).contains(u"RAS1: 99,99,OFF,ON,NO,NO,1,1,COOL,3"_qs); }));
    auto ras = link->Run(CMD_RAS, std::make_unique<SPovYilStatus>());
    ASSERT_NE(ras, nullptr);
    // 72 is the simulated indoor temperature; 99 would mean the stale line had been taken as the
    // answer.
    EXPECT_EQ(dynamic_cast<SPovYilStatus&>(*ras->pData).nIndoorTemp, 72);

    // A late line of an earlier command arriving while a command waits is
    // taken as its answer, and fails it: it does not echo that command.
    Sim([](PovYilThermostat& t) {
        t.Inject("RAS", PovYilFault::MakeUnsolicited("REV1: POV32IP,V2.14"));
        // The real answer is held back by 100, so the unsolicited REV1 line arrives first while
        // RAS waits.
        t.Inject("RAS", PovYilFault::MakeLate(100));
    });
    ras = link->Run(CMD_RAS, std::make_unique<SPovYilStatus>());
    ASSERT_NE(ras, nullptr);
    EXPECT_EQ(ras->nResult, 0);
    // The wrong line is kept as the response text, and the mismatch is logged as "could not find
    // original string".
    EXPECT_EQ(ras->strResponse, u"REV1: POV32IP,V2.14");
    EXPECT_EQ(dynamic_cast<SPovYilStatus&>(*ras->pData).tTime, 0);
    EXPECT_TRUE(test::PumpUntil([&] { return link->frame.HasLog(u"could not find original string"_qs); }));
}

TEST_F(DaxFixture, RebootDropsTheConnectionAndSucceeds)
{
    auto req = link->Run(CMD_WMRN, std::make_unique<SPovYilValue>());
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->nResult, 1);
    // Reboot goes out as the single line "WMRN1DREBOOT", and the simulator counts exactly one
    // reboot.
    EXPECT_EQ(link->Received(), QStringList(QString(u"WMRN1DREBOOT"_qs)));
    EXPECT_EQ(link->server.With([](PovYilThermostat& t) { return t.Reboots(); }), 1);
    // The last status code must be the disconnect one, since the reboot closes the connection.
    EXPECT_TRUE(test::PumpUntil([&] {
        const auto codes = link->frame.StatusCodes();
        return !codes.empty() && codes.back() == int(IDS_CONN_DISCONNECTED);
    }));
}

TEST_F(DaxFixture, ClosedConnectionAndCommandsWithoutMethod)
{
    // An id the thermostat has no method for (a serial controller's) answers 0
    // and sends nothing.
    auto req = link->Run(CMD_WSC, std::make_unique<SPovYilInt>());
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->nResult, 0);
    EXPECT_TRUE(link->Received().isEmpty());

    // A connection that drops while a line waits gives -4, whichever method
    // sent the line and however many lines it sent before.
    struct Case
    {
        int id;
        const char* mnemonic; // the line the thermostat drops the connection at
        std::function<std::unique_ptr<SPovYilValue>()> make;
        QStringList lines;
    } cases[] = {
        {CMD_RAS, "RAS", [] { return std::make_unique<SPovYilStatus>(); }, {u"RAS1"_qs}},
        {CMD_RMTN, "RMTN", [] { return std::make_unique<SPovYilText>(); }, {u"RMTN1"_qs}},
        {CMD_WAS, "WFM",
         [] {
             auto rec = std::make_unique<SPovYilThermostatControl>();
             rec->nMode = 2;
             // nMode 2 and nFan 2 go out as "WMS1DC" and "WFM1DO"; closing at WFM means both lines
             // have been sent.
             rec->nFan = 2;
             return rec;
         },
         {u"WMS1DC"_qs, u"WFM1DO"_qs}},
        {CMD_RCL, "RHL", [] { return std::make_unique<SPovYilSetpointRanges>(); },
         {u"RCL1"_qs, u"RCH1"_qs, u"RHL1"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mnemonic);
        // The first case runs on the fixture's connection; every later one reconnects because the
        // case before closed it.
        if (&c != &cases[0]) {
            ASSERT_TRUE(link->Connect()); // the case before dropped it
        }
        link->ClearReceived();
        // The close is injected at the given mnemonic, so every line before it in that method's
        // sequence still goes out.
        Sim([&](PovYilThermostat& t) { t.Inject(c.mnemonic, PovYilFault::MakeClose()); });
        req = link->Run(c.id, c.make());
        ASSERT_NE(req, nullptr);
        EXPECT_EQ(req->nResult, CMD_RESULT_NOT_CONNECTED);
        // The sent lines show how far each multi-line method got before the drop; RCL reached its
        // third line, RHL.
        EXPECT_EQ(link->Received(), c.lines);
    }
}

TEST(CControllerDAX, OfflineAndUnconnectedAnswerBeforeSending)
{
    // No fixture and no connection: the bare controller must answer without trying to send.
    CControllerDAX dax;
    SCommandRequest req;
    req.nCommand = CMD_RDS;
    req.pData = std::make_unique<SPovYilFlag>();
    dax.ProcessCommand(req);
    // Not connected is reported while the offline flag is clear.
    EXPECT_EQ(req.nResult, CMD_RESULT_NOT_CONNECTED);
    g_bWorkOffline = true;
    dax.ProcessCommand(req);
    // With the global offline flag set, OFFLINE is reported even though there is still no
    // connection.
    EXPECT_EQ(req.nResult, CMD_RESULT_OFFLINE);
    // The global is reset so later tests are not run offline.
    g_bWorkOffline = false;
}

// Every catalogued id: a command whose method exists sends its frame, whose
// first line begins with the wire mnemonic the catalogue names; any other
// answers 0 without sending.
TEST_F(DaxFixture, EveryIdSendsItsFrameOrAnswersZero)
{
    std::map<int, std::function<std::unique_ptr<SPovYilValue>()>> make;
// Builds, from the catalogue itself, a factory for each id that creates that command's record
// type.
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) \
    make[id] = [] { return std::unique_ptr<SPovYilValue>(new record()); };
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND
    // The default date (1899) has no two-digit year; a clock of this century goes out.
    make[CMD_WMCL] = [] {
        auto rec = std::make_unique<SPovYilDateTime>();
        rec->dtValue = plat::COleDateTime(45356.5); // 2024-03-05 12:00
        return std::unique_ptr<SPovYilValue>(std::move(rec));
    };
    Sim([](PovYilThermostat& t) { t.Forget("WMRN"); }); // no restart in the middle of the run

    int n = 0;
    int withMethod = 0;
    // PovYilCommands returns the catalogue array and writes its length into n.
    const PovYilCommandInfo* all = PovYilCommands(n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(all[i].pszName);
        link->ClearReceived();
        // make.at would throw for an id without a factory; the include above gives every
        // catalogued id one.
        auto req = link->Run(all[i].nId, make.at(all[i].nId)());
        ASSERT_NE(req, nullptr);
        const QStringList lines = link->Received();
        if (all[i].bMethod) {
            ++withMethod;
            ASSERT_FALSE(lines.isEmpty());
            // pszWire is the mnemonic from the catalogue; the first sent line must start with it.
            EXPECT_TRUE(lines[0].startsWith(QString::fromLatin1(all[i].pszWire))) << lines[0].toStdString();
        } else {
            EXPECT_EQ(req->nResult, 0);
            EXPECT_TRUE(lines.isEmpty());
        }
    }
    // Stops the test from passing without checking anything when the catalogue is empty or no
    // entry has a method.
    EXPECT_GT(withMethod, 0);
}
