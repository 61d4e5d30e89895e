// Rules of the time-program pages: weekdays, ten-minute start times,
// occupancy words, relay functions and pulse lengths.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include "ippages/plans/PlanRules.h"
#include "model/DayIds.h"

TEST(PlanRules, DaysCodesAndCopyBoxes)
{
    QStringList codes;
    QList<int> copies;
    for (const plan::SDay& day : plan::kDays) {
        codes << plan::DayCode(day.nTabID);
        copies << day.idCopy;
    }
    EXPECT_EQ(codes, (QStringList{"SU", "MO", "TU", "WE", "TH", "FR", "SA"}));
    EXPECT_EQ(copies, (QList<int>{1182, 1176, 1177, 1178, 1179, 1180, 1181}));
    for (int nOther : {0, DAYID_NONE, DAYID_SATURDAY + 1})
        EXPECT_TRUE(plan::DayCode(nOther).isEmpty()) << nOther;
}

TEST(PlanRules, StartTimesSnapToTenMinutes)
{
    struct Case
    {
        int nMinute, nSnapped;
    };
    const Case cases[] = {
        {0, 0},   {10, 10}, {50, 50},                      // already on a step
        {51, 0},                                           // stepped up from 50: wraps within the hour
        {1, 10},  {11, 20}, {41, 50},                      // stepped up: the next step
        {59, 50}, {9, 0},   {49, 40},                      // stepped down: the one below
        {37, 30}, {5, 0},   {55, 50}, {2, 0}, {58, 50},    // typed: rounded down
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plan::SnapMinuteToTen(c.nMinute), c.nSnapped) << c.nMinute;
        EXPECT_EQ(plan::SnapTimeToTen(QTime(14, c.nMinute, 33)), QTime(14, c.nSnapped, 0)) << c.nMinute;
    }
    EXPECT_EQ(plan::SnapTimeToTen(QTime(23, 51)), QTime(23, 0));
}

TEST(PlanRules, OccupancyWords)
{
    EXPECT_EQ(plan::OccupancyToText(true), u"Occupied");
    EXPECT_EQ(plan::OccupancyToText(false), u"Unoccupied");
    EXPECT_TRUE(plan::TextToOccupancy(u"OCCUPIED"_qs));
    for (const QString& other : {u"Unoccupied"_qs, u"Occ"_qs, QString()})
        EXPECT_FALSE(plan::TextToOccupancy(other)) << other.toStdString();
}

TEST(PlanRules, RelayFunctionWordsAndCodes)
{
    struct Case
    {
        const char* pszWord;
        int nCode;
    };
    const Case reads[] = {
        {"OFF", 0}, {"HUM", 1}, {"hum", 1}, {"DEHUM", 2}, {"Damper", 3}, {"AUX", 4}, {"sch", 5},
        {"", 0},    {"HUMID", 0}, {"MANUAL", 0},
    };
    for (const Case& c : reads)
        EXPECT_EQ(plan::RelayFunctionCode(QString::fromLatin1(c.pszWord)), c.nCode) << c.pszWord;
    const Case writes[] = {{"OFF", 0}, {"HUM", 1}, {"DEHUM", 2}, {"DAMPER", 3}, {"AUX", 4}, {"SCH", 5}, {"OFF", 6}, {"OFF", -1}};
    for (const Case& c : writes)
        EXPECT_EQ(plan::RelayFunctionWord(c.nCode), QString::fromLatin1(c.pszWord)) << c.nCode;
    // Every combo entry's code goes out as a word that reads back as it.
    for (const plan::SRelayFunction& f : plan::kRelayFunctions)
        EXPECT_EQ(plan::RelayFunctionCode(plan::RelayFunctionWord(f.nCode)), f.nCode);
}

TEST(PlanRules, PulseLengthsStayWithinTheirLimits)
{
    struct Case
    {
        const char* pszText;
        const char* pszLeft;   // the field after it is left
        float fSeconds;        // what a record carries
        const char* pszUp;     // after a press up, and down
        const char* pszDown;
    };
    const Case cases[] = {
        {"1.0", "1.0", 1.0f, "1.1", "0.9"},
        {"1.9", "1.9", 1.9f, "2.0", "1.8"},
        {"2.0", "2.0", 2.0f, "2.0", "1.9"},
        {"0.2", "0.2", 0.2f, "0.3", "0.2"},
        {"5", "2.0", 2.0f, "2.0", "1.9"},
        {"0.1", "0.2", 0.2f, "0.3", "0.2"},
        {"0", "0.2", 0.2f, "0.3", "0.2"},
        // No number: the nearest allowed length, never 0.
        {"", "0.2", 0.2f, "0.3", "0.2"},
        {".", "0.2", 0.2f, "0.3", "0.2"},
        {"1e9", "2.0", 2.0f, "2.0", "1.9"},
        {"1.25", "1.25", 1.25f, "1.4", "1.2"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.pszText);
        EXPECT_EQ(plan::ClampPulseText(text), QString::fromLatin1(c.pszLeft)) << c.pszText;
        EXPECT_FLOAT_EQ(plan::PulseSeconds(text), c.fSeconds) << c.pszText;
        EXPECT_EQ(plan::StepPulseText(text, +1), QString::fromLatin1(c.pszUp)) << c.pszText;
        EXPECT_EQ(plan::StepPulseText(text, -1), QString::fromLatin1(c.pszDown)) << c.pszText;
    }
    // Up from 1.9 and on: 2.0 and no further; down from 0.2 stays.
    QString text = u"1.9"_qs;
    for (const char* pszExpected : {"2.0", "2.0", "2.0"}) {
        text = plan::StepPulseText(text, +1);
        EXPECT_EQ(text, QString::fromLatin1(pszExpected));
    }
}
