// The element pickers, the technical-support access dialog and the Setup
// dialogs for polling and retry intervals.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QListWidget>

#include "common/QtPrinters.h"
#include "common/TraceCapture.h"
#include "common/UiActions.h"
#include "dialogs/CChooseParentDlg.h"
#include "dialogs/CChooseSourceDlg.h"
#include "dialogs/CSetupOptionsDlg.h"
#include "dialogs/CSetupPollingIntervalsDlg.h"
#include "dialogs/CSetupRetryIntervalsDlg.h"
#include "dialogs/CTechSupportDlg.h"
#include "platform/BalloonTip.h"
#include "platform/CJovSettings.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"

using plat::script::MessageBoxes;

namespace {

// Names: collects the text of each row from top to bottom. A test can then compare the displayed
// order with one QStringList. An empty list gives an empty QStringList.
QStringList Names(const QListWidget& list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
    return names;
}

// ListOf: looks up a control by its id and casts it to QListWidget without checking. Pass it only
// the id of a list control.
QListWidget* ListOf(QWidget& dlg, int nID)
{
    return static_cast<QListWidget*>(plat::GetDlgItem(&dlg, nID));
}

} // namespace

// Names sort as a person reads them, whatever their case and the order in
// which they were added; the id that comes back is the chosen entry's.
TEST(ElementPickers, ParentListSortsWithoutRegardToCaseAndReturnsTheChosenId)
{
    // The four names are added out of order and in mixed case. The expected display order is
    // "alpha", "ALPHA 2", "Bravo", "Zulu". Plain code-point order would instead put "ALPHA 2",
    // "Bravo" and "Zulu" before "alpha", because capitals come first.
    CChooseParentDlg dlg;
    dlg.SetPrompt(QStringLiteral("Please choose where you would like to add a new relay module"));
    dlg.AddItem(7, QStringLiteral("Zulu"));
    dlg.AddItem(3, QStringLiteral("alpha"));
    dlg.AddItem(9, QStringLiteral("Bravo"));
    dlg.AddItem(4, QStringLiteral("ALPHA 2"));
    // GetFirstItemId gives 7, the id of the first entry added, not of the first entry after
    // sorting. It is read before show().
    EXPECT_EQ(dlg.GetFirstItemId(), 7u);
    dlg.show();
    QListWidget* pList = ListOf(dlg, CChooseParentDlg::IDC_LIST);
    EXPECT_EQ(Names(*pList), (QStringList{"alpha", "ALPHA 2", "Bravo", "Zulu"}));
    EXPECT_EQ(dlg.windowTitle(), u"Choose Parent");
    EXPECT_EQ(dlg.GetDlgItemText(CChooseParentDlg::IDC_PROMPT),
              u"Please choose where you would like to add a new relay module");
    // Row 0 is current as soon as the dialog shows. OK without any choice therefore returns 3, the
    // id of "alpha", which sorted to the top.
    EXPECT_EQ(pList->currentRow(), 0);
    test::Click(&dlg, plat::IDOK);
    EXPECT_EQ(dlg.result(), plat::IDOK);
    EXPECT_EQ(dlg.GetSelectedId(), 3u);

    // After sorting, "Alpha" is row 0 and "Zulu" is row 1. Choosing row 1 must return 7, so the id
    // follows the chosen row's entry, not the order in which entries were added.
    CChooseParentDlg again;
    again.AddItem(7, QStringLiteral("Zulu"));
    again.AddItem(3, QStringLiteral("Alpha"));
    again.show();
    test::Choose(&again, CChooseParentDlg::IDC_LIST, 1);
    test::Click(&again, plat::IDOK);
    EXPECT_EQ(again.GetSelectedId(), 7u);
}

