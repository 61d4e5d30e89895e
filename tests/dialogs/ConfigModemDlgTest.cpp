// The controller wizard's modem dialog: its fields and defaults, the phone
// number check, and the modem test against the stand-in modem on a
// pseudo-terminal (answering, silent, no such port, working offline).
#include "dialogs/CCtrlWizardPage5ConfigModem.h"

#include "common/Ceiling.h"
#include "common/UiActions.h"
#include "platform/BalloonTip.h"
#include "platform/CJovSettings.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "sim/KazDevices.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

using D = CCtrlWizardPage5ConfigModem;

// The COM port number used by the tests; messages name it as "COMM port 4".
constexpr int kCom = 4;

// Runs the dialog modally; the steps act on it while it is shown.
int RunDialog(D& dlg, const std::function<void(D&)>& steps)
{
    // Pushed before DoModal so that the steps run once the dialog is shown. Returning d.result()
    // reports whatever OK or reject() inside the steps decided.
    plat::script::PushModalAction([&](QDialog& d) {
        steps(static_cast<D&>(d));
        return d.result();
    });
    // steps is captured by reference, which holds only because DoModal runs the action before
    // RunDialog returns.
    return dlg.DoModal();
}

TEST(ConfigModemDlg, FieldsFromTheSettingsWithDefaultsForEmptyTexts)
{
    D dlg;
    dlg.m_modem.strPhone = QStringLiteral("555-0100");
    dlg.m_modem.bOutsideLine = 1;
    dlg.m_modem.strOutsideLinePrefix = QStringLiteral("8,");
    dlg.m_modem.bCallWaiting = 1;
    dlg.m_modem.strCallWaitingCode = QStringLiteral("#43#,");   // not an entry of the list
    dlg.m_modem.bToneDialling = 0;
    dlg.m_modem.nSpeakerVolume = 2;
    const int nResult = RunDialog(dlg, [](D& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Configure Modem"));
        EXPECT_EQ(d.GetDlgItemText(D::IDC_PHONE), QStringLiteral("555-0100"));
        // The scanner text has a default even when the setting is off, and its box stays disabled
        // until Append Scanner is checked (513).
        EXPECT_EQ(d.GetDlgItemText(D::IDC_SCANNER), QStringLiteral(",,#22,,#22"));
        EXPECT_FALSE(d.GetDlgItem(D::IDC_SCANNER)->isEnabled());
        EXPECT_EQ(d.GetDlgItemText(D::IDC_OUTSIDE_PREFIX), QStringLiteral("8,"));
        EXPECT_TRUE(d.GetDlgItem(D::IDC_OUTSIDE_PREFIX)->isEnabled());
        auto* pCodes = static_cast<QComboBox*>(d.GetDlgItem(D::IDC_CALL_WAITING_CODE));
        EXPECT_EQ(pCodes->currentText(), QStringLiteral("#43#,"));
        // The unlisted code is shown as the current text while the list still has its own three
        // entries.
        EXPECT_EQ(pCodes->count(), 3);
        // bToneDialling 0 checks Pulse.
        EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_PULSE), plat::BST_CHECKED);
        EXPECT_EQ(static_cast<QSlider*>(d.GetDlgItem(D::IDC_SPEAKER))->value(), 2);
        // The phone field gets the initial focus.
        EXPECT_EQ(d.focusWidget(), d.GetDlgItem(D::IDC_PHONE));

        test::Click(&d, D::IDC_APPEND_SCANNER);
        EXPECT_TRUE(d.GetDlgItem(D::IDC_SCANNER)->isEnabled());
        test::Click(&d, D::IDC_OUTSIDE_LINE);
        EXPECT_FALSE(d.GetDlgItem(D::IDC_OUTSIDE_PREFIX)->isEnabled());
        // Entry 1 of the list is "1170,", the code stored at 529.
        test::Choose(&d, D::IDC_CALL_WAITING_CODE, 1);
        test::Click(&d, D::IDC_TONE);
        static_cast<QSlider*>(d.GetDlgItem(D::IDC_SPEAKER))->setValue(3);
        test::Click(&d, plat::IDOK);
    });
    EXPECT_EQ(nResult, plat::IDOK);
    const Elements::SModemData& m = dlg.m_modem;
    EXPECT_EQ(m.bAppendScanner, 1);
    // The default scanner text is stored on OK although it was never typed.
    EXPECT_EQ(m.strScanner, QStringLiteral(",,#22,,#22"));
    EXPECT_EQ(m.bOutsideLine, 0);
    // Unchecking Outside Line disables the prefix box but keeps its text in the record.
    EXPECT_EQ(m.strOutsideLinePrefix, QStringLiteral("8,"));
    EXPECT_EQ(m.bCallWaiting, 1);
    EXPECT_EQ(m.strCallWaitingCode, QStringLiteral("1170,"));
    EXPECT_EQ(m.bToneDialling, 1);
    EXPECT_EQ(m.nSpeakerVolume, 3);

    // Empty settings: the first code of the list, tone dialling.
    D fresh;
    RunDialog(fresh, [](D& d) {
        // Empty settings show the prefix "9,", the list's first code "*70," and tone dialling.
        EXPECT_EQ(d.GetDlgItemText(D::IDC_OUTSIDE_PREFIX), QStringLiteral("9,"));
        EXPECT_EQ(d.GetDlgItemText(D::IDC_CALL_WAITING_CODE), QStringLiteral("*70,"));
        EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_TONE), plat::BST_CHECKED);
        d.reject();
    });
}

