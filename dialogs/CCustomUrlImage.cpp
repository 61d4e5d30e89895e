/*
 * Draws one 20 x 20 icon preview as a clickable button, either a built-in bitmap chosen by id or a
 * loaded image. Once SetImportedPicture runs, the id is 0 and paintEvent draws the loaded image,
 * or nothing when loading failed.
 */
#include "dialogs/CCustomUrlImage.h"

#include <QPainter>

#include "model/Utilities.h"
#include "res/Bitmaps.h"

CCustomUrlImage::CCustomUrlImage(int nPictureID, QWidget* pParent)
    : QAbstractButton(pParent)
    , m_nPictureID(nPictureID)
{
    // Matches sizeHint, so the layout never stretches the preview.
    setFixedSize(20, 20);
    // Taking no focus leaves the keyboard focus on the radio buttons when the preview is clicked.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

bool CCustomUrlImage::SetImportedPicture(const QString& strPath)
{
    // All three fields are reset before loading, so a failed load leaves an empty preview rather
    // than the old picture.
    m_imported = QImage();
    m_strImportedPath.clear();
    m_nPictureID = 0;
    // An imported picture is no choice to point at.
    setCursor(Qt::ArrowCursor);
    // update only schedules a repaint, so the picture assigned below is what gets drawn.
    update();
    const QImage image = LoadImageFile(strPath);
    if (image.isNull())
        return false;
    m_imported = image;
    m_strImportedPath = strPath;
    return true;
}

void CCustomUrlImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // Drawn at the top-left corner, as large as it is, cut at 16 x 16.
    const QRect rcIcon(0, 0, 16, 16);
    if (m_nPictureID != 0) {
        // The source rectangle crops the bitmap to its top-left 16 x 16 pixels; a smaller picture
        // is drawn at its own size.
        painter.drawPixmap(rcIcon.topLeft(), res::LoadBitmap(static_cast<unsigned>(m_nPictureID)), rcIcon);
    } else if (!m_imported.isNull()) {
        painter.drawImage(rcIcon.topLeft(), m_imported, rcIcon);
    }
}