TEST(ElementPickers, SourcePreselectsTheFirstNameBeginningWithItsText)
{
    // Each case gives a preselect text and the entry that should be current after show(). The same
    // four entries are added in the same order every time.
    const struct
    {
        const char* pszPreselect;
        const char* pszChosen;
    } cases[] = {
        {"ther", "Thermostat 1"},        // case ignored, the first of two matches
        {"Lobby", "Lobby"},
        {"Roof", "Boiler Room : Attic"}, // no match: the first entry
        {"", "Boiler Room : Attic"},
    };
    // A fresh dialog for each case, so no selection carries over from the case before.
    for (const auto& c : cases) {
        CChooseSourceDlg dlg;
        dlg.AddItem(21, QStringLiteral("Thermostat 2"));
        // "Thermostat 2" is added before "Thermostat 1". Yet "ther" is expected to select
        // "Thermostat 1", so "the first match" is counted in the sorted list, not in the order
        // entries were added.
        dlg.AddItem(20, QStringLiteral("Thermostat 1"));
        dlg.AddItem(22, QStringLiteral("Lobby"));
        dlg.AddItem(23, QStringLiteral("Boiler Room : Attic"));
        // The preselect text is set before show(), where the test expects the selection to have
        // been made.
        dlg.m_strPreselect = QString::fromUtf8(c.pszPreselect);
        dlg.show();
        QListWidget* pList = ListOf(dlg, CChooseSourceDlg::IDC_LIST);
        // ASSERT ends this case if nothing is current, because the next line dereferences the
        // current item.
        ASSERT_NE(pList->currentItem(), nullptr);
        EXPECT_EQ(pList->currentItem()->text(), QString::fromUtf8(c.pszChosen)) << c.pszPreselect;
        test::Click(&dlg, plat::IDOK);
        // The selected id is compared with the id stored under Qt::UserRole on the current row, so
        // no name-to-id pairing is hard-coded here.
        EXPECT_EQ(dlg.GetSelectedId(), pList->currentItem()->data(Qt::UserRole).toUInt());
    }

    // An empty prompt keeps the dialog's own.
    CChooseSourceDlg dlg;
    // SetPrompt is never called, so the prompt and the title are the dialog's defaults.
    dlg.AddItem(1, QStringLiteral("Lobby"));
    dlg.show();
    EXPECT_EQ(dlg.GetDlgItemText(CChooseSourceDlg::IDC_PROMPT), u"Please select the source thermostat");
    EXPECT_EQ(dlg.windowTitle(), u"Select Source");
}

TEST(ElementPickers, EmptyPickerShowsNothingAndChoosesNothing)
{
    // With no entries, nothing can be current. OK still closes, and both the selected and the
    // first id read 0, so callers must treat 0 as "nothing chosen".
    CChooseParentDlg dlg;
    dlg.show();
    EXPECT_EQ(ListOf(dlg, CChooseParentDlg::IDC_LIST)->count(), 0);
    test::Click(&dlg, plat::IDOK);
    EXPECT_EQ(dlg.GetSelectedId(), 0u);
    EXPECT_EQ(dlg.GetFirstItemId(), 0u);
}

// The code is compared as a digest, whole and case for case; a wrong one
// keeps the dialog open for another try.
TEST(TechSupportDialog, OnlyTheWholeCodeCaseForCaseOpens)
{
    // Each wrong entry differs from the accepted code in letter case, lacks its last character,
    // adds a trailing blank, or is empty.
    for (const char* pszWrong : {"Kobrastempu", "kobrastemp", "kobrastempu ", "", "KOBRASTEMPU"}) {
        CTechSupportDlg dlg;
        dlg.show();
        // Typed characters must be hidden: any echo mode except Normal passes.
        EXPECT_TRUE(static_cast<QLineEdit*>(dlg.GetDlgItem(CTechSupportDlg::IDC_CODE))->echoMode() != QLineEdit::Normal);
        test::Type(&dlg, CTechSupportDlg::IDC_CODE, QString::fromUtf8(pszWrong));
        // One answer is queued before each OK. The "Password is incorrect." box then returns at
        // once instead of waiting for a person.
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        test::Click(&dlg, plat::IDOK);
        ASSERT_FALSE(MessageBoxes().isEmpty());
        EXPECT_EQ(MessageBoxes().last().strText, u"Password is incorrect.");
        // After the refusal the dialog is still showing and can take another try.
        EXPECT_TRUE(dlg.isVisible()) << pszWrong;
    }
    CTechSupportDlg dlg;
    dlg.show();
    // The box count is taken before the accepted code is typed. An equal count afterwards proves
    // OK raised no box at all.
    const qsizetype nBoxes = MessageBoxes().size();
    test::Type(&dlg, CTechSupportDlg::IDC_CODE, QStringLiteral("kobrastempu"));
    test::Click(&dlg, plat::IDOK);
    EXPECT_EQ(dlg.result(), plat::IDOK);
    EXPECT_EQ(MessageBoxes().size(), nBoxes);
}

