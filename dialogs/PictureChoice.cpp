#include "dialogs/PictureChoice.h"

#include "model/PictureFiles.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

// Asks for an image file, checks its name against the picture types and imports it into the data
// folder.
QString ChoosePictureFile(QWidget* pParent)
{
    plat::FileDialogParams params;
    params.pParent = pParent;
    params.strCaption = QStringLiteral("Open Image");
    // The filter is written as pipe-separated pairs of description and patterns, ending with a
    // double pipe.
    params.strFilter = QStringLiteral("Image Files (*.bmp; *.jpg; *.gif; *.png)|*.bmp;*.jpg;*.gif;*.png|All Files (*.*)|*.*||");
    const QString strPath = plat::GetFileName(params);
    // Cancelling gives an empty path and returns quietly, with no message.
    if (strPath.isEmpty())
        return QString();
    // Only the file name is checked here, not what the file holds.
    if (!IsPictureFileName(strPath)) {
        plat::AfxMessageBox(QStringLiteral("Invalid image type selected"));
        return QString();
    }
    return ImportPictureFile(strPath);
}
