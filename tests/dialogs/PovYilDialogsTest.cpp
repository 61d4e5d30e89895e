// The IP-thermostat dialog (new and edit) and the credentials dialog,
// headless with scripted seams: what they show, what they refuse at which
// field, and what OK leaves for the caller.
#include "dialogs/CCredentialsDlg.h"
#include "dialogs/CNewPovYilDlg.h"

#include "common/QtPrinters.h"
#include "common/UiActions.h"
#include "platform/BalloonTip.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/DlgItem.h"
#include "platform/ModalDialog.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <functional>

namespace {

using D = CNewPovYilDlg;

// Runs a dialog modally; the steps act on it while it is shown and press OK
// (again, while it stays open) or Cancel themselves.
template <class T> int RunDialog(T& dlg, const std::function<void(T&)>& steps)
{
    // Queued before DoModal, so the steps run while the dialog is shown; sendPostedEvents first
    // delivers the events posted while it was opening, so the fields are ready when the steps read
    // or change them.
    plat::script::PushModalAction([&](QDialog& d) {
        QCoreApplication::sendPostedEvents();
        // The shown dialog is dlg itself, so the downcast hands the steps the concrete dialog
        // type.
        steps(static_cast<T&>(d));
        return d.result();
    });
    // DoModal returns what the queued action returned, which is the result the steps left on the
    // dialog.
    return dlg.DoModal();
}

plat::CIPAddressCtrl* Address(QWidget* pDlg)
{
    // The cast relies on the ID naming an address control in the dialog.
    return static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(pDlg, D::IDC_ADDRESS));
}

// Fills the dialog and presses OK; the last balloon's anchor when it stayed
// open, else an empty text.
QString Submit(D& d, const QStringList& address, const QString& strPort, const QString& strUser = u"admin"_qs)
{
    Address(&d)->SetFields(address);
    test::Type(&d, D::IDC_PORT, strPort);
    test::Type(&d, D::IDC_USER, strUser);
    // Counting balloons before and after OK tells a refusal (one new balloon, with the dialog kept
    // open) from an acceptance (no new balloon).
    const qsizetype nBefore = plat::script::BalloonTips().size();
    test::Click(&d, plat::IDOK);
    if (plat::script::BalloonTips().size() == nBefore)
        return QString();
    // The anchor is the refused field's ID as decimal text, which is why the cases below compare
    // it with QString::number.
    return plat::script::BalloonTips().back().strAnchor;
}

} // namespace

TEST(NewPovYilDlg, RefusesBadAddressesAndPortsAtTheirField)
{
    struct Case
    {
        QStringList address;
        const char16_t* pszPort;
        int nAnchor; // the refused field; 0: accepted
    };
    const QString strAddress = QString::number(D::IDC_ADDRESS);
    const Case cases[] = {
        {{"192", "168", "", "20"}, u"10001", D::IDC_ADDRESS},
        {{"0", "1", "2", "3"}, u"10001", D::IDC_ADDRESS},
        {{"", "", "", ""}, u"10001", D::IDC_ADDRESS},
        {{"255", "255", "255", "255"}, u"10001", 0},
        {{"10", "0", "0", "1"}, u"", D::IDC_PORT},
        {{"10", "0", "0", "1"}, u"0", D::IDC_PORT},
        {{"10", "0", "0", "1"}, u"49152", D::IDC_PORT},
        {{"10", "0", "0", "1"}, u"70000", D::IDC_PORT},
        {{"10", "0", "0", "1"}, u"1", 0},
        {{"10", "0", "0", "1"}, u"49151", 0},
    };
    for (const Case& c : cases) {
        D dlg;
        QString strAnchor;
        // For a refused case the steps check the balloon and then press Cancel; for an accepted
        // case OK has already closed the dialog.
        const int nResult = RunDialog<D>(dlg, [&](D& d) {
            strAnchor = Submit(d, c.address, QString::fromUtf16(c.pszPort));
            if (!strAnchor.isEmpty()) {
                const plat::ShownBalloonTip& tip = plat::script::BalloonTips().back();
                // Title and text depend on which field was refused: the address or the port.
                const bool bAddress = strAnchor == strAddress;
                EXPECT_EQ(tip.strTitle, bAddress ? u"Bad Ethernet Address"_qs : u"Bad Ethernet Port"_qs);
                EXPECT_EQ(tip.strText, bAddress ? u"The Ethernet Address is not valid"_qs
                                                : u"The Ethernet Port must be in the range of 1 to 49151"_qs);
                // Checked on every refusal: a 10-second timeout and the information icon.
                EXPECT_EQ(tip.nTimeoutMs, 10000);
                EXPECT_EQ(tip.icon, plat::BalloonIcon::Information);
                // The refusal keeps the dialog open, which is why the steps must press Cancel
                // themselves for DoModal to return.
                EXPECT_TRUE(d.isVisible());
                test::Click(&d, plat::IDCANCEL);
            }
        });
        // The case is printed as "a.b.c.d port n" when an expectation fails.
        const QString strCase = c.address.join(u'.') + u" port "_qs + QString::fromUtf16(c.pszPort);
        EXPECT_EQ(strAnchor, c.nAnchor ? QString::number(c.nAnchor) : QString()) << strCase.toStdString();
        // A refused case returns IDCANCEL only because the steps cancelled it; an accepted one
        // returns IDOK.
        EXPECT_EQ(nResult, c.nAnchor ? plat::IDCANCEL : plat::IDOK) << strCase.toStdString();
    }
}