TEST(TechSupportDialog, TheCodeComesFromItsSetting)
{
    // The digest of "new code".
    settings::TechSupportCodeDigest.Write(QStringLiteral("7C1A9D7A2F9F0A2D2F9F5B1C3E0E6A1F7A2F8B1B8E9E0D7F4D0A1C2B3E4F5A6B"));
    // While a stored digest is present, the built-in code is refused. The setting replaces the
    // built-in code; it does not add to it.
    EXPECT_FALSE(CTechSupportDlg::IsAccessCode(QStringLiteral("kobrastempu")));
    // The digest is stored as uppercase hex of SHA-256, the same form as the literal written
    // above.
    settings::TechSupportCodeDigest.Write(
        QString::fromLatin1(QCryptographicHash::hash("new code", QCryptographicHash::Sha256).toHex().toUpper()));
    EXPECT_TRUE(CTechSupportDlg::IsAccessCode(QStringLiteral("new code")));
    // Removing the setting brings back the built-in code. It also leaves no digest for later
    // tests.
    settings::TechSupportCodeDigest.Remove();
    EXPECT_TRUE(CTechSupportDlg::IsAccessCode(QStringLiteral("kobrastempu")));
}

namespace {

// The Setup dialogs read these globals when shown and write them on OK. Resetting them before
// every test stops one test's stores from leaking into the next.
class SetupDialogsTest : public ::testing::Test
{
protected:
    // Relay polling starts off and thermostat polling on, both at 60 seconds. The retry values 3,
    // 6, 200 and 5000 are what the retry dialog must show on opening.
    void SetUp() override
    {
        g_bRelayPollingEnable = false;
        g_bThermostatPollingEnable = true;
        g_nRelayPollingInterval = 60;
        g_nThermostatPollingInterval = 60;
        g_nRetryCount = 3;
        g_nRetryCountDownload = 6;
        g_nRetryInterval = 200;
        g_nResponseDelay = 5000;
    }

    // Unit: the text of a unit combo box, "minutes" or "seconds" in these tests.
    static QString Unit(QWidget& dlg, int nID)
    {
        return static_cast<QComboBox*>(plat::GetDlgItem(&dlg, nID))->currentText();
    }
    // Range: asks the spin control for its lower and upper bounds and returns them as a pair.
    static std::pair<int, int> Range(QWidget& dlg, int nID)
    {
        std::pair<int, int> range;
        static_cast<plat::CSpinButtonCtrl*>(plat::GetDlgItem(&dlg, nID))->GetRange(range.first, range.second);
        return range;
    }
};

using Dlg = CSetupPollingIntervalsDlg;

} // namespace

