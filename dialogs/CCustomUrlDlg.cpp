/*
 * Edits a custom web page's name, URL and tree icon, where the icon is a radio choice among ten
 * previews. The constructor builds the icon grid and wires each preview's click to its radio
 * button. OnInitDialog turns the incoming icon string into a checked radio button, OnImport loads
 * a picture into the last preview, and OnOK checks the fields and turns the checked radio button
 * back into m_strIcon and m_bImported. Icon index k uses picture IDB_ICON_FIRST + k, radio
 * IDC_ICON_FIRST + k and preview IDC_PREVIEW_FIRST + k.
 */
#include "dialogs/CCustomUrlDlg.h"

#include "dialogs/CCustomUrlImage.h"
#include "dialogs/PictureChoice.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/UiLayout.h"

CCustomUrlDlg::CCustomUrlDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Custom URL"));
    // Two columns of icons, each a radio button beside its preview.
    Grid icons;
    // Five rows, each with icon k on the left and icon k + 5 on the right, so the grid's columns
    // are preview, radio, preview, radio.
    for (int k = 0; k < ICON_COUNT / 2; ++k) {
        std::vector<Node> cells;
        for (int nIndex : {k, k + ICON_COUNT / 2}) {
            m_pPreviews[nIndex] = new CCustomUrlImage(IDB_ICON_FIRST + nIndex);
            // Only the last index, 9, is the imported slot; its radio has a fixed text because
            // there is no built-in name for it.
            const QString strText = nIndex == ICON_COUNT - 1 ? QStringLiteral("Imported") : IconName(nIndex);
            Node radio = Radio(IDC_ICON_FIRST + nIndex, strText);
            // Starting the group on the first radio makes all ten one exclusive set.
            if (nIndex == 0)
                radio.Group();
            // The preview widget already exists; the factory only hands the prebuilt one to the
            // layout.
            cells.push_back(Custom(IDC_PREVIEW_FIRST + nIndex, [this, nIndex](QWidget*) { return m_pPreviews[nIndex]; }));
            cells.push_back(radio);
        }
        icons.Row(cells);
    }
    // Columns 1 and 3 hold the radio texts and take the spare width, so the previews stay at their
    // fixed size.
    icons.ColumnStretch(1, 1).ColumnStretch(3, 1);
    BuildForm(Column{
        Grid{{Label(QStringLiteral("Name ")), Edit(IDC_NAME).MinWidth(280)},
             {Label(QStringLiteral("URL")), Edit(IDC_URL)}},
        Box(QStringLiteral("Icon"), Column{icons, Row{Button(IDC_IMPORT, QStringLiteral("Import icon")), Stretch()}}),
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
    Controls()
        .OnClicked(IdSet::Range(IDC_PREVIEW_FIRST, IDC_PREVIEW_IMPORTED), [this](int nID) {
            // The preview's offset from the first preview id picks the radio, e.g. preview 3035
            // gives index 3 and checks radio 3022.
            CheckRadioButton(IDC_ICON_FIRST, IDC_ICON_IMPORTED, IDC_ICON_FIRST + (nID - IDC_PREVIEW_FIRST));
        })
        .OnClicked(IDC_IMPORT, [this] { OnImport(); });
}

QString CCustomUrlDlg::IconName(int nIndex)
{
    // The bitmap id of an icon is also the string-table id of its name.
    return plat::LoadString(static_cast<unsigned>(IDB_ICON_FIRST + nIndex));
}

CCustomUrlImage* CCustomUrlDlg::GetPreview(int nIndex) const
{
    // Returns null for an index outside 0 to ICON_COUNT - 1.
    return nIndex >= 0 && nIndex < ICON_COUNT ? m_pPreviews[nIndex] : nullptr;
}

bool CCustomUrlDlg::OnInitDialog()
{
    SetDlgItemText(IDC_NAME, m_strName);
    SetDlgItemText(IDC_URL, m_strUrl);
    // A new element starts in the name field; an existing one, with a URL, starts in the URL
    // field.
    GetDlgItem(m_strUrl.isEmpty() ? IDC_NAME : IDC_URL)->setFocus();
    if (m_strIcon.isEmpty()) {
        CheckDlgButton(IDC_ICON_FIRST, plat::BST_CHECKED);
        return false;
    }
    // Only the nine built-in names are compared, ignoring case; the imported slot has no name to
    // match.
    for (int k = 0; k < ICON_COUNT - 1; ++k) {
        if (m_strIcon.compare(IconName(k), Qt::CaseInsensitive) == 0) {
            CheckDlgButton(IDC_ICON_FIRST + k, plat::BST_CHECKED);
            return false;
        }
    }
    // Any other icon is an imported picture; a vanished one leaves no choice made.
    if (m_pPreviews[ICON_COUNT - 1]->SetImportedPicture(m_strIcon))
        CheckDlgButton(IDC_ICON_IMPORTED, plat::BST_CHECKED);
    return false;
}

void CCustomUrlDlg::OnImport()
{
    // An empty path means no file was chosen, and nothing changes.
    const QString strCopy = ChoosePictureFile(this);
    if (strCopy.isEmpty())
        return;
    // SetImportedPicture clears the preview before it loads, so a bad file leaves the imported
    // slot blank and any picture it held before is gone, while m_strIcon keeps its old value.
    if (!m_pPreviews[ICON_COUNT - 1]->SetImportedPicture(strCopy)) {
        plat::AfxMessageBox(QStringLiteral("Image file invalid or corrupted."));
        return;
    }
    m_strIcon = strCopy;
    CheckRadioButton(IDC_ICON_FIRST, IDC_ICON_IMPORTED, IDC_ICON_IMPORTED);
}

void CCustomUrlDlg::OnOK()
{
    const QString strName = GetDlgItemText(IDC_NAME);
    const QString strUrl = GetDlgItemText(IDC_URL);
    if (strName.isEmpty()) {
        plat::AfxMessageBox(QStringLiteral("Name cannot be empty."));
        GetDlgItem(IDC_NAME)->setFocus();
        return;
    }
    if (strUrl.isEmpty()) {
        plat::AfxMessageBox(QStringLiteral("URL cannot be empty."));
        GetDlgItem(IDC_URL)->setFocus();
        return;
    }
    m_strName = strName;
    m_strUrl = strUrl;
    m_bImported = false;
    // Radio buttons in one group leave at most one checked; with none checked, m_strIcon keeps
    // whatever it held.
    for (int k = 0; k < ICON_COUNT - 1; ++k)
        if (IsDlgButtonChecked(IDC_ICON_FIRST + k))
            m_strIcon = IconName(k);
    // The imported radio can be checked with no picture behind it, for example after an imported
    // file vanished and the user picked the slot anyway.
    if (IsDlgButtonChecked(IDC_ICON_IMPORTED)) {
        const CCustomUrlImage* pImported = m_pPreviews[ICON_COUNT - 1];
        if (!pImported->HasImportedPicture()) {
            plat::AfxMessageBox(QStringLiteral("Please import a 16x16 image file for this selection."));
            return;
        }
        m_strIcon = pImported->GetImportedPath();
        m_bImported = true;
    }
    plat::CDialog::OnOK();
}
