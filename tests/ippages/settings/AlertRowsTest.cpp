// The alert and delay row tables and the rules they share: recipients,
// h:mm fields, the page record's slot of every read, the delays accepted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <set>

#include "common/PovYilProject.h"
#include "common/QtPrinters.h"
#include "comm/PovYilCommand.h"
#include "ippages/settings/PovYilAlertRow.h"
#include "ippages/settings/PovYilDelayRow.h"
#include "ippages/settings/PovYilTimeField.h"
#include "ipstat/PovYilReplyFiling.h"
#include "platform/CSpinButtonCtrl.h"

TEST(PovYilAlertRows, RecipientTexts)
{
    const char16_t* const texts[] = {u"Disabled", u"User", u"Contractor", u"Both"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(RecipientToText(i), QString::fromUtf16(texts[i]));
        EXPECT_EQ(TextToRecipient(QString::fromUtf16(texts[i])), i);
    }
    // An out-of-range number gives Disabled, text is matched without regard to case, and unknown
    // text gives 0.
    EXPECT_EQ(RecipientToText(7), u"Disabled");
    EXPECT_EQ(TextToRecipient(u"both"_qs), 3);
    EXPECT_EQ(TextToRecipient(u"Nobody"_qs), 0);
}

TEST(PovYilAlertRows, TimeFieldsTakeOneHourDigitAndTwoMinuteDigits)
{
    struct Case
    {
        const char16_t* pszDigits;
        int nMinutes;
    };
    // Digits are one hour and two minutes: 130 is 90, 800 is 480, 015 is 15; all blanks give 0, 1
    // with blank minutes gives 0, and 13 with one blank gives 63.
    const Case cases[] = {{u"130", 90}, {u"800", 480}, {u"015", 15}, {u"___", 0}, {u"", 0}, {u"1__", 0}, {u"13_", 63}};
    for (const Case& c : cases)
        EXPECT_EQ(povyiltime::HoursMinutes(QString::fromUtf16(c.pszDigits)), c.nMinutes)
            << QString::fromUtf16(c.pszDigits).toStdString();

    // Through the masked field: what is typed, what is shown, what is refused.
    QLineEdit edit;
    plat::CSpinButtonCtrl spin;
    spin.SetBuddyInt(false);
    spin.SetRange(0, 480);
    // With one hour digit the empty field shows the mask _:__ and reads as 0.
    povyiltime::SetupTimeField(&edit, 1);
    EXPECT_EQ(edit.displayText(), u"_:__");
    EXPECT_EQ(povyiltime::GetTimeField(&edit), 0);
    edit.setText(u"1:30"_qs);
    EXPECT_EQ(povyiltime::GetTimeField(&edit), 90);
    // 0 means taken: 75 minutes shows as 1:15 and moves the spin to 75.
    EXPECT_EQ(povyiltime::SetTimeField(&edit, &spin, 75, false), 0);
    EXPECT_EQ(edit.displayText(), u"1:15");
    EXPECT_EQ(spin.GetPos(), 75);
    // 500 is beyond the spin's 480, and -15 is negative: both give 1 and leave 1:15 shown.
    EXPECT_EQ(povyiltime::SetTimeField(&edit, &spin, 500, false), 1);
    EXPECT_EQ(povyiltime::SetTimeField(&edit, &spin, -15, true), 1);
    EXPECT_EQ(edit.displayText(), u"1:15");
    EXPECT_EQ(povyiltime::SetTimeField(&edit, &spin, 480, true), 0);
    EXPECT_EQ(edit.displayText(), u"8:00");
    EXPECT_EQ(spin.GetPos(), 75); // the arrows move the position themselves
}