TEST_F(SetupDialogsTest, PollingIntervalsOpenInMinutesWhenWhole)
{
    // Stored values are seconds, and minutes are shown only when the value divides by 60. For
    // example, 120 shows 2 minutes, 90 stays 90 seconds and 7200 shows 120 minutes.
    const struct
    {
        int nStored;
        const char* pszShown;
        const char* pszUnit;
    } cases[] = {{60, "1", "minutes"}, {120, "2", "minutes"}, {90, "90", "seconds"}, {7200, "120", "minutes"},
                 {10, "10", "seconds"}};
    for (const auto& c : cases) {
        g_nRelayPollingInterval = c.nStored;
        Dlg dlg;
        dlg.show();
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_RELAY_INTERVAL), QString::fromUtf8(c.pszShown)) << c.nStored;
        EXPECT_EQ(Unit(dlg, Dlg::IDC_RELAY_UNIT), QString::fromUtf8(c.pszUnit)) << c.nStored;
        // The spin range follows the unit: 1 to 120 in minutes, 10 to 7200 in seconds. Both ranges
        // end at two hours.
        EXPECT_EQ(Range(dlg, Dlg::IDC_RELAY_SPIN),
                  (c.pszUnit[0] == 'm' ? std::pair(1, 120) : std::pair(10, 7200)));
    }
}

TEST_F(SetupDialogsTest, StoredIntervalOutOfRangeIsResetBeforeTheUserAnswers)
{
    // Capture starts before the dialog exists, so the line written while it opens is caught.
    test::TraceCapture trace;
    // 5 seconds is below the 10-second lower limit. It is put both in the global and in the stored
    // setting.
    g_nRelayPollingInterval = 5;
    settings::RelayPollingInterval.Write(5);
    Dlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_RELAY_INTERVAL), u"1");
    EXPECT_EQ(Unit(dlg, Dlg::IDC_RELAY_UNIT), u"minutes");
    // Both the global and the setting already read 60 while the dialog is still open, so the reset
    // does not wait for OK.
    EXPECT_EQ(g_nRelayPollingInterval, 60);
    EXPECT_EQ(settings::RelayPollingInterval.Read(), 60);
    EXPECT_TRUE(trace.lines.contains(u"3 CSetupPollingIntervalsDlg::OnInitDialog()  relay polling interval = 5 out of "
                                     u"range; set to default"_qs));
    test::Click(&dlg, plat::IDCANCEL);
    // Cancel does not undo the reset; the setting still reads 60.
    EXPECT_EQ(settings::RelayPollingInterval.Read(), 60);
}

