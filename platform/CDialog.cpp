#include "platform/CDialog.h"

#include "platform/ModalDialog.h"

namespace plat {

CDialog::CDialog(unsigned nIDTemplate, QWidget* pParent)
    : QDialog(pParent)
    , m_nIDTemplate(nIDTemplate)
{
    setObjectName(QString::number(nIDTemplate));
    SetFormRoot(this);
    // The OK and Cancel buttons end the dialog unless a handler of the
    // derived dialog takes their clicks.
    Controls().SetUnhandled([this](ui::Notify code, int nID) {
        if (code != ui::Notify::Clicked)
            return false;
        if (nID == IDOK)
            OnOK();
        else if (nID == IDCANCEL)
            OnCancel();
        else
            return false;
        return true;
    });
}

CDialog::~CDialog() = default;

int CDialog::DoModal()
{
    return RunModal(*this);
}

void CDialog::EndDialog(int nResult)
{
    done(nResult);
}

void CDialog::EndDialogLater(int nResult)
{
    QMetaObject::invokeMethod(
        this, [this, nResult] { EndDialog(nResult); }, Qt::QueuedConnection);
}

bool CDialog::OnInitDialog()
{
    return true;
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::showEvent(QShowEvent* pEvent)
{
    if (!m_bInitialised) {
        m_bInitialised = true;
        // Controls a derived dialog made outside BuildForm join the map too.
        Controls().Attach();
        // When it returns true, Qt's own choice of the first focus stands.
        OnInitDialog();
        UpdateDialogControls();
        // Texts set just now may need more room than the size taken before;
        // a size the caller chose stands.
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
    }
    QDialog::showEvent(pEvent);
}

} // namespace plat
