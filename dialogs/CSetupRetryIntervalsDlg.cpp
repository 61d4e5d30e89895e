#include "dialogs/CSetupRetryIntervalsDlg.h"

#include "platform/CJovSettings.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"

namespace {

struct SRetryField
{
    int nID;
    const char16_t* pszCaption;
    const char16_t* pszUnit;
    int nMax;
    const char16_t* pszRefusal;
    std::atomic<int>* pValue;
    const plat::IntSetting* pSetting;
};

// In the order the fields are checked.
const SRetryField kFields[] = {
    {CSetupRetryIntervalsDlg::IDC_RETRY_COUNT, u"Retry count", u"attempts", CSetupRetryIntervalsDlg::MAX_RETRY_COUNT,
     u"Retry Count is unreasonable.", &g_nRetryCount, &settings::RetryCount},
    {CSetupRetryIntervalsDlg::IDC_RETRY_COUNT_DOWNLOAD, u"Retry count (download)", u"attempts",
     CSetupRetryIntervalsDlg::MAX_RETRY_COUNT, u"Download Retry Count is unreasonable.", &g_nRetryCountDownload,
     &settings::RetryCountDownload},
    {CSetupRetryIntervalsDlg::IDC_RETRY_INTERVAL, u"Retry interval", u"milliseconds",
     CSetupRetryIntervalsDlg::MAX_RETRY_INTERVAL, u"Retry Interval is unreasonable.", &g_nRetryInterval,
     &settings::RetryInterval},
    {CSetupRetryIntervalsDlg::IDC_RESPONSE_DELAY, u"Response delay", u"milliseconds",
     CSetupRetryIntervalsDlg::MAX_RESPONSE_DELAY, u"Response Delay is unreasonable.", &g_nResponseDelay,
     &settings::ResponseDelay},
};

} // namespace

CSetupRetryIntervalsDlg::CSetupRetryIntervalsDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Retry Intervals"));
    Grid grid;
    for (const SRetryField& field : kFields)
        grid.Row({Label(QString::fromUtf16(field.pszCaption)), Edit(field.nID).Number().Chars(7),
                  Label(QString::fromUtf16(field.pszUnit))});
    BuildForm(Column{
        grid,
        Label(QStringLiteral("Any value set to 0 is interpreted as infinite.")),
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
}

bool CSetupRetryIntervalsDlg::OnInitDialog()
{
    for (const SRetryField& field : kFields)
        SetDlgItemInt(field.nID, field.pValue->load());
    return true;
}

void CSetupRetryIntervalsDlg::OnOK()
{
    int values[std::size(kFields)];
    for (size_t i = 0; i < std::size(kFields); ++i) {
        const SRetryField& field = kFields[i];
        values[i] = GetDlgItemInt(field.nID);
        if (values[i] < 0 || values[i] > field.nMax) {
            plat::AfxMessageBox(QString::fromUtf16(field.pszRefusal), plat::MB_OK | plat::MB_ICONEXCLAMATION);
            GetDlgItem(field.nID)->setFocus();
            return;
        }
    }
    // The controller threads read the globals from their next command on.
    for (size_t i = 0; i < std::size(kFields); ++i) {
        kFields[i].pValue->store(values[i]);
        kFields[i].pSetting->Write(values[i]);
    }
    plat::CDialog::OnOK();
}