TEST_F(SetupDialogsTest, DisableGreysItsRowAndTheRowKeepsItsLimits)
{
    Dlg dlg;
    dlg.show();
    // Relay polling is off, thermostat polling on.
    EXPECT_EQ(dlg.IsDlgButtonChecked(Dlg::IDC_RELAY_DISABLE), plat::BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(Dlg::IDC_STAT_DISABLE), plat::BST_UNCHECKED);
    // A checked Disable box greys all three controls of its row. The enabled thermostat row keeps
    // all three active.
    for (int nID : {Dlg::IDC_RELAY_INTERVAL, Dlg::IDC_RELAY_SPIN, Dlg::IDC_RELAY_UNIT})
        EXPECT_FALSE(dlg.GetDlgItem(nID)->isEnabled()) << nID;
    for (int nID : {Dlg::IDC_STAT_INTERVAL, Dlg::IDC_STAT_SPIN, Dlg::IDC_STAT_UNIT})
        EXPECT_TRUE(dlg.GetDlgItem(nID)->isEnabled()) << nID;
    // Each click toggles the box: the first greys the row, the second enables it again.
    test::Click(&dlg, Dlg::IDC_STAT_DISABLE);
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_STAT_INTERVAL)->isEnabled());
    test::Click(&dlg, Dlg::IDC_STAT_DISABLE);
    EXPECT_TRUE(dlg.GetDlgItem(Dlg::IDC_STAT_UNIT)->isEnabled());

    // Each case: relay disabled?, relay number, relay unit, refused?
    const struct
    {
        bool bDisabled;
        const char* pszNumber;
        int nUnit;
        // A refused case shows a balloon tip and leaves the dialog open instead of closing with
        // OK.
        bool bRefused;
    } cases[] = {
        {true, "121", Dlg::UNIT_MINUTES, true},   // 7260 s, even while disabled
        {false, "121", Dlg::UNIT_MINUTES, true},
        {false, "0", Dlg::UNIT_SECONDS, true},
        {true, "0", Dlg::UNIT_SECONDS, false},
        {false, "9", Dlg::UNIT_SECONDS, true},
        {false, "10", Dlg::UNIT_SECONDS, false},
        {false, "7200", Dlg::UNIT_SECONDS, false},
        {false, "7201", Dlg::UNIT_SECONDS, true},
        {false, "120", Dlg::UNIT_MINUTES, false},
    };
    // The table checks a span of 10 to 7200 seconds whatever the unit. 121 minutes (7260 seconds)
    // is refused even with the row disabled. 0 seconds passes only while the row is disabled. 9
    // and 7201 seconds are refused, while 10, 7200 and 120 minutes pass.
    for (const auto& c : cases) {
        Dlg row;
        row.show();
        // Disable is clicked only when its state differs from the case's, since each click toggles
        // it.
        if ((row.IsDlgButtonChecked(Dlg::IDC_RELAY_DISABLE) == plat::BST_CHECKED) != c.bDisabled)
            test::Click(&row, Dlg::IDC_RELAY_DISABLE);
        // The number and unit are enabled by hand so they can be typed into even while Disable
        // greys them.
        row.EnableDlgItem(Dlg::IDC_RELAY_INTERVAL, true);
        row.EnableDlgItem(Dlg::IDC_RELAY_UNIT, true);
        test::Choose(&row, Dlg::IDC_RELAY_UNIT, c.nUnit);
        test::Type(&row, Dlg::IDC_RELAY_INTERVAL, QString::fromUtf8(c.pszNumber));
        // Tips are counted before OK so that a new balloon can be told from earlier ones.
        const qsizetype nTips = plat::script::BalloonTips().size();
        test::Click(&row, plat::IDOK);
        EXPECT_EQ(plat::script::BalloonTips().size() > nTips, c.bRefused) << c.pszNumber << " " << c.nUnit;
        EXPECT_EQ(row.result() == plat::IDOK, !c.bRefused) << c.pszNumber;
        if (c.bRefused) {
            const plat::ShownBalloonTip& tip = plat::script::BalloonTips().last();
            // The balloon is anchored to the relay number field, whose id is given as text.
            EXPECT_EQ(tip.strAnchor, QString::number(Dlg::IDC_RELAY_INTERVAL));
            EXPECT_EQ(tip.strTitle, u"Invalid Interval");
            EXPECT_EQ(tip.strText,
                      u"The specified interval is unreasonable.\nPlease enter a number between 10 seconds and 120 minutes.");
            EXPECT_EQ(tip.icon, plat::BalloonIcon::Warning);
        }
    }
}

TEST_F(SetupDialogsTest, UnitChangeKeepsTheNumberAndOkStoresSecondsAtOnce)
{
    Dlg dlg;
    dlg.show();
    // In seconds, 30 is within range, and the spin range becomes 10 to 7200.
    test::Choose(&dlg, Dlg::IDC_STAT_UNIT, Dlg::UNIT_SECONDS);
    test::Type(&dlg, Dlg::IDC_STAT_INTERVAL, QStringLiteral("30"));
    EXPECT_EQ(Range(dlg, Dlg::IDC_STAT_SPIN), std::pair(10, 7200));
    // Changing to minutes leaves "30" in the field unconverted and only changes the spin range. OK
    // therefore stores 30 minutes, which is 1800 seconds.
    test::Choose(&dlg, Dlg::IDC_STAT_UNIT, Dlg::UNIT_MINUTES);
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_STAT_INTERVAL), u"30");
    EXPECT_EQ(Range(dlg, Dlg::IDC_STAT_SPIN), std::pair(1, 120));
    test::Click(&dlg, Dlg::IDC_RELAY_DISABLE); // relay polling on, at 1 minute
    // OK writes the global and the stored setting together, with no further step.
    test::Click(&dlg, plat::IDOK);
    ASSERT_EQ(dlg.result(), plat::IDOK);
    EXPECT_EQ(g_nThermostatPollingInterval, 1800);
    EXPECT_EQ(settings::ThermostatPollingInterval.Read(), 1800);
    EXPECT_TRUE(settings::ThermostatPollingEnable.Read());
    EXPECT_TRUE(g_bRelayPollingEnable);
    EXPECT_TRUE(settings::RelayPollingEnable.Read());
    // The relay interval is the fixture's 60 seconds and stays 60 once relay polling is switched
    // on.
    EXPECT_EQ(settings::RelayPollingInterval.Read(), 60);

    // Cancel stores nothing.
    Dlg cancelled;
    // This dialog is cancelled after thermostat polling is switched off. Neither the setting nor
    // the global changes.
    cancelled.show();
    test::Click(&cancelled, Dlg::IDC_STAT_DISABLE);
    test::Click(&cancelled, plat::IDCANCEL);
    EXPECT_TRUE(settings::ThermostatPollingEnable.Read());
    EXPECT_TRUE(g_bThermostatPollingEnable);
}