TEST(ConfigModemDlg, PhoneNumberNeedsSevenDigits)
{
    // Only digits are counted, at least 7 of them: "555-010" has 6 and the lettered row 5, while a
    // row with 11 digits and punctuation passes.
    const struct
    {
        const char* pszPhone;
        bool bAccepted;
    } rows[] = {
        {"555-010", false}, {"", false}, {"(5a5) b-0c1d0", false}, {"555-0100", true}, {"1 (555) 010-2030", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pszPhone);
        D dlg;
        const std::size_t nBefore = plat::script::BalloonTips().size();
        const int nResult = RunDialog(dlg, [&](D& d) {
            test::Type(&d, D::IDC_PHONE, QString::fromLatin1(r.pszPhone));
            test::Click(&d, plat::IDOK);
            // A refused OK leaves the dialog open with the focus on the phone field, so the steps
            // must close it; the result is then IDCANCEL.
            if (!r.bAccepted) {
                EXPECT_EQ(d.focusWidget(), d.GetDlgItem(D::IDC_PHONE));
                d.reject();
            }
        });
        EXPECT_EQ(nResult, r.bAccepted ? plat::IDOK : plat::IDCANCEL);
        if (r.bAccepted) {
            EXPECT_EQ(plat::script::BalloonTips().size(), nBefore);
            EXPECT_EQ(dlg.m_modem.strPhone, QString::fromLatin1(r.pszPhone));
            continue;
        }
        ASSERT_EQ(plat::script::BalloonTips().size(), nBefore + 1);
        const plat::ShownBalloonTip& tip = plat::script::BalloonTips().back();
        EXPECT_EQ(tip.strTitle, QStringLiteral("Bad Phone Number"));
        EXPECT_EQ(tip.strText, QStringLiteral("The phone number entered does not appear to be\nvalid because it does "
                                              "not contain at least 7 digits."));
        EXPECT_EQ(tip.strAnchor, QString::number(D::IDC_PHONE));
        // A refused number is not written to m_modem.
        EXPECT_TRUE(dlg.m_modem.strPhone.isEmpty());
    }
}

class ModemTestButton : public ::testing::Test
{
protected:
    // Starts the simulated modem and maps COM 4 to its pseudo-terminal, so the dialog opens that
    // device for port 4.
    void SetUp() override
    {
        ASSERT_TRUE(modem.Start());
        settings::ComPortDevice.Write(kCom, QString::fromStdString(modem.PtyPath()));
        // A ceiling for a modem that answers; the silent one's case sets a short one.
        settings::ModemTestTimeout.Write(test::kHangCeilingMs);
    }
    // Clears the port map, the timeout and offline mode so later tests start from the defaults.
    void TearDown() override
    {
        settings::ComPortDevice.RemoveAll();
        settings::ModemTestTimeout.Remove();
        g_bWorkOffline = false;
    }

