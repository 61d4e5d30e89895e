/*
 * Edits four connection settings listed in kFields. The constructor lays out one row per entry,
 * and OnInitDialog loads each row from its atomic global. OnOK checks every row before writing any
 * of them. Each accepted value goes both to its global, which running code reads, and to its
 * stored setting. A refused value leaves every global and setting as it was and keeps the dialog
 * open.
 */
#include "dialogs/CSetupRetryIntervalsDlg.h"

#include "platform/CJovSettings.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"

namespace {

// One row of the dialog: its control ID, caption and unit text, the largest value accepted, the
// message shown when the value is outside 0 to nMax, and the global and stored setting that
// receive the value.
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
    {.nID = CSetupRetryIntervalsDlg::IDC_RETRY_COUNT, .pszCaption = u"Retry count", .pszUnit = u"attempts",
     .nMax = CSetupRetryIntervalsDlg::MAX_RETRY_COUNT, .pszRefusal = u"Retry Count is unreasonable.",
     .pValue = &g_nRetryCount, .pSetting = &settings::RetryCount},
    {.nID = CSetupRetryIntervalsDlg::IDC_RETRY_COUNT_DOWNLOAD, .pszCaption = u"Retry count (download)",
     .pszUnit = u"attempts", .nMax = CSetupRetryIntervalsDlg::MAX_RETRY_COUNT,
     .pszRefusal = u"Download Retry Count is unreasonable.", .pValue = &g_nRetryCountDownload,
     .pSetting = &settings::RetryCountDownload},
    {.nID = CSetupRetryIntervalsDlg::IDC_RETRY_INTERVAL, .pszCaption = u"Retry interval", .pszUnit = u"milliseconds",
     .nMax = CSetupRetryIntervalsDlg::MAX_RETRY_INTERVAL, .pszRefusal = u"Retry Interval is unreasonable.",
     .pValue = &g_nRetryInterval, .pSetting = &settings::RetryInterval},
    {.nID = CSetupRetryIntervalsDlg::IDC_RESPONSE_DELAY, .pszCaption = u"Response delay", .pszUnit = u"milliseconds",
     .nMax = CSetupRetryIntervalsDlg::MAX_RESPONSE_DELAY, .pszRefusal = u"Response Delay is unreasonable.",
     .pValue = &g_nResponseDelay, .pSetting = &settings::ResponseDelay},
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
    // All four values are read and checked first, so a refusal part way through leaves nothing
    // written. For example, a retry interval of 45000 exceeds MAX_RETRY_INTERVAL, so it shows its
    // refusal and focuses that edit, even if the counts above it were valid.
    int values[std::size(kFields)];
    for (size_t i = 0; i < std::size(kFields); ++i) {
        const SRetryField& field = kFields[i];
        values[i] = GetDlgItemInt(field.nID);
        // 0 is accepted and, as the form says, means infinite.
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