TEST_F(SetupDialogsTest, RetryLimitsAreCheckedInOrderAndAllStoredAtOnce)
{
    using R = CSetupRetryIntervalsDlg;
    {
        // The four fields open with the fixture's retry values.
        R dlg;
        dlg.show();
        EXPECT_EQ(dlg.GetDlgItemText(R::IDC_RETRY_COUNT), u"3");
        EXPECT_EQ(dlg.GetDlgItemText(R::IDC_RETRY_COUNT_DOWNLOAD), u"6");
        EXPECT_EQ(dlg.GetDlgItemText(R::IDC_RETRY_INTERVAL), u"200");
        EXPECT_EQ(dlg.GetDlgItemText(R::IDC_RESPONSE_DELAY), u"5000");
    }
    // Values typed into count, download count, interval, delay; the refusal or "".
    const struct
    {
        const char* values[4];
        const char* pszRefusal;
        // nFocus is the id of the field that must hold focus after the refusal, or 0 when nothing
        // is refused.
        int nFocus;
    } cases[] = {
        {{"101", "101", "30001", "60001"}, "Retry Count is unreasonable.", R::IDC_RETRY_COUNT},
        {{"100", "101", "30001", "60001"}, "Download Retry Count is unreasonable.", R::IDC_RETRY_COUNT_DOWNLOAD},
        {{"100", "100", "30001", "60001"}, "Retry Interval is unreasonable.", R::IDC_RETRY_INTERVAL},
        {{"100", "100", "30000", "60001"}, "Response Delay is unreasonable.", R::IDC_RESPONSE_DELAY},
        {{"99999999999", "0", "0", "0"}, "Retry Count is unreasonable.", R::IDC_RETRY_COUNT},
        {{"0", "0", "0", "0"}, "", 0},
        {{"100", "100", "30000", "60000"}, "", 0},
    };
    const int ids[4] = {R::IDC_RETRY_COUNT, R::IDC_RETRY_COUNT_DOWNLOAD, R::IDC_RETRY_INTERVAL, R::IDC_RESPONSE_DELAY};
    // The limits are 0 to 100 for both counts, 0 to 30000 for the interval and 0 to 60000 for the
    // delay. Fields are checked in order and only the first bad one is reported: the first four
    // cases fix one field at a time. "99999999999" is too big for an int and is refused as a Retry
    // Count error.
    for (const auto& c : cases) {
        // The count is reset to 3 in each case so that "nothing stored" can be checked after a
        // refusal.
        g_nRetryCount = 3;
        R dlg;
        dlg.show();
        for (int i = 0; i < 4; ++i)
            test::Type(&dlg, ids[i], QString::fromUtf8(c.values[i]));
        const qsizetype nBoxes = MessageBoxes().size();
        // An answer is queued only when a box is expected, so accepted cases leave nothing queued.
        if (*c.pszRefusal)
            plat::script::PushMessageBoxAnswer(plat::IDOK);
        test::Click(&dlg, plat::IDOK);
        if (*c.pszRefusal) {
            ASSERT_EQ(MessageBoxes().size(), nBoxes + 1);
            EXPECT_EQ(MessageBoxes().last().strText, QString::fromUtf8(c.pszRefusal));
            // Only the icon bits are compared; the other style bits of the box are masked off.
            EXPECT_EQ(MessageBoxes().last().nType & plat::MB_ICONMASK, plat::MB_ICONEXCLAMATION);
            EXPECT_NE(dlg.result(), plat::IDOK);
            // After a refusal, focus moves to the field that was refused.
            EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(c.nFocus));
            EXPECT_EQ(g_nRetryCount, 3) << "nothing stored";
        } else {
            EXPECT_EQ(MessageBoxes().size(), nBoxes);
            EXPECT_EQ(dlg.result(), plat::IDOK);
            // atoi suffices because every accepted value in the table fits in an int.
            const int expected[4] = {atoi(c.values[0]), atoi(c.values[1]), atoi(c.values[2]), atoi(c.values[3])};
            EXPECT_EQ(g_nRetryCount, expected[0]);
            EXPECT_EQ(g_nRetryCountDownload, expected[1]);
            EXPECT_EQ(g_nRetryInterval, expected[2]);
            EXPECT_EQ(g_nResponseDelay, expected[3]);
            EXPECT_EQ(settings::RetryCount.Read(), expected[0]);
            EXPECT_EQ(settings::RetryCountDownload.Read(), expected[1]);
            EXPECT_EQ(settings::RetryInterval.Read(), expected[2]);
            EXPECT_EQ(settings::ResponseDelay.Read(), expected[3]);
        }
    }
}