    // Presses "Test Modem" with the dialog set to COM port nPort; the message
    // boxes it showed.
    QList<plat::ShownMessageBox> PressTest(int nPort, bool bAnswer = true)
    {
        // Message boxes build up across calls; only those after nBefore belong to this press.
        const qsizetype nBefore = plat::script::MessageBoxes().size();
        D dlg;
        dlg.m_nComPort = nPort;
        RunDialog(dlg, [bAnswer](D& d) {
            // Queues the OK answer for the result box; it is skipped when no box is expected.
            if (bAnswer)
                plat::script::PushMessageBoxAnswer(plat::IDOK);
            EXPECT_TRUE(test::Click(&d, D::IDC_TEST_MODEM));
            // Closes the dialog after the test, so DoModal returns.
            d.reject();
        });
        return plat::script::MessageBoxes().mid(nBefore);
    }

    sim::ModemDevice modem;
};

TEST_F(ModemTestButton, AnsweringModemIsReportedWorking)
{
    const QList<plat::ShownMessageBox> boxes = PressTest(kCom);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].strText, QStringLiteral("The modem on COMM port 4 appears to be working properly."));
    EXPECT_EQ(boxes[0].strCaption, QStringLiteral("Success"));
    EXPECT_EQ(boxes[0].nType & plat::MB_ICONMASK, plat::MB_ICONINFORMATION);
    // The exact bytes, and the port given back afterwards.
    EXPECT_EQ(modem.ReceivedBytes(), std::string("ATQ0V1E0X4\r"));
    EXPECT_EQ(PressTest(kCom).size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, QStringLiteral("Success"));
}

TEST_F(ModemTestButton, SilentModemIsReportedAfterTheTimeOut)
{
    // SetDead makes the modem stop answering, so only the timeout ends the test.
    modem.GetModem().SetDead(true);
    settings::ModemTestTimeout.Write(200);
    QElapsedTimer timer;
    timer.start();
    const QList<plat::ShownMessageBox> boxes = PressTest(kCom);
    const qint64 nElapsed = timer.elapsed();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].strText, QStringLiteral("There was no response from a modem on COMM 4."));
    EXPECT_EQ(boxes[0].strCaption, QStringLiteral("Failure"));
    // A failure still uses the information icon; only the caption tells it apart.
    EXPECT_EQ(boxes[0].nType & plat::MB_ICONMASK, plat::MB_ICONINFORMATION);
    // The 200 ms of the setting.
    EXPECT_GE(nElapsed, 180);
}

TEST_F(ModemTestButton, OtherOutcomes)
{
    const struct
    {
        const char* what;
        int nPort;
        bool bOffline;
        const char* pszText;     // null: no message box
        const char* pszCaption;
    } rows[] = {
        {"no port chosen", 0, false, nullptr, nullptr},
        {"working offline", kCom, true, "Cannot test modem when working offline", "Working Offline"},
        {"port that cannot be opened", 9, false, "Cannot open COMM port 9.  It may already be in use.", "Port In Use"},
    };
    // Maps COM 9 to a path that does not exist, so opening it fails with the "Port In Use"
    // message.
    settings::ComPortDevice.Write(9, QStringLiteral("/nonexistent/tty-corvane"));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // g_bWorkOffline is a global that the dialog checks before touching the port; it is reset
        // after the loop and in TearDown.
        g_bWorkOffline = r.bOffline;
        // An answer is queued only for rows that expect a box, so none is left over for the next
        // press.
        const QList<plat::ShownMessageBox> boxes = PressTest(r.nPort, r.pszText != nullptr);
        if (!r.pszText) {
            EXPECT_TRUE(boxes.isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].strText, QString::fromLatin1(r.pszText));
        EXPECT_EQ(boxes[0].strCaption, QString::fromLatin1(r.pszCaption));
    }
    g_bWorkOffline = false;
    // A test the modem answers comes after anything sent before it, so once
    // it is answered, the modem has received all of that.
    const QList<plat::ShownMessageBox> answered = PressTest(kCom);
    ASSERT_EQ(answered.size(), 1);
    EXPECT_EQ(answered[0].strCaption, QStringLiteral("Success"));
    // Any bytes sent by the refused rows would come before this command in the received bytes, so
    // equality shows those rows sent nothing.
    EXPECT_EQ(modem.ReceivedBytes(), std::string("ATQ0V1E0X4\r")) << "nothing was sent to the modem before";
}

} // namespace