TEST(NewPovYilDlg, ANewThermostatIsNamedByItsAddressAndPort)
{
    D dlg;
    // The title is already set on construction, before the dialog is shown.
    EXPECT_EQ(dlg.windowTitle(), u"New Pov-Yil Thermostat");
    const int nResult = RunDialog<D>(dlg, [](D& d) {
        EXPECT_TRUE(Address(&d)->IsBlank());
        EXPECT_EQ(d.GetDlgItemText(D::IDC_PORT), u"");
        EXPECT_EQ(d.GetDlgItemText(D::IDC_USER), u"");
        // The password field masks its input.
        EXPECT_EQ(qobject_cast<QLineEdit*>(d.GetDlgItem(D::IDC_PASSWORD))->echoMode(), QLineEdit::Password);
        // Typed before Submit, because Submit only fills the address, port and user.
        test::Type(&d, D::IDC_PASSWORD, u"s3cret"_qs);
        EXPECT_EQ(Submit(d, {"192", "168", "0", "20"}, u"10001"_qs, u"tech"_qs), QString());
    });
    ASSERT_EQ(nResult, plat::IDOK);
    // The new record is named from the typed address and port, joined by " : ".
    EXPECT_EQ(dlg.m_povyil.strName, u"192.168.0.20 : 10001");
    EXPECT_EQ(dlg.m_povyil.addr.sin_addr.s_addr, htonl(0xC0A80014));
    EXPECT_EQ(dlg.m_povyil.addr.sin_port, 10001);
    EXPECT_EQ(dlg.m_povyil.strUser, u"tech");
    EXPECT_EQ(dlg.m_povyil.strPassword, u"s3cret");
}

TEST(NewPovYilDlg, EditModeShowsTheThermostatAndKeepsItsName)
{
    D dlg;
    // Edit mode and the record are set before DoModal, so the dialog opens with the record's
    // values in its fields.
    dlg.m_bEditMode = 1;
    dlg.m_povyil.strName = u"Lobby"_qs;
    // Stored in network byte order, as the document keeps it; the dialog shows it as 10.0.1.5.
    dlg.m_povyil.addr.sin_addr.s_addr = htonl(0x0A000105);
    dlg.m_povyil.addr.sin_port = 10001;
    dlg.m_povyil.strUser = u"admin"_qs;
    dlg.m_povyil.strPassword = u"pw"_qs;
    const int nResult = RunDialog<D>(dlg, [](D& d) {
        EXPECT_EQ(d.windowTitle(), u"Edit Pov-Yil Thermostat");
        EXPECT_EQ(Address(&d)->GetText(), u"10.0.1.5");
        EXPECT_EQ(d.GetDlgItemText(D::IDC_PORT), u"10001");
        EXPECT_EQ(d.GetDlgItemText(D::IDC_USER), u"admin");
        EXPECT_EQ(d.GetDlgItemText(D::IDC_PASSWORD), u"pw");
        // Focus starts on the first part of the address.
        EXPECT_EQ(d.focusWidget(), Address(&d)->Field(0));
        EXPECT_EQ(Submit(d, {"10", "0", "1", "6"}, u"10002"_qs, u"admin"_qs), QString());
    });
    ASSERT_EQ(nResult, plat::IDOK);
    EXPECT_EQ(dlg.m_povyil.addr.sin_addr.s_addr, htonl(0x0A000106));
    EXPECT_EQ(dlg.m_povyil.addr.sin_port, 10002);
    // The dialog names the record, the tree's edit takes only the connection
    // fields back (tested with the tree).
    EXPECT_EQ(dlg.m_povyil.strName, u"10.0.1.6 : 10002");
}