TEST(PovYilAlertRows, EveryReadLandsInTheSlotThePageShows)
{
    test::Project project;
    std::set<int> reads;
    // Checks that a read is used by one row only, is a known command, and that a filed reply lands
    // in the very slot the page reads.
    auto check = [&](int nCmd) {
        EXPECT_TRUE(reads.insert(nCmd).second) << nCmd << " read by two rows";
        const PovYilCommandInfo* pInfo = FindPovYilCommand(nCmd);
        ASSERT_NE(pInfo, nullptr) << nCmd;
        std::unique_ptr<SPovYilValue> pValue;
        // The value type follows the command: date-times for the two triggered ranges, LED
        // settings for the two LED reads, alert settings otherwise.
        if ((nCmd >= CMD_RAHIS && nCmd <= CMD_RALOS) || (nCmd >= CMD_RAHHS && nCmd <= CMD_RAL2IS))
            pValue = std::make_unique<SPovYilDateTime>();
        else if (nCmd == CMD_RAL1I || nCmd == CMD_RAL2I)
            pValue = std::make_unique<SPovYilLedAlertSettings>();
        else
            pValue = std::make_unique<SPovYilAlertSettings>();
        const SPovYilValue* pFiled = pValue.get();
        ASSERT_TRUE(FilePovYilReply(nCmd, 15, 1, std::move(pValue)));
        // Identity, not equality: the slot must hold the object that was filed.
        EXPECT_EQ(AlertSlot(*project.alerts, nCmd), pFiled) << nCmd;
    };
    for (auto rows : {AlertRowsBase(), AlertRowsYilH(), AlertRowsPov()})
        for (const SAlertRowSpec& row : rows) {
            // A row whose read was already checked on an earlier page is skipped so it is not
            // reported as a duplicate.
            if (reads.count(row.settingsRead.nCmd))
                continue; // the humidity rows are on two pages
            check(row.settingsRead.nCmd);
            check(row.triggeredRead.nCmd);
            // A row's four commands belong together.
            EXPECT_EQ(row.bLed, row.settingsRead.nCmd == CMD_RAL1I || row.settingsRead.nCmd == CMD_RAL2I);
            EXPECT_NE(row.settingsWrite.fn, nullptr);
            EXPECT_NE(row.resetWrite.fn, nullptr);
        }
    // 38 distinct reads across the pages, settings and triggered reads together.
    EXPECT_EQ(reads.size(), 38u);
    // The delay read has no slot in the alert record.
    EXPECT_EQ(AlertSlot(*project.alerts, CMD_RAHID), nullptr);
}

TEST(PovYilAlertRows, NoPageUsesAControlIdTwice)
{
    auto ids = [](const SAlertRowSpec& r) {
        return std::vector<int>{r.idCaption, r.idRecipient, r.threshold.idField, r.threshold.idSpin, r.threshold.idUnit,
                                r.idEmail, r.idText, r.idRepeat, r.repeat.idField, r.repeat.idSpin, r.repeat.idUnit,
                                r.idLastLabel, r.idLastTriggered, r.idReset, r.idApply, r.idBand, r.idPanel};
    };
    std::set<int> seen;
    for (auto rows : {AlertRowsBase(), AlertRowsPov()})
        for (const SAlertRowSpec& row : rows)
            for (int nID : ids(row)) {
                // Zero marks a control a row does not have, so it is not counted.
                if (nID != 0) {
                    EXPECT_TRUE(seen.insert(nID).second)
                        << nID << " in " << QString::fromUtf16(row.pszCaption).toStdString();
                }
            }
    // Delay rows are checked among themselves, in a set of their own.
    std::set<int> delayIds;
    for (auto rows : {DelayRowsBase(), DelayRowsPov()})
        for (const SDelayRowSpec& r : rows)
            for (int nID : {r.idCaption, r.idDelayLabel, r.idMinutes, r.idSpin, r.idMinutesLabel, r.idCurrent, r.idApply,
                            r.idBand, r.idPanel})
                EXPECT_TRUE(delayIds.insert(nID).second) << nID;
}

TEST(PovYilDelayRows, DelaysInFivesUpTo240)
{
    // Valid delays are multiples of five from 0 to 240.
    for (int n : {0, 5, 120, 235, 240})
        EXPECT_TRUE(IsValidDelay(n)) << n;
    for (int n : {-5, -1, 7, 241, 245, 1000})
        EXPECT_FALSE(IsValidDelay(n)) << n;
    EXPECT_EQ(FormatDelaySetting(15), u"Current Setting:  15  (minutes condition must be present before alert is sent)");

    // Each delay row reads its own slot of the page record.
    std::set<int> reads;
    for (auto rows : {DelayRowsBase(), DelayRowsPov()})
        for (const SDelayRowSpec& r : rows) {
            // Each row's write sits at the same distance from its read as the high indoor pair.
            EXPECT_EQ(r.write.nCmd - r.read.nCmd, CMD_WAHID - CMD_RAHID);
            EXPECT_TRUE(reads.insert(r.read.nCmd).second);
        }
    // 14 distinct delay reads, from the high indoor read up to the second LED read.
    EXPECT_EQ(reads.size(), 14u);
    EXPECT_EQ(*reads.begin(), CMD_RAHID);
    EXPECT_EQ(*reads.rbegin(), CMD_RAL2ID);
}
