#pragma once
// Pictures the user adds to locations and custom web pages: which files count
// as pictures, and their copies in the data folder.
#include <QString>

// True for a ".bmp", ".jpg", ".gif" or ".png" file, in any case.
bool IsPictureFileName(const QString& strPath);

// Copies the picture into the data folder under its own name and returns the
// copy's path. A file of that name already there is kept: when it holds the
// same bytes it serves as the copy, otherwise the copy gets the first free
// name "name (2).ext", "name (3).ext" ... A file already in the data folder
// is its own copy. A failed copy is reported to the user; the result is
// then empty.
QString ImportPictureFile(const QString& strSource);
