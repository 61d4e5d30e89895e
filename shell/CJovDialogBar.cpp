/*
 * Builds the shortcut bar's buttons from one strip bitmap cut into 48-pixel images and forwards
 * each press to the command handler the frame sets. It swaps tooltips, or the online/offline
 * image, when told. Buttons are found again by their dialog control id, which is the same command
 * id they send.
 */
#include "shell/CJovDialogBar.h"

#include "platform/DlgItem.h"
#include "res/Bitmaps.h"
#include "res/CommandIds.h"
#include "platform/CJovSettings.h"

#include <QToolButton>

namespace {
constexpr int kImageSize = 48;
constexpr int kImageOnline = 6;
constexpr int kImageOffline = 7;
} // namespace

CJovDialogBar::CJovDialogBar(QWidget* pParent)
    : QToolBar(pParent)
    , m_images(res::LoadBitmap(IDB_SHORTCUTS))
{
    plat::SetDlgCtrlID(this, BAR_ID);
    setWindowTitle(QStringLiteral("Shortcuts"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(kImageSize, kImageSize));
    // The last argument makes the two table buttons and the offline button checkable; the add
    // buttons are plain.
    AddButton(ID_PROJECT_NEW_LOCATION, 0, QStringLiteral("Add Location"), false);
    AddButton(ID_PROJECT_NEW_POVYIL, 1, QStringLiteral("Add Thermostat"), false);
    AddButton(ID_PROJECT_NEW_RELAY, 2, QStringLiteral("Add Relay"), false);
    AddButton(ID_PROJECT_NEW_CUSTOM_URL, 3, QStringLiteral("Add Custom URL"), false);
    AddButton(ID_VIEW_POVYIL_TABLE, 4, QStringLiteral("Show Thermostat Table"), true);
    AddButton(ID_VIEW_RELAY_TABLE, 5, QStringLiteral("Show Relay Table"), true);
    // Built with the offline image to match m_bOffline's starting value of true. So
    // SetOffline(true) below changes nothing, and SetOffline(false) swaps both the image and the
    // tip.
    AddButton(ID_FILE_WORK_OFFLINE, kImageOffline, QStringLiteral("Currently Offline"), true);
    SetOffline(g_bWorkOffline);
}

QToolButton* CJovDialogBar::AddButton(unsigned nID, int nImage, const QString& strTip, bool bCheckBox)
{
    auto* pButton = new QToolButton(this);
    plat::SetDlgCtrlID(pButton, static_cast<int>(nID));
    pButton->setIcon(QIcon(res::StripImage(m_images, kImageSize, nImage)));
    pButton->setIconSize(QSize(kImageSize, kImageSize));
    pButton->setToolTip(strTip);
    pButton->setCheckable(bCheckBox);
    pButton->setAutoRaise(true);
    // nID is captured by value; a press before SetCommandHandler is called sends nothing.
    connect(pButton, &QToolButton::clicked, this, [this, nID] {
        if (m_fnCommand)
            m_fnCommand(nID);
    });
    addWidget(pButton);
    return pButton;
}

QToolButton* CJovDialogBar::GetButton(unsigned nID) const
{
    return qobject_cast<QToolButton*>(plat::GetDlgItem(this, static_cast<int>(nID)));
}

void CJovDialogBar::SetOffline(bool bOffline)
{
    // A state equal to the one shown returns early, so repeated calls from the frame cost nothing.
    if (bOffline == m_bOffline)
        return;
    QToolButton* pButton = GetButton(ID_FILE_WORK_OFFLINE);
    pButton->setIcon(QIcon(res::StripImage(m_images, kImageSize, bOffline ? kImageOffline : kImageOnline)));
    pButton->setToolTip(bOffline ? QStringLiteral("Currently Offline") : QStringLiteral("Currently Online"));
    m_bOffline = bOffline;
}

void CJovDialogBar::SetControllerTableTip(bool)
{
    // The bar has no controller table button.
}

void CJovDialogBar::SetRelayTableTip(bool bShown)
{
    // Looks the button up by its command id and sets the tip to the action a press would take.
    GetButton(ID_VIEW_RELAY_TABLE)->setToolTip(bShown ? QStringLiteral("Hide Relay Table")
                                                      : QStringLiteral("Show Relay Table"));
}

void CJovDialogBar::SetStatTableTip(bool)
{
    // The bar has no wired-thermostat table button.
}

void CJovDialogBar::SetPovYilTableTip(bool bShown)
{
    GetButton(ID_VIEW_POVYIL_TABLE)->setToolTip(bShown ? QStringLiteral("Hide Thermostat Table")
                                                       : QStringLiteral("Show Thermostat Table"));
}
