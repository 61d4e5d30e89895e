// The simulated thermostat itself: its recogniser, registers, logins and faults.
#include <QByteArray>
#include <QCryptographicHash>
#include <gtest/gtest.h>

#include "sim/PovYilThermostat.h"

namespace {

using sim::PovYilFault;
using sim::PovYilThermostat;

// Sends one line and returns the first reply line, or the marker <silence> when the thermostat
// answers nothing.
std::string One(PovYilThermostat& t, const std::string& line)
{
    auto r = t.OnLine(line);
    return r.lines.empty() ? std::string("<silence>") : r.lines.front();
}

// SHA-256 of the user:password text, Base64-encoded, as the hashed login carries it.
std::string Digest(const std::string& userPassword)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(userPassword), QCryptographicHash::Sha256)
        .toBase64()
        .toStdString();
}

TEST(PovYilThermostatSim, RecognisesEveryFrameForm)
{
    PovYilThermostat t;
    // A row with a null mnemonic must not be recognised. The other rows give the split expected:
    // index prefix (period and day, or a two-digit event number followed by E), module number, and
    // the data after D.
    struct Case
    {
        const char* line;
        const char* mnemonic; // nullptr: not recognised
        const char* index;
        const char* module;
        const char* data;
    } cases[] = {
        {"RAS1", "RAS", "", "1", ""},
        {"WMTN1DLobby", "WMTN", "", "1", "Lobby"},
        {"WMS1D", "WMS", "", "1", ""},                       // empty data is still a write
        {"WMLS1Dadmin,abc=", "WMLS", "", "1", "admin,abc="}, // longest mnemonic wins
        {"WML1Dadmin,pw", "WML", "", "1", "admin,pw"},
        {"RMTN12", "RMTN", "", "12", ""},
        {"R1TU1", "R", "1TU", "1", ""},
        {"W4SA1DA,A,O,A,06:00,76,68", "W", "4SA", "1", "A,A,O,A,06:00,76,68"},
        {"RMCA07E1", "RMCA", "07", "1", ""},
        {"WMCA40E1DX,2024-01-01,10:00,,", "WMCA", "40", "1", "X,2024-01-01,10:00,,"},
        {"RMCA7E1", nullptr, "", "", ""},   // the event number has two digits
        {"R1XX1", nullptr, "", "", ""},     // no such day
        {"RAS", nullptr, "", "", ""},       // no module number
        {"RAS1D5", nullptr, "", "", ""},    // a read carries no data
        {"WMTN1", nullptr, "", "", ""},     // a write carries "D"
        {"RQQQ1", nullptr, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto f = t.Recognise(c.line);
        if (!c.mnemonic) {
            EXPECT_EQ(f.row, nullptr);
            continue;
        }
        ASSERT_NE(f.row, nullptr);
        EXPECT_EQ(f.row->mnemonic, c.mnemonic);
        EXPECT_EQ(f.index, c.index);
        EXPECT_EQ(f.module, c.module);
        EXPECT_EQ(f.data, c.data);
    }
}

TEST(PovYilThermostatSim, WritesChangeWhatReadsAndStatusReturn)
{
    PovYilThermostat t;
    // Default status line: ten fields, with no event field.
    EXPECT_EQ(One(t, "RAS1"), "RAS1: 72,45,AUTO,AUTO,NO,NO,76,68,HEAT,0");
    EXPECT_EQ(One(t, "WMS1DC"), "OK");
    EXPECT_EQ(One(t, "WFM1DO"), "OK");
    EXPECT_EQ(One(t, "WOC1D74"), "OK");
    t.Set("event", "CE7");
    t.Set("outdoor", "NA");
    // The writes show up in the status: C as COOL, O as ON, and 74 as the cool setpoint. The event
    // set with Set is appended as an eleventh field.
    EXPECT_EQ(One(t, "RAS1"), "RAS1: 72,NA,COOL,ON,NO,NO,74,68,HEAT,0,CE7");

    // This write answers with the new scale word instead of OK.
    EXPECT_EQ(One(t, "WTS1DC"), "CELSIUS");
    EXPECT_EQ(One(t, "RTS1"), "RTS1: Celsius");
    // An empty write is accepted.
    EXPECT_EQ(One(t, "WTS1D"), "OK");

    // Indexed registers are kept per period and day; others keep the defaults.
    EXPECT_EQ(One(t, "W2MO1DH,A,U,I,08:30,80,65"), "OK");
    // The period written for MO reads back while TU keeps the defaults, showing per-day storage.
    EXPECT_EQ(One(t, "R2MO1"), "R2MO1: HEAT,AUTO,UNOCC,INACT,08:30,80,65");
    EXPECT_EQ(One(t, "R2TU1"), "R2TU1: AUTO,AUTO,OCC,ACT,06:00,76,68");
    EXPECT_EQ(One(t, "WMCA07E1DParty,2024-03-05,14:07,2024-03-06,01:00"), "OK");
    // The year written as 2024 reads back in two digits.
    EXPECT_EQ(One(t, "RMCA07E1"), "RMCA07E1: Party,24-03-05,14:07,24-03-06,01:00");

    // A write whose field count does not fit is refused and stores nothing.
    EXPECT_EQ(One(t, "W2MO1D80,65"), "ERROR");
    // The refused write leaves the earlier cool setpoint of 80 stored.
    EXPECT_EQ(t.Get("sch.cool@2MO"), "80");

    // Module 2 does not exist on this thermostat.
    EXPECT_EQ(One(t, "RMTN2"), "DEVICE NOT FOUND");
    EXPECT_EQ(One(t, "XYZ1"), "BAD COMMAND");
    // The journal holds every line received, including refused and unknown ones: 16 lines since
    // construction.
    EXPECT_EQ(t.Journal().size(), 16u);
    EXPECT_EQ(t.Journal().front(), "RAS1");
}

TEST(PovYilThermostatSim, LoginForms)
{
    PovYilThermostat t;
    // Credentials are set with Admin, yet the good digest uses admin: the cases show the user name
    // matched without regard to case and the password with it.
    t.SetCredentials("Admin", "Se cret");
    const std::string good = Digest("admin:Se cret");
    struct Case
    {
        std::string line;
        std::string reply;
        int form;
    } cases[] = {
        {"WMLS1Dadmin," + good, "OK,MASTER,YES", 1},
        {"WMLS1Dadmin," + Digest("admin:se cret"), "INVALID LOGIN", 0},
        {"WMLS1Dother," + good, "INVALID LOGIN", 0},
        {"WML1Dadmin,Se cret", "OK,MASTER,YES", 2},
        {"WML1Dadmin,Secret", "INVALID LOGIN", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case uses a fresh thermostat, so LoginForm reflects only that line: 1 for the
        // hashed form, 2 for the plain one, 0 when refused.
        PovYilThermostat d;
        d.SetCredentials("Admin", "Se cret");
        EXPECT_EQ(One(d, c.line), c.reply);
        EXPECT_EQ(d.LoginForm(), c.form);
    }

    // Older firmware knows neither the hashed login nor the data-valid check.
    t.Forget("WMLS");
    t.Forget("RDS");
    EXPECT_EQ(One(t, "WMLS1Dadmin," + good), "BAD COMMAND");
    EXPECT_EQ(One(t, "RDS1"), "BAD COMMAND");
    // Overrides the reply to an accepted login; the plain form still matches ADMIN against Admin.
    t.SetLoginReply("OK,USER,YES");
    EXPECT_EQ(One(t, "WML1DADMIN,Se cret"), "OK,USER,YES");
}

TEST(PovYilThermostatSim, DataValidAndReboot)
{
    PovYilThermostat t;
    EXPECT_EQ(One(t, "RDS1"), "RDS1: VALID");
    t.Set("datavalid", "INVALID");
    EXPECT_EQ(One(t, "RDS1"), "RDS1: INVALID");
    // Only the exact word REBOOT reboots.
    EXPECT_EQ(One(t, "WMRN1DRESTART"), "ERROR");
    // A reboot sends no reply and asks for the connection to close.
    auto r = t.OnLine("WMRN1DREBOOT");
    EXPECT_TRUE(r.lines.empty());
    EXPECT_TRUE(r.close);
    EXPECT_EQ(t.Reboots(), 1);
    // After the reboot the data-valid register reads VALID again.
    EXPECT_EQ(One(t, "RDS1"), "RDS1: VALID");
}

TEST(PovYilThermostatSim, Faults)
{
    PovYilThermostat t;
    // A fault injected without a count applies to one reply only.
    t.Inject("RTS", PovYilFault::MakeSilence());
    EXPECT_EQ(One(t, "RTS1"), "<silence>");
    EXPECT_EQ(One(t, "RTS1"), "RTS1: Fahrenheit"); // used up

    // A count of 2 applies the fault to exactly two replies.
    t.Inject("RTS", PovYilFault::MakeWord("READ ERROR"), 2);
    EXPECT_EQ(One(t, "RTS1"), "READ ERROR");
    EXPECT_EQ(One(t, "RTS1"), "READ ERROR");
    EXPECT_EQ(One(t, "RTS1"), "RTS1: Fahrenheit");

    // Without the echo, the reply loses its REV1: prefix.
    t.Inject("REV", PovYilFault::MakeNoEcho());
    EXPECT_EQ(One(t, "REV1"), "POV32IP,V2.14");
    // The field count is forced: REV is padded with a 0 to three fields, and RAS is cut to two.
    t.Inject("REV", PovYilFault::MakeFields(3));
    EXPECT_EQ(One(t, "REV1"), "REV1: POV32IP,V2.14,0");
    t.Inject("RAS", PovYilFault::MakeFields(2));
    EXPECT_EQ(One(t, "RAS1"), "RAS1: 72,45");

    // An empty mnemonic applies the fault to any command.
    t.Inject("", PovYilFault::MakeClose());
    auto closed = t.OnLine("RMTN1");
    EXPECT_TRUE(closed.close);
    EXPECT_TRUE(closed.lines.empty());

    // Two faults on the same mnemonic both act on one reply: the delay, and the unsolicited line
    // sent before the normal answer.
    t.Inject("RMTN", PovYilFault::MakeLate(300));
    t.Inject("RMTN", PovYilFault::MakeUnsolicited("ALARM HI"));
    auto late = t.OnLine("RMTN1");
    EXPECT_EQ(late.delayMs, 300);
    ASSERT_EQ(late.before.size(), 1u);
    EXPECT_EQ(late.before[0], "ALARM HI");
    ASSERT_EQ(late.lines.size(), 1u);
    EXPECT_EQ(late.lines[0], "RMTN1: Lobby");

    // A count of -1 keeps the fault active until ClearFaults is called.
    t.Inject("RMTN", PovYilFault::MakeWord("ERROR"), -1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(One(t, "RMTN1"), "ERROR");
    t.ClearFaults();
    EXPECT_EQ(One(t, "RMTN1"), "RMTN1: Lobby");
}

} // namespace
