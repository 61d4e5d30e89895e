/*
 * Builds picture controls for layouts, finds them again by id, and hit-tests a form's mouse
 * release against a list of them.
 */
#include "dialogs/WizardPictures.h"

#include "platform/ControlHost.h"
#include "uicore/CTransparentStatic.h"

#include <QMouseEvent>
#include <QWidget>

plat::ui::Node WizardPicture(int nID, unsigned nBitmap, int nWidth, int nHeight)
{
    return plat::ui::Custom(nID,
                            [nBitmap](QWidget* pParent) {
                                auto* pPicture = new CTransparentStatic(pParent);
                                pPicture->SetBitmap(nBitmap);
                                return pPicture;
                            })
        .Width(nWidth)
        .Height(nHeight);
}

CTransparentStatic* WizardPictureAt(const plat::ui::CControlHost& host, int nID)
{
    // Also null when the item with that id is some other kind of widget.
    return dynamic_cast<CTransparentStatic*>(host.GetDlgItem(nID));
}

int PictureUnderRelease(const plat::ui::CControlHost& host, const QWidget* pForm, const QMouseEvent* pEvent,
                        const std::vector<int>& ids)
{
    if (pEvent->button() != Qt::LeftButton)
        return 0;
    for (int nID : ids) {
        const QWidget* pPicture = host.GetDlgItem(nID);
        // The release point is mapped from form coordinates into each picture's own; the first id
        // in list order that contains it wins.
        if (pPicture && pPicture->rect().contains(pPicture->mapFrom(pForm, pEvent->position().toPoint())))
            return nID;
    }
    return 0;
}
