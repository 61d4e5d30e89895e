/*
 * Lets the user pick one of the twelve relay icons. Pictures are laid out in ON/OFF pairs, with a
 * radio under each. m_nIcon, counted from 1, chooses which radio is checked at the start, and OK
 * writes the number of the checked radio back. A click released over a picture checks that
 * picture's radio.
 */
#include "dialogs/CRelayWizardPage4SelectIconDlg.h"

#include "dialogs/WizardPictures.h"
#include "platform/DlgItem.h"
#include "platform/UiLayout.h"
#include "res/Bitmaps.h"
#include "uicore/CTransparentStatic.h"

#include <QMouseEvent>

namespace {

constexpr int kPictureSize = 56;

} // namespace

CRelayWizardPage4SelectIconDlg::CRelayWizardPage4SelectIconDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Relay Icons"));
    // Pictures in ON/OFF pairs, one pair a column.
    Grid grid;
    for (int nRow = 0; nRow < 2; ++nRow) {
        std::vector<Node> pictures;
        std::vector<Node> radios;
        for (int nPair = 0; nPair < ICON_COUNT / 2; ++nPair) {
            // Column nPair holds icon 2*nPair+1 on top and 2*nPair+2 below; nPair 2 with nRow 1
            // gives icon 6, picture id 1486 and bitmap IDB_RELAY_ICON_FIRST + 5.
            const int nIcon = nPair * 2 + nRow + 1;
            pictures.push_back(WizardPicture(IDC_FIRST_PICTURE + nIcon - 1,
                                             IDB_RELAY_ICON_FIRST + static_cast<unsigned>(nIcon - 1), kPictureSize,
                                             kPictureSize));
            radios.push_back(Radio(IDC_FIRST_RADIO + nIcon - 1, QString()).Align(Qt::AlignHCenter));
        }
        grid.Row(pictures).Row(radios);
    }
    BuildForm(Column{
        Label(IDC_PROMPT, QString()).Wrap(),
        grid,
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
}

bool CRelayWizardPage4SelectIconDlg::OnInitDialog()
{
    SetDlgItemText(IDC_PROMPT, m_strPrompt);
    // A value outside 1 to 12, such as the default 0, checks icon 1.
    const int nChecked = m_nIcon >= 1 && m_nIcon <= ICON_COUNT ? m_nIcon : 1;
    CheckRadioButton(IDC_FIRST_RADIO, IDC_FIRST_RADIO + ICON_COUNT - 1, IDC_FIRST_RADIO + nChecked - 1);
    return true;
}

void CRelayWizardPage4SelectIconDlg::OnOK()
{
    // Takes the first checked radio; if none is checked, m_nIcon keeps its input value.
    for (int n = 1; n <= ICON_COUNT; ++n) {
        if (IsDlgButtonChecked(IDC_FIRST_RADIO + n - 1) == plat::BST_CHECKED) {
            m_nIcon = n;
            break;
        }
    }
    plat::CDialog::OnOK();
}

void CRelayWizardPage4SelectIconDlg::mouseReleaseEvent(QMouseEvent* pEvent)
{
    std::vector<int> pictures;
    for (int n = 1; n <= ICON_COUNT; ++n)
        pictures.push_back(IDC_FIRST_PICTURE + n - 1);
    // PictureUnderRelease gives the id of the picture under the release, or 0 for none. The radio
    // has the same offset as the picture, so picture 1486 checks radio 1445.
    if (const int nPicture = PictureUnderRelease(*this, this, pEvent, pictures))
        CheckRadioButton(IDC_FIRST_RADIO, IDC_FIRST_RADIO + ICON_COUNT - 1,
                         IDC_FIRST_RADIO + nPicture - IDC_FIRST_PICTURE);
    plat::CDialog::mouseReleaseEvent(pEvent);
}
