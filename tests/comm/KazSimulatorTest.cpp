// The stand-in KAZ controller and modem on their own: the frames they take
// and what they answer, so tests of the program can trust them.
#include "sim/KazController.h"
#include "sim/Modem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Returns the first reply line, or the marker '<silence>' when the controller answers nothing, so
// rows can compare both outcomes as plain strings.
std::string One(sim::KazController& kaz, const std::string& frame)
{
    const auto lines = kaz.OnLine(frame);
    return lines.empty() ? "<silence>" : lines.front();
}

// Rows run in order on one controller, so writes show up in later reads. The date written by WSDD
// is read back by RSD, and WMC0CD70 changes the sixth field of both RAS1 and RAS37 to 70. The
// ninth field of RAS2 reads 60 after WMC2HN60. A reply echoes the frame with '<' for '>' and a
// colon before the answer. A malformed frame gets a bare BAD COMMAND, and an unknown address gets
// no answer.
TEST(KazSimulatorTest, AnswersFramesWithTheirEcho)
{
    sim::KazController kaz;
    struct Row
    {
        const char* frame;
        const char* reply;
    } rows[] = {
        {">1REV", "<1REV:KAZ 4.02"},
        {">1RSC", "<1RSC:12:30:45"},
        {">1RSD", "<1RSD:24-05-01"},
        {">1WSDD24-06-02.1", "<1WSDD24-06-02.1:OK"},
        {">1RSD", "<1RSD:24-06-02"},
        {">1WSUD0", "<1WSUD0:0"},
        {">1RSU", "<1RSU:0"},
        {">1WCSD1", "<1WCSD1:1"},
        {">1RVM", "<1RVM:ECHO,VERBOSE"},
        {">1WTSDC", "<1WTSDC:CELSIUS"},
        {">1WTSD", "<1WTSD:CELSIUS"},
        {">1RAS37", "<1RAS37:66,45,COOL,AUTO,DAY,75,80,68,62,Y1,1"},  // thermostat 25 travels as 37
        {">1RAS25", "<1RAS25:DEVICE NOT FOUND"},                       // 25 on the wire is thermostat 19
        {">1RAS26", "<1RAS26:DEVICE NOT FOUND"},                       // 0x1A names no thermostat
        {">1WMC2MSHFMODSN", "<1WMC2MSHFMODSN:OK"},
        {">1WMC2HN60", "<1WMC2HN60:OK"},
        {">1RAS2", "<1RAS2:70,45,HEAT,ON,NIGHT,75,80,68,60,Y1,1"},
        {">1RMC1ISOS", "<1RMC1ISOS:LOCAL,YES"},
        {">1RMC1LFLW", "<1RMC1LFLW:OFF,OFF"},
        {">1WOS37D37", "<1WOS37D37:YES"},
        {">1ROS0", "<1ROS0:37"},
        {">1ROS37", "<1ROS37:YES"},
        {">1RTC0", "<1RTC0:EMPTY"},
        {">1WMC0CD70", "<1WMC0CD70:OK"},                               // thermostat 0: all of them
        {">1RAS1", "<1RAS1:72,45,COOL,AUTO,DAY,70,80,68,62,Y1,1"},
        {">1RAS37", "<1RAS37:66,45,COOL,AUTO,DAY,70,80,68,62,Y1,1"},
        {">1XYZ", "<1XYZ:BAD COMMAND"},
        {">7REV", "<silence>"},                                        // nobody at address 7
        {"garbage", "BAD COMMAND"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(One(kaz, r.frame), r.reply) << r.frame;
    // The single WCSD1 frame above left exactly one switch entry for unit 1.
    EXPECT_THAT(kaz.Unit(1).schedulerSwitches, ElementsAre(true));
}

// Each table entry is written in four frames, but RTC returns it in a different field order. Entry
// 0 was written as DA37, DT1, TM4, WM62, DM16, SL68, SH75 and reads back as 4,37,1,62,16,68,75
// after the time and date.
TEST(KazSimulatorTest, ScheduleTableKeepsWhatWasWrittenUntilTheEndMarker)
{
    sim::KazController kaz;
    // f + 1 drops the leading '>', which builds the expected '<...:OK' echo.
    for (const char* f : {">1WTC0SC06:15", ">1WTC0SD00-00-00", ">1WTC0DA37DT1TM4WM62", ">1WTC0DM16SL68SH75",
                          ">1WTC1SC07:00", ">1WTC1SD24-12-24", ">1WTC1DA0DT1TM8WM0", ">1WTC1DM32SL70SH78"})
        EXPECT_EQ(One(kaz, f), std::string("<") + (f + 1) + ":OK");
    EXPECT_EQ(One(kaz, ">1RTC0"), "<1RTC0:06:15,00-00-00,4,37,1,62,16,68,75");
    EXPECT_EQ(One(kaz, ">1RTC1"), "<1RTC1:07:00,24-12-24,8,0,1,0,32,70,78");

    // With BadReadBack on RTC for one reply, the last field comes back as 76 instead of the 75
    // written.
    kaz.AddFault({sim::KazFault::BadReadBack, "RTC", 1});
    EXPECT_EQ(One(kaz, ">1RTC0"), "<1RTC0:06:15,00-00-00,4,37,1,62,16,68,76");
    // ZT0 written to entry 1 marks the table end there: entry 1 then reads EMPTY and endMarker
    // records 1.
    EXPECT_EQ(One(kaz, ">1WTC1ZT0"), "<1WTC1ZT0:OK");
    EXPECT_EQ(One(kaz, ">1RTC1"), "<1RTC1:EMPTY");
    EXPECT_EQ(kaz.Unit(1).endMarker, 1);
    EXPECT_EQ(One(kaz, ">1WTC0XX1"), "<1WTC0XX1:BAD COMMAND");
}

// Each fault names the command it spoils and how many replies it lasts. Silence gives no line,
// NoEcho drops the '<frame:' prefix, and ErrorWord answers its word, here twice. DropField loses
// the last field, so RAS1 ends at Y1. Garbage replaces the value.
TEST(KazSimulatorTest, FaultsAndEchoModeChangeTheReplyForm)
{
    sim::KazController kaz;
    kaz.AddFault({sim::KazFault::Silence, "REV", 1});
    kaz.AddFault({sim::KazFault::NoEcho, "RSN", 1});
    kaz.AddFault({sim::KazFault::ErrorWord, "RCS", 2, "READ ERROR"});
    kaz.AddFault({sim::KazFault::DropField, "RAS", 1});
    kaz.AddFault({sim::KazFault::Garbage, "RSC", 1});
    EXPECT_EQ(One(kaz, ">1REV"), "<silence>");
    EXPECT_EQ(One(kaz, ">1REV"), "<1REV:KAZ 4.02") << "a fault lasts its count";
    EXPECT_EQ(One(kaz, ">1RSN1"), "KT-200,0042,3.1");
    EXPECT_EQ(One(kaz, ">1RCS"), "READ ERROR");
    EXPECT_EQ(One(kaz, ">1RCS"), "READ ERROR");
    EXPECT_EQ(One(kaz, ">1RCS"), "<1RCS:1");
    EXPECT_EQ(One(kaz, ">1RAS1"), "<1RAS1:72,45,COOL,AUTO,DAY,75,80,68,62,Y1");
    EXPECT_EQ(One(kaz, ">1RSC"), "<1RSC:#?");

    // WVMD0 switches echo off for every later reply, its own included, until WVMD3 restores it.
    EXPECT_EQ(One(kaz, ">1WVMD0"), "OFF,FAST");
    EXPECT_EQ(One(kaz, ">1RVM"), "OFF,FAST");
    EXPECT_EQ(One(kaz, ">1WVMD3"), "<1WVMD3:ECHO,VERBOSE");
    // Every frame sent above counts, the silent one included: 11 in all.
    EXPECT_EQ(kaz.Frames().size(), 11u);
}

// The simulator uses the same hex-read rule as KazCoding, but a wire value with a letter digit
// gives -1 here, not 0.
TEST(KazSimulatorTest, StatNumbersTravelAsHexReadDecimals)
{
    struct Row
    {
        int plain, wire;
    } rows[] = {{0, 0}, {9, 9}, {10, 16}, {19, 25}, {20, 32}, {25, 37}, {29, 41}, {30, 48}, {32, 50}};
    for (const Row& r : rows) {
        EXPECT_EQ(sim::KazController::PlainToWire(r.plain), r.wire) << r.plain;
        EXPECT_EQ(sim::KazController::WireToPlain(r.wire), r.plain) << r.wire;
    }
    EXPECT_EQ(sim::KazController::WireToPlain(26), -1);
}

// The far end receives lines only once the modem is in data mode. The init string is still echoed
// because E0 takes effect after that line. In data mode OnBytes wraps '+++' in carriage returns,
// and in command mode it passes it unchanged. ATH0 drops the connection and counts one hang-up.
// DialStrings keeps what followed 'ATD', tone prefix included.
TEST(KazSimulatorTest, ModemDialsConnectsAndHandsLinesToTheFarEnd)
{
    sim::Modem modem;
    sim::KazController kaz;
    modem.SetFarEnd([&](const std::string& line) { return kaz.OnLine(line); });

    auto init = modem.OnLine("AT&FH0Q0V1E0X4&C1&D2");
    EXPECT_THAT(init.lines, ElementsAre("AT&FH0Q0V1E0X4&C1&D2", "OK")) << "echoed before E0 applies";
    EXPECT_FALSE(modem.EchoOn());
    EXPECT_THAT(modem.OnLine("ATDT5551234").lines, ElementsAre("CONNECT 9600"));
    EXPECT_TRUE(modem.InDataMode());
    EXPECT_THAT(modem.OnLine(">1REV").lines, ElementsAre("<1REV:KAZ 4.02"));

    EXPECT_EQ(modem.OnBytes("+++"), "\r+++\r");
    EXPECT_THAT(modem.OnLine("+++").lines, ElementsAre("OK"));
    EXPECT_THAT(modem.OnLine("ATH0").lines, ElementsAre("OK"));
    EXPECT_FALSE(modem.IsConnected());
    EXPECT_EQ(modem.HangUps(), 1);
    EXPECT_EQ(modem.OnBytes("+++"), "+++") << "no escape in command mode";
    EXPECT_THAT(modem.DialStrings(), ElementsAre("T5551234"));
}

// SetOutcome fixes the next dial's result and its 5 ms delay. ATE0 comes first so the dial line
// itself is not among the reply lines. Every outcome leaves the modem unconnected.
TEST(KazSimulatorTest, ModemDialOutcomes)
{
    struct Row
    {
        sim::Modem::Outcome outcome;
        std::vector<std::string> lines;
    } rows[] = {
        {sim::Modem::Outcome::Busy, {"BUSY"}},
        {sim::Modem::Outcome::NoCarrier, {"NO CARRIER"}},
        {sim::Modem::Outcome::NoDialTone, {"NO DIAL TONE"}},
        {sim::Modem::Outcome::Silence, {}},
    };
    for (const Row& r : rows) {
        sim::Modem modem;
        modem.OnLine("ATE0");
        modem.SetOutcome(r.outcome, 5);
        const auto a = modem.OnLine("ATDP123");
        EXPECT_EQ(a.lines, r.lines);
        EXPECT_EQ(a.delayMs, 5);
        EXPECT_FALSE(modem.IsConnected());
    }
    // A dead modem answers nothing, not even to a bare AT.
    sim::Modem dead;
    dead.SetDead(true);
    EXPECT_THAT(dead.OnLine("AT").lines, IsEmpty());
}

} // namespace