TEST(NewPovYilDlg, CredentialsTheLoginLineCannotCarryAreRefused)
{
    struct Case
    {
        int nField;
        const char16_t* pszText;
        const char16_t* pszTitle;
    };
    // Commas and control characters are refused in both the user name and the password, including
    // a newline.
    const Case cases[] = {
        {D::IDC_USER, u"ad,min", u"Bad User Name"},
        {D::IDC_USER, u"ad\u0001min", u"Bad User Name"},
        {D::IDC_PASSWORD, u"pass,word", u"Bad Password"},
        {D::IDC_PASSWORD, u"pass\nword", u"Bad Password"},
    };
    for (const Case& c : cases) {
        D dlg;
        RunDialog<D>(dlg, [&](D& d) {
            // The address and port are valid, so only the field under test can be refused.
            Address(&d)->SetFields({"10", "0", "0", "1"});
            test::Type(&d, D::IDC_PORT, u"10001"_qs);
            plat::SetDlgItemText(&d, c.nField, QString::fromUtf16(c.pszText));
            const qsizetype nBefore = plat::script::BalloonTips().size();
            test::Click(&d, plat::IDOK);
            // Exactly one new balloon, anchored to the refused field, with a title naming which
            // field it is.
            ASSERT_EQ(plat::script::BalloonTips().size(), nBefore + 1);
            EXPECT_EQ(plat::script::BalloonTips().back().strTitle, QString::fromUtf16(c.pszTitle));
            EXPECT_EQ(plat::script::BalloonTips().back().strAnchor, QString::number(c.nField));
            EXPECT_TRUE(d.isVisible());
            test::Click(&d, plat::IDCANCEL);
        });
    }
}

TEST(CredentialsDlg, NamesTheThermostatAndTakesWhatIsTyped)
{
    CCredentialsDlg dlg;
    // The thermostat's name fills the default message shown on the next lines.
    dlg.m_strStatName = u"Lobby"_qs;
    dlg.m_strUser = u"admin"_qs;
    dlg.m_strPassword = u"old"_qs;
    int nResult = RunDialog<CCredentialsDlg>(dlg, [](CCredentialsDlg& d) {
        EXPECT_EQ(d.windowTitle(), u"Credentials Required");
        EXPECT_EQ(d.GetDlgItemText(CCredentialsDlg::IDC_MESSAGE), u"Thermostat Lobby requires user name and password");
        EXPECT_EQ(d.GetDlgItemText(CCredentialsDlg::IDC_USER), u"admin");
        EXPECT_EQ(d.GetDlgItemText(CCredentialsDlg::IDC_PASSWORD), u"old");
        // Both fields emptied; OK still closes the dialog, so empty credentials are accepted.
        test::Type(&d, CCredentialsDlg::IDC_USER, QString());
        test::Type(&d, CCredentialsDlg::IDC_PASSWORD, QString());
        test::Click(&d, plat::IDOK);
    });
    EXPECT_EQ(nResult, plat::IDOK);
    // OK writes the typed values back, empty ones included.
    EXPECT_EQ(dlg.m_strUser, u"");
    EXPECT_EQ(dlg.m_strPassword, u"");

    // A message of the caller's replaces the default; a comma is refused and
    // Cancel keeps what the caller gave.
    CCredentialsDlg second;
    // A message set by the caller replaces the default text.
    second.m_strMessage = u"Try again"_qs;
    second.m_strUser = u"admin"_qs;
    nResult = RunDialog<CCredentialsDlg>(second, [](CCredentialsDlg& d) {
        EXPECT_EQ(d.GetDlgItemText(CCredentialsDlg::IDC_MESSAGE), u"Try again");
        test::Type(&d, CCredentialsDlg::IDC_USER, u"a,b"_qs);
        const qsizetype nBefore = plat::script::BalloonTips().size();
        // The comma is refused with one balloon, and the dialog stays open.
        test::Click(&d, plat::IDOK);
        EXPECT_EQ(plat::script::BalloonTips().size(), nBefore + 1);
        EXPECT_TRUE(d.isVisible());
        test::Click(&d, plat::IDCANCEL);
    });
    EXPECT_EQ(nResult, plat::IDCANCEL);
    // The cancelled dialog left the caller's user name as it was.
    EXPECT_EQ(second.m_strUser, u"admin");
}
