/*
 * Paints a location's picture: the loaded image file, or the built-in default bitmap when no file
 * is loaded or the file is unreadable, or only the background while hidden. A drop goes through
 * DroppedFiles to OnDropFiles. It checks the first file's name, imports a copy and shows it. Then
 * it notifies the first ancestor that is a message target.
 */
#include "uicore/CLocationImage.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include "model/PictureFiles.h"
#include "model/Utilities.h"
#include "platform/Message.h"
#include "platform/MessageBox.h"
#include "platform/MessageTarget.h"
#include "res/Bitmaps.h"
#include "uicore/WindowMessages.h"

CLocationImage::CLocationImage(QWidget* pParent) : QWidget(pParent) {}

void CLocationImage::SetHide(bool bHide)
{
    m_bHide = bHide;
    update();
}

void CLocationImage::SetImageFile(const QString& strPath)
{
    // Setting a file always makes the control shown again.
    m_bHide = false;
    m_strPath = strPath;
    // The image is cleared first, so an empty path or a failed load leaves the default picture in
    // place.
    m_image = QImage();
    if (!strPath.isEmpty())
        m_image = LoadImageFile(strPath); // unreadable: the default picture shows
    update();
}

void CLocationImage::DrawItem(QPainter& painter, const QRect& rcItem, QRect* pTarget) const
{
    if (pTarget)
        *pTarget = QRect();
    painter.fillRect(rcItem, palette().color(QPalette::Button));
    if (m_bHide)
        return;
    // The default bitmap is loaded again on each paint.
    const QImage picture = m_image.isNull() ? res::LoadBitmap(IDB_LOCATION).toImage() : m_image;
    if (picture.isNull())
        return;
    QRect rcTarget(QPoint(0, 0), picture.size());
    // The picture is scaled into the rectangle only when it is larger in both directions.
    // Otherwise it keeps its size and is centred: a 200x50 picture in a 100x100 rectangle is
    // centred and runs past both sides.
    if (picture.width() > rcItem.width() && picture.height() > rcItem.height())
        rcTarget = rcItem;
    else
        rcTarget.moveCenter(rcItem.center());
    painter.drawImage(rcTarget, picture);
    if (pTarget)
        *pTarget = rcTarget;
}

void CLocationImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawItem(painter, rect());
}

void CLocationImage::OnDropFiles(const QStringList& paths)
{
    if (!paths.isEmpty()) {
        if (!IsPictureFileName(paths.first())) {
            plat::AfxMessageBox(QStringLiteral("Invalid image type dropped"));
        } else {
            // A copy that failed was reported; the picture shown stays.
            const QString strCopy = ImportPictureFile(paths.first());
            if (!strCopy.isEmpty())
                SetImageFile(strCopy);
        }
    }
    // The form that holds the control: a dialog, or a view around its form.
    for (QWidget* pParent = parentWidget(); pParent; pParent = pParent->parentWidget()) {
        // The notice goes to the first ancestor that is a message target. It is sent even when
        // nothing was dropped or the file type was refused.
        if (auto* pTarget = dynamic_cast<plat::MessageTarget*>(pParent)) {
            plat::SendMessage(pTarget->GetSafeHwnd(), WMU_LOCATION_IMAGE_CHANGED, 0, 0);
            break;
        }
    }
    update();
}

bool CLocationImage::CarriesFiles(const QDragEnterEvent& event)
{
    // Any URL list is taken at drag enter; URLs that are not local files are left out later by
    // DroppedFiles.
    return event.mimeData()->hasUrls();
}

QStringList CLocationImage::DroppedFiles(const QDropEvent& event)
{
    QStringList paths;
    for (const QUrl& url : event.mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

void CLocationImage::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (CarriesFiles(*pEvent))
        pEvent->acceptProposedAction();
}

void CLocationImage::dropEvent(QDropEvent* pEvent)
{
    // The drop is accepted before its files are checked, so a drop with no usable file still
    // counts as handled.
    pEvent->acceptProposedAction();
    OnDropFiles(DroppedFiles(*pEvent));
}
