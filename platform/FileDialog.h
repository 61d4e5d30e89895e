#pragma once
#include <QList>
#include <QString>

class QWidget;

// The one place where the program asks for a file to open or to save.
namespace plat {

struct FileDialogParams
{
    QWidget* pParent = nullptr;
    bool bSave = false;          // save dialog (asks before replacing a file) or open dialog
    QString strCaption;          // empty: the dialog's standard caption
    // Filter pairs as "Text|patterns|Text|patterns|", patterns separated by
    // ";" ("Log files (*.log)|*.log|All files (*.*)|*.*||").
    QString strFilter;
    QString strInitialPath;      // folder, file name or both
    QString strDefaultExt;       // added to a typed name without extension ("log", no dot)
    bool bNoOverwritePrompt = false; // save dialog: an existing file is taken without asking
};

struct ShownFileDialog
{
    bool bSave = false;
    QString strCaption;
    QString strFilter;
    QString strInitialPath;
    QString strResult;
};

// The chosen path; empty when the user cancelled.
QString GetFileName(const FileDialogParams& params);

// The filter in Qt's form ("Log files (*.log);;All files (*)").
QString ToQtFilter(const QString& strFilter);

namespace script {
// Queues the path the next file dialog answers; an empty path cancels.
void PushFileDialogAnswer(const QString& strPath);
const QList<ShownFileDialog>& FileDialogs();
} // namespace script

} // namespace plat