// Pictures of the dialogs, for looking at them: only when
// CORVANE_DIALOG_PICTURES names a folder, for example under Xvfb.
TEST_F(SetupDialogsTest, PicturesWhenAsked)
{
    const QString strFolder = qEnvironmentVariable("CORVANE_DIALOG_PICTURES");
    // The test is skipped unless the variable names a folder.
    if (strFolder.isEmpty())
        GTEST_SKIP() << "CORVANE_DIALOG_PICTURES is not set";
    // save shows the dialog, fits it to its contents and writes a PNG named after it into the
    // folder. A failed save is reported, but the other pictures are still taken.
    auto save = [&strFolder](QWidget& dlg, const char* pszName) {
        dlg.show();
        dlg.adjustSize();
        EXPECT_TRUE(dlg.grab().save(strFolder + u'/' + QString::fromUtf8(pszName) + u".png"_qs)) << pszName;
    };
    // 90 seconds is not a whole number of minutes, so the polling picture shows the seconds unit.
    g_nRelayPollingInterval = 90;
    CSetupPollingIntervalsDlg polling;
    save(polling, "polling");
    CSetupRetryIntervalsDlg retry;
    save(retry, "retry");
    CSetupOptionsDlg options;
    save(options, "options");
    CTechSupportDlg support;
    // Text is typed so the picture shows the code field filled and hidden.
    test::Type(&support, CTechSupportDlg::IDC_CODE, QStringLiteral("secret"));
    save(support, "support");
    CChooseParentDlg parent;
    parent.SetPrompt(QStringLiteral("Please choose where you would like to add a new thermostat"));
    // Each id is the current count plus one, giving 1, 2 and 3.
    for (const char* pszName : {"Warehouse", "head office", "Annex"})
        parent.AddItem(parent.GetItemCount() + 1, QString::fromUtf8(pszName));
    save(parent, "parent");
    CChooseSourceDlg source;
    source.m_strPreselect = QStringLiteral("lobby");
    for (const char* pszName : {"Head Office : Lobby", "Head Office : Conference", "Annex : Lobby"})
        source.AddItem(source.GetItemCount() + 1, QString::fromUtf8(pszName));
    save(source, "source");
}
