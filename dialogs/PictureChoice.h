#pragma once
// The picture choice of the location and custom web page dialogs: an open
// dialog for an image file, whose copy in the data folder is the result.
#include <QString>

class QWidget;

// The copy's path; empty when the user cancelled, the file is of another
// type ("Invalid image type selected") or could not be copied.
QString ChoosePictureFile(QWidget* pParent);
