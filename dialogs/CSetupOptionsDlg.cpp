/*
 * A plain Options dialog that has an icon, a heading in SetupHeadingFont, an empty space and OK
 * and Cancel buttons.
 */
#include "dialogs/CSetupOptionsDlg.h"

#include <QLabel>

#include "platform/UiLayout.h"
#include "res/Bitmaps.h"

// Gives the shared bold 16-pixel Arial font for Setup dialog headings.
QFont SetupHeadingFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

CSetupOptionsDlg::CSetupOptionsDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Options"));
    auto* pIcon = new QLabel(this);
    pIcon->setPixmap(res::LoadBitmap(IDI_OPTIONS));
    BuildForm(Column{
        Row{Place(pIcon), Label(IDC_HEADING, QStringLiteral("Options")).Factor(1)},
        Spacing(60),
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
}

bool CSetupOptionsDlg::OnInitDialog()
{
    GetDlgItem(IDC_HEADING)->setFont(SetupHeadingFont());
    return true;
}
