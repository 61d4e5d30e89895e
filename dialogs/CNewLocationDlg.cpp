/*
 * Runs the dialog that asks for a new location's name and an optional picture. The picture comes
 * from the chooser button, from a left click on the preview or from files dropped anywhere on the
 * dialog. A drop goes to the preview, which reports it through WMU_LOCATION_IMAGE_CHANGED, and the
 * dialog then takes the preview's file. OK refuses an empty name.
 */
#include "dialogs/CNewLocationDlg.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>

#include "dialogs/PictureChoice.h"
#include "platform/MessageBox.h"
#include "platform/MessageMap.h"
#include "platform/UiLayout.h"
#include "uicore/CLocationImage.h"
#include "uicore/WindowMessages.h"

CNewLocationDlg::CNewLocationDlg(QWidget* pParent)
    : plat::CDialog(IDD, pParent)
    , m_pPreview(new CLocationImage)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("New Location"));
    // Both the dialog and the preview accept drops, so a drop lands wherever it is released.
    setAcceptDrops(true);
    m_pPreview->setAcceptDrops(true);
    m_pPreview->setMinimumSize(160, 120);
    m_pPreview->setCursor(Qt::PointingHandCursor);
    m_pPreview->setToolTip(QStringLiteral("Click or drop a picture here"));
    // The preview reports clicks.
    m_pPreview->installEventFilter(this);
    BuildForm(Column{
        Label(QStringLiteral("Enter name of new location")),
        Edit(IDC_NAME),
        Custom(IDC_PREVIEW, [this](QWidget*) { return m_pPreview; }).Factor(1),
        Row{Button(IDC_CHOOSE_PICTURE, QStringLiteral("Choose Picture")), Stretch(),
            Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
    // The button and a click on the preview both lead to the same chooser.
    Controls().OnClicked(IDC_CHOOSE_PICTURE, [this] { OnChoosePicture(); });
}

// The preview reports a dropped picture with this message.
PLAT_MESSAGE_MAP(CNewLocationDlg, plat::CDialog,
    plat::On(WMU_LOCATION_IMAGE_CHANGED, &CNewLocationDlg::OnImageDropped))

bool CNewLocationDlg::OnInitDialog()
{
    GetDlgItem(IDC_NAME)->setFocus();
    return false;
}

void CNewLocationDlg::OnChoosePicture()
{
    // An empty result means no picture was chosen, and the current picture stays.
    const QString strCopy = ChoosePictureFile(this);
    if (strCopy.isEmpty())
        return;
    m_strImagePath = strCopy;
    m_pPreview->SetImageFile(strCopy);
}

plat::LRESULT CNewLocationDlg::OnImageDropped()
{
    // The preview has already taken the dropped file, so its current file is the one to keep.
    m_strImagePath = m_pPreview->GetImageFile();
    return 0;
}

void CNewLocationDlg::OnOK()
{
    // The name is stored even when it is refused, but the dialog stays open.
    m_strName = GetDlgItemText(IDC_NAME);
    if (m_strName.isEmpty()) {
        plat::AfxMessageBox(QStringLiteral("Location name cannot be blank."));
        return;
    }
    plat::CDialog::OnOK();
}

bool CNewLocationDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Only a left-button release on the preview opens the chooser, and the event is consumed; all
    // other events pass to the base.
    if (pWatched == m_pPreview && pEvent->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        OnChoosePicture();
        return true;
    }
    return plat::CDialog::eventFilter(pWatched, pEvent);
}

// Files dropped anywhere on the dialog go to the preview.
void CNewLocationDlg::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // Accepting only drags that carry files means Qt delivers drops only for those drags.
    if (CLocationImage::CarriesFiles(*pEvent))
        pEvent->acceptProposedAction();
}

void CNewLocationDlg::dropEvent(QDropEvent* pEvent)
{
    // Any drop that arrives here passed the check on entering.
    pEvent->acceptProposedAction();
    m_pPreview->OnDropFiles(CLocationImage::DroppedFiles(*pEvent));
}
